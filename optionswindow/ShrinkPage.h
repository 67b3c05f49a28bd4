#pragma once

#include "optionswindow/OptionsPage.h"

class QCheckBox;
class QSpinBox;

namespace tamblor::optionswindow {

class PictureOptionsEditor;

// Large pictures stored as a smaller copy: the most pixels on the long side, the JPEG quality.
class ShrinkPage : public OptionsPage {
    Q_OBJECT
public:
    explicit ShrinkPage(PictureOptionsEditor& editor, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("S&maller files"); }
    void showOptions() override;

    QCheckBox* shrink;
    QSpinBox* maxPixels;
    QSpinBox* quality;

private:
    void showEnabled();

    PictureOptionsEditor& m_editor;
};

} // namespace tamblor::optionswindow
