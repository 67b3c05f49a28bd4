#pragma once

#include "optionswindow/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace tamblor::optionswindow {

class PictureOptionsEditor;

// How big pictures are shown: as the file says, a width, a height or fit inside both; the unit
// of every length in the window; whether small pictures are enlarged.
class SizePage : public OptionsPage {
    Q_OBJECT
public:
    explicit SizePage(PictureOptionsEditor& editor, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("&Size"); }
    void showOptions() override;

    QRadioButton* natural;
    QRadioButton* width;
    QRadioButton* height;
    QRadioButton* fit;
    QDoubleSpinBox* widthBox;
    QDoubleSpinBox* heightBox;
    QComboBox* unit;
    QCheckBox* enlarge;

private:
    void showEnabled();

    PictureOptionsEditor& m_editor;
};

} // namespace tamblor::optionswindow
