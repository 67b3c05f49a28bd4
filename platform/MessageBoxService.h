#pragma once

#include <QString>

namespace tamblor::platform {

enum class MessageIcon { None, Warning };

// Every message box of the program. Boxes whose caption is not given show the application title.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // An OK box captioned with the application title.
    void ok(const QString& text) { okWithCaption(text, m_title, MessageIcon::None); }
    virtual void okWithCaption(const QString& text, const QString& caption, MessageIcon icon) = 0;
    // A Yes/No question captioned with the application title; true means Yes.
    bool yesNo(const QString& text) { return yesNoWithCaption(text, m_title); }
    virtual bool yesNoWithCaption(const QString& text, const QString& caption) = 0;

    void setApplicationTitle(const QString& title) { m_title = title; }
    const QString& applicationTitle() const { return m_title; }

private:
    QString m_title;
};

} // namespace tamblor::platform
