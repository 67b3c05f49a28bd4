#pragma once

#include "optionswindow/OptionsPage.h"

class QCheckBox;

namespace tamblor::optionswindow {

class PictureOptionsEditor;

// Whether photos are shown as the camera held them.
class UprightPage : public OptionsPage {
    Q_OBJECT
public:
    explicit UprightPage(PictureOptionsEditor& editor, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("&Upright"); }
    void showOptions() override;

    QCheckBox* upright;

private:
    PictureOptionsEditor& m_editor;
};

} // namespace tamblor::optionswindow
