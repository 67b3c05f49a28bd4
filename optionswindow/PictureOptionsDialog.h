#pragma once

#include "optionswindow/ApplicationChoice.h"
#include "optionswindow/PictureOptionsEditor.h"

#include <QDialog>
#include <QList>
#include <QLocale>

class QDialogButtonBox;
class QTabWidget;

namespace tamblor::optionswindow {

class OptionsPage;

// The families of options, each a page of the window.
enum class OptionsPageKind { Size, Upright, Shrink, Layout, Match, Application };

// Every page, in the order the window shows them.
QList<OptionsPageKind> allOptionsPages();

struct OptionsWindowServices {
    platform::SettingsStore& settings;
    platform::MessageBoxService& boxes;
    bool calcInstalled = false;
    QLocale locale = QLocale();
};

// The "Picture Options" window: one page per family of options, every change stored the moment
// it is made, so the window has only a Close button.
class PictureOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PictureOptionsDialog(OptionsWindowServices services,
                                  const QList<OptionsPageKind>& pages = allOptionsPages(),
                                  QWidget* parent = nullptr);
    ~PictureOptionsDialog() override;

    QTabWidget* tabs() const { return m_tabs; }
    QDialogButtonBox* buttons() const { return m_buttons; }
    // The page of a family, or nothing when the window leaves it out.
    template <typename Page> Page* page() const {
        for (OptionsPage* p : m_pages) {
            if (auto* found = qobject_cast<Page*>(p))
                return found;
        }
        return nullptr;
    }
    const QList<OptionsPage*>& pages() const { return m_pages; }

private:
    OptionsPage* makePage(OptionsPageKind kind);
    void addPage(OptionsPage* page);
    void fitScreen();

    PictureOptionsEditor m_editor;
    ApplicationChoice m_application;
    QTabWidget* m_tabs;
    QDialogButtonBox* m_buttons;
    QList<OptionsPage*> m_pages;
};

} // namespace tamblor::optionswindow
