/*
 * Builds the page with one check box for turning photos upright; each toggle is stored through the
 * editor, and showOptions shows the editor's value.
 */
#include "optionswindow/UprightPage.h"

#include "optionswindow/PictureOptionsEditor.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tamblor::optionswindow {

UprightPage::UprightPage(PictureOptionsEditor& editor, QWidget* parent)
    : OptionsPage(parent), m_editor(editor) {
    upright = new QCheckBox(QStringLiteral("&Turn photos upright, as the camera held them"));
    auto* note = new QLabel(QStringLiteral(
        "Photos that a camera or phone took on their side are shown the right way up. The "
        "files are stored as they are; the turn is part of the picture in the sheet."));
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(upright);
    layout->addWidget(note);
    layout->addStretch();
    connect(upright, &QCheckBox::toggled, this, [this](bool on) {
        m_editor.change([on](pictureoptions::PictureOptions& o) { o.upright = on; });
    });
    showOptions();
}

void UprightPage::showOptions() {
    // Blocked so that showing the stored value does not store it again through the toggled
    // handler.
    const QSignalBlocker quiet(upright);
    upright->setChecked(m_editor.options().upright);
}

} // namespace tamblor::optionswindow
