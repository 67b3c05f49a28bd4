/*
 * Builds the layout page from three group boxes and a checkbox, ties each control to one field of
 * the picture options, and shows those options back in the controls. Every user change goes
 * through m_editor.change with a lambda that sets that single field. The start cell is the
 * exception: its typed text goes to setStartCell, and the answer is shown under the field.
 * showOptions copies the editor's options into the controls with their signals blocked, so showing
 * never edits the options, and then refreshes which controls are enabled.
 */
#include "optionswindow/LayoutPage.h"

#include "optionswindow/LengthBox.h"
#include "optionswindow/PictureOptionsEditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tamblor::optionswindow {

using pictureoptions::CaptionPlace;
using pictureoptions::FilePlacement;
using pictureoptions::Length;
using pictureoptions::PictureOptions;

namespace {
// Shows a stored text unless the user is typing there: a refused text stays for mending.
void showText(QLineEdit* edit, const QString& text) {
    // Any typing sets isModified and setText clears it, so once the user has typed here,
    // showOptions leaves the field as it is.
    if (!edit->isModified())
        edit->setText(text);
}
} // namespace

LayoutPage::LayoutPage(PictureOptionsEditor& editor, QWidget* parent)
    : OptionsPage(parent), m_editor(editor) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(startGroup());
    layout->addWidget(placementGroup());
    layout->addWidget(captionGroup());
    tidySheetNames = new QCheckBox(
        QStringLiteral("Each picture to its own sheet: sheets named after the &files"));
    tidySheetNames->setToolTip(QStringLiteral(
        "Sheets follow the list's order and take the file's name without its extension; a "
        "repeated name is numbered, as in \"photo (2)\"."));
    layout->addWidget(tidySheetNames);
    layout->addStretch();
    // connectControls runs before showOptions; the blockers in showOptions keep that first showing
    // from reaching the editor.
    connectControls();
    showOptions();
}

QWidget* LayoutPage::startGroup() {
    auto* group = new QGroupBox(QStringLiteral("Where the run starts"));
    startCell = new QLineEdit;
    startCell->setPlaceholderText(QStringLiteral("the active cell"));
    // The longest text that can pass, column XFD with row 1048576, is XFD1048576, which is ten
    // characters.
    startCell->setMaxLength(10);
    startCellProblem = problemLabel();
    auto* grid = new QGridLayout(group);
    grid->addWidget(buddyLabel(QStringLiteral("Start c&ell (empty: the active cell):"), startCell),
                    0, 0);
    grid->addWidget(startCell, 0, 1);
    grid->addWidget(startCellProblem, 1, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    return group;
}

QWidget* LayoutPage::placementGroup() {
    auto* group = new QGroupBox(QStringLiteral("Placing the pictures"));
    stacked = new QRadioButton(QStringLiteral("Stac&ked on the start cell"));
    right = new QRadioButton(QStringLiteral("To the &right of each other"));
    below = new QRadioButton(QStringLiteral("&Below each other"));
    // The group makes the three placements exclusive and is owned by the group box.
    auto* placements = new QButtonGroup(group);
    for (QRadioButton* b : {stacked, right, below})
        placements->addButton(b);
    wrap = new QSpinBox;
    // At 0 the box shows the special text "never" instead of a number.
    wrap->setRange(0, 16384);
    wrap->setSpecialValueText(QStringLiteral("never"));
    // The gap can be zero but not negative.
    gap = lengthBox(0.0);
    cellPerPicture = new QCheckBox(
        QStringLiteral("&One picture per cell: cells grow to hold it, it moves with its cell"));

    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("When inserting into a file:")), 0, 0, 1, 3);
    grid->addWidget(stacked, 1, 0, 1, 3);
    grid->addWidget(right, 2, 0, 1, 3);
    grid->addWidget(below, 3, 0, 1, 3);
    grid->addWidget(
        buddyLabel(QStringLiteral("Ne&w row or column after this many pictures:"), wrap), 4, 0);
    grid->addWidget(wrap, 4, 1);
    grid->addWidget(buddyLabel(QStringLiteral("&Gap between pictures:"), gap), 5, 0);
    grid->addWidget(gap, 5, 1);
    grid->addWidget(cellPerPicture, 6, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    return group;
}

QWidget* LayoutPage::captionGroup() {
    auto* group = new QGroupBox(QStringLiteral("Captions: the file name of each picture"));
    noCaption = new QRadioButton(QStringLiteral("No ca&ption"));
    captionRight = new QRadioButton(QStringLiteral("In the cell &to the right"));
    captionBelow = new QRadioButton(QStringLiteral("In the cell un&der the picture"));
    captionLink = new QCheckBox(QStringLiteral("As a &hyperlink to the picture's file"));
    auto* captions = new QButtonGroup(group);
    auto* box = new QVBoxLayout(group);
    for (QRadioButton* b : {noCaption, captionRight, captionBelow}) {
        captions->addButton(b);
        box->addWidget(b);
    }
    box->addWidget(captionLink);
    return group;
}

