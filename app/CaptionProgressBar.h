#pragma once

#include <QProgressBar>

namespace tamblor::app {

// A progress bar that shows its caption as it is: a QProgressBar format would read "%" signs in
// a file name as placeholders.
class CaptionProgressBar : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;
    void setCaption(const QString& caption) {
        m_caption = caption;
        update();
    }
    const QString& caption() const { return m_caption; }
    QString text() const override { return m_caption; }

private:
    QString m_caption;
};

} // namespace tamblor::app
