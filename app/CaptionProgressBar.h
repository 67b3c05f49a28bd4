#pragma once

#include <QPixmap>
#include <QProgressBar>

namespace tamblor::app {

// A progress bar that shows its caption as it is: a QProgressBar format would read "%" signs in
// a file name as placeholders. A run changes the caption for every picture but the bar itself
// only every so many: the bar is drawn once for each look it takes and kept, and each paint adds
// the caption to it.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QPixmap m_bar;     // the bar as last drawn, without its caption
    QString m_barLook; // what it was drawn for
};

} // namespace tamblor::app
