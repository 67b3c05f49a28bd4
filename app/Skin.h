#pragma once

#include <QString>

class QWidget;

namespace tamblor::app {

// Draws the main window with a style sheet from the skin file, when one is shipped.
class Skin {
public:
    // The skin file relative to the program folder.
    static QString skinPath(const QString& programFolder);

    // Nothing happens when the file is absent. Otherwise the window and its frames and option
    // buttons take the button-face colour, then the skin is loaded and applied.
    static void apply(QWidget& window, const QString& programFolder);

    void loadSkin(const QString& path, const QString& iniFile);
    int options() const { return m_options; }
    void setOptions(int options) { m_options = options; }
    void setApplyColors(bool on) { m_applyColors = on; }
    void setApplyMetrics(bool on) { m_applyMetrics = on; }
    void applyWindow(QWidget& window) const;

private:
    QString m_styleSheet;
    int m_options = 0;
    bool m_applyColors = false;
    bool m_applyMetrics = false;
};

} // namespace tamblor::app
