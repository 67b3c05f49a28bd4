/*
 * Applies an optional skin to the main window. When the skin file exists, the window and its
 * frames and captions first take the button-face colour. The file is then read whole as a style
 * sheet and set on the window.
 */
#include "app/Skin.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <stdexcept>

namespace tamblor::app {

QString Skin::skinPath(const QString& programFolder) {
    return programFolder + QStringLiteral("/x/o.cjs");
}

void Skin::apply(QWidget& window, const QString& programFolder) {
    const QString path = skinPath(programFolder);
    if (!QFileInfo(path).isFile())
        return;
    // Copies the Button colour into the Window role; fill decides whether the widget paints that
    // background itself.
    const auto paintButtonFace = [](QWidget* w, bool fill) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, w->palette().color(QPalette::Button));
        w->setPalette(palette);
        w->setAutoFillBackground(fill);
    };
    paintButtonFace(&window, true);
    for (QWidget* child : window.findChildren<QWidget*>()) {
        // Captions inside a frame show the frame's own shade, not a box of their own.
        const bool caption = qobject_cast<QRadioButton*>(child) ||
                             qobject_cast<QCheckBox*>(child) || qobject_cast<QLabel*>(child);
        if (caption || qobject_cast<QGroupBox*>(child))
            paintButtonFace(child, !caption);
    }
    // apply sets the option bit and both flags that applyWindow requires, so the loaded sheet is
    // always set.
    Skin skin;
    skin.loadSkin(path, QString());
    skin.setOptions(skin.options() | 1);
    skin.setApplyColors(true);
    skin.setApplyMetrics(true);
    skin.applyWindow(window);
}

void Skin::loadSkin(const QString& path, const QString& iniFile) {
    Q_UNUSED(iniFile); // a style sheet carries everything a skin sets
    QFile file(path);
    // This can still throw after the isFile check in apply, when the file exists but cannot be
    // opened.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("The skin file %1 cannot be read.").arg(path).toStdString());
    m_styleSheet = QString::fromUtf8(file.readAll());
}

void Skin::applyWindow(QWidget& window) const {
    if ((m_options & 1) && m_applyColors && m_applyMetrics)
        window.setStyleSheet(m_styleSheet);
}

} // namespace tamblor::app