void LayoutPage::connectControls() {
    // textEdited comes only from typing, not from setText, so showText in showOptions does not
    // call setStartCell, and startCell needs no signal blocker.
    connect(startCell, &QLineEdit::textEdited, this, [this](const QString& text) {
        showProblem(startCellProblem, m_editor.setStartCell(text));
    });
    // Each button is paired with the placement that its lambda captures by value, so every
    // connection sets its own placement.
    const std::pair<QRadioButton*, FilePlacement> placements[] = {{stacked, FilePlacement::Stacked},
                                                                  {right, FilePlacement::Right},
                                                                  {below, FilePlacement::Below}};
    for (const auto& [button, placement] : placements) {
        connect(button, &QRadioButton::toggled, this, [this, placement](bool on) {
            // The exclusive group also sends toggled(false) to the button being cleared; only the
            // selected button writes its placement.
            if (on)
                m_editor.change([placement](PictureOptions& o) { o.layout.intoFile = placement; });
        });
    }
    // Every step of the spin box stores the new count at once.
    connect(wrap, &QSpinBox::valueChanged, this,
            [this](int n) { m_editor.change([n](PictureOptions& o) { o.layout.wrap = n; }); });
    connect(gap, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        // The number is in the unit the box shows, so the gap is stored with the unit in use at
        // the moment of the change.
        const auto shown = m_editor.options().displayUnit;
        m_editor.change([&](PictureOptions& o) { o.layout.gap = Length{value, shown}; });
    });
    connect(cellPerPicture, &QCheckBox::toggled, this, [this](bool on) {
        m_editor.change([on](PictureOptions& o) { o.layout.cellPerPicture = on; });
    });
    const std::pair<QRadioButton*, CaptionPlace> captions[] = {{noCaption, CaptionPlace::None},
                                                               {captionRight, CaptionPlace::Right},
                                                               {captionBelow, CaptionPlace::Below}};
    for (const auto& [button, place] : captions) {
        connect(button, &QRadioButton::toggled, this, [this, place](bool on) {
            if (!on)
                return;
            m_editor.change([place](PictureOptions& o) { o.layout.caption = place; });
            // Re-evaluated at once, so the link box follows the new caption.
            showEnabled();
        });
    }
    connect(captionLink, &QCheckBox::toggled, this, [this](bool on) {
        m_editor.change([on](PictureOptions& o) { o.layout.captionLink = on; });
    });
    connect(tidySheetNames, &QCheckBox::toggled, this, [this](bool on) {
        m_editor.change([on](PictureOptions& o) { o.layout.tidySheetNames = on; });
    });
}

void LayoutPage::showOptions() {
    const PictureOptions& o = m_editor.options();
    // Each blocker lasts until showOptions returns. gap is left out because showLength blocks it
    // itself, and startCell because its handler uses textEdited.
    const QSignalBlocker quiet[] = {QSignalBlocker(stacked),        QSignalBlocker(right),
                                    QSignalBlocker(below),          QSignalBlocker(wrap),
                                    QSignalBlocker(cellPerPicture), QSignalBlocker(noCaption),
                                    QSignalBlocker(captionRight),   QSignalBlocker(captionBelow),
                                    QSignalBlocker(captionLink),    QSignalBlocker(tidySheetNames)};
    showText(startCell, o.layout.startCell);
    stacked->setChecked(o.layout.intoFile == FilePlacement::Stacked);
    right->setChecked(o.layout.intoFile == FilePlacement::Right);
    below->setChecked(o.layout.intoFile == FilePlacement::Below);
    wrap->setValue(o.layout.wrap);
    // showLength converts the stored gap into the display unit and sets the matching suffix.
    showLength(gap, o.layout.gap, o.displayUnit);
    cellPerPicture->setChecked(o.layout.cellPerPicture);
    noCaption->setChecked(o.layout.caption == CaptionPlace::None);
    captionRight->setChecked(o.layout.caption == CaptionPlace::Right);
    captionBelow->setChecked(o.layout.caption == CaptionPlace::Below);
    captionLink->setChecked(o.layout.captionLink);
    tidySheetNames->setChecked(o.layout.tidySheetNames);
    // The blocked caption buttons did not run their handler, so the link box's enabled state is
    // set here.
    showEnabled();
}

void LayoutPage::showEnabled() {
    // Read from the editor's options rather than from the buttons, so it matches what the last
    // change stored.
    captionLink->setEnabled(m_editor.options().layout.caption != CaptionPlace::None);
}

} // namespace tamblor::optionswindow
