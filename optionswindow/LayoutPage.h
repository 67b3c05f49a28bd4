#pragma once

#include "optionswindow/OptionsPage.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace tamblor::optionswindow {

class PictureOptionsEditor;

// Where a run starts and how it lays pictures out: the start cell, the placement when
// inserting into a file, rows of N, the gap, one picture per cell, captions, sheet names.
class LayoutPage : public OptionsPage {
    Q_OBJECT
public:
    explicit LayoutPage(PictureOptionsEditor& editor, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("&Layout"); }
    void showOptions() override;

    QLineEdit* startCell;
    QLabel* startCellProblem;
    QRadioButton* stacked;
    QRadioButton* right;
    QRadioButton* below;
    QSpinBox* wrap;
    QDoubleSpinBox* gap;
    QCheckBox* cellPerPicture;
    QRadioButton* noCaption;
    QRadioButton* captionRight;
    QRadioButton* captionBelow;
    QCheckBox* captionLink;
    QCheckBox* tidySheetNames;

private:
    QWidget* startGroup();
    QWidget* placementGroup();
    QWidget* captionGroup();
    void connectControls();
    void showEnabled();

    PictureOptionsEditor& m_editor;
};

} // namespace tamblor::optionswindow
