#pragma once

#include "optionswindow/OptionsPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace tamblor::optionswindow {

class PictureOptionsEditor;

// Pictures matched to the names in a column of the workbook the run inserts into.
class MatchPage : public OptionsPage {
    Q_OBJECT
public:
    explicit MatchPage(PictureOptionsEditor& editor, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("Match to &names"); }
    void showOptions() override;

    QCheckBox* match;
    QLineEdit* sheet;
    QLineEdit* nameColumn;
    QLabel* nameColumnProblem;
    QSpinBox* firstRow;
    QLineEdit* pictureColumn;
    QLabel* pictureColumnProblem;

private:
    void connectControls();

    PictureOptionsEditor& m_editor;
};

} // namespace tamblor::optionswindow
