/*
 * Builds the page choosing how big pictures are shown, the width and height for that, the unit
 * every length in the window is shown in, and whether small pictures are enlarged. Each control
 * stores its change through the editor at once. The unit chooser instead converts every length in
 * the editor, redraws this page and emits optionsChanged so the other pages redraw theirs.
 * showEnabled ties which controls can be edited to the size mode held in the editor.
 */
#include "optionswindow/SizePage.h"

#include "optionswindow/LengthBox.h"
#include "optionswindow/PictureOptionsEditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tamblor::optionswindow {

using pictureoptions::Length;
using pictureoptions::PictureOptions;
using pictureoptions::SizeMode;

SizePage::SizePage(PictureOptionsEditor& editor, QWidget* parent)
    : OptionsPage(parent), m_editor(editor) {
    natural = new QRadioButton(QStringLiteral("As the &file says (its pixels at its resolution)"));
    width = new QRadioButton(QStringLiteral("A given &width"));
    height = new QRadioButton(QStringLiteral("A given &height"));
    fit = new QRadioButton(QStringLiteral("Fi&t inside width x height"));
    // A minimum of 0.01 keeps a typed width or height above zero.
    widthBox = lengthBox(0.01);
    heightBox = lengthBox(0.01);
    unit = new QComboBox;
    fillUnits(unit);
    enlarge = new QCheckBox(QStringLiteral("&Enlarge pictures smaller than that"));

    auto* modes = new QButtonGroup(this);
    // Pairs each button with its mode so one loop groups, lays out and connects all four.
    const std::pair<QRadioButton*, SizeMode> modeButtons[] = {{natural, SizeMode::Natural},
                                                              {width, SizeMode::Width},
                                                              {height, SizeMode::Height},
                                                              {fit, SizeMode::Fit}};
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Pictures are shown at:")));
    for (const auto& [button, mode] : modeButtons) {
        modes->addButton(button);
        layout->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this, mode](bool on) {
            // Switching e.g. from width to fit toggles two buttons; only the one turning on stores
            // its mode, so each switch writes once.
            if (!on)
                return;
            m_editor.change([mode](PictureOptions& o) { o.size.mode = mode; });
            showEnabled();
        });
    }
    auto* lengths = new QGridLayout;
    lengths->addWidget(buddyLabel(QStringLiteral("Wi&dth:"), widthBox), 0, 0);
    lengths->addWidget(widthBox, 0, 1);
    lengths->addWidget(buddyLabel(QStringLiteral("Hei&ght:"), heightBox), 1, 0);
    lengths->addWidget(heightBox, 1, 1);
    lengths->addWidget(buddyLabel(QStringLiteral("Un&it of lengths:"), unit), 2, 0);
    lengths->addWidget(unit, 2, 1);
    lengths->setColumnStretch(2, 1);
    layout->addLayout(lengths);
    layout->addWidget(enlarge);
    layout->addWidget(new QLabel(QStringLiteral("The proportions of every picture are kept.")));
    layout->addStretch();

    connect(widthBox, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        // A typed number is taken in the unit currently shown: 5 typed while lengths are shown in
        // some unit stores a length of 5 of that unit.
        const auto shown = m_editor.options().displayUnit;
        m_editor.change([&](PictureOptions& o) { o.size.width = Length{value, shown}; });
    });
    connect(heightBox, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        const auto shown = m_editor.options().displayUnit;
        m_editor.change([&](PictureOptions& o) { o.size.height = Length{value, shown}; });
    });
    connect(unit, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Item data holds the unit's suffix; an index without a known suffix, such as -1 for no
        // item, changes nothing.
        const auto chosen = pictureoptions::unitFromSuffix(unit->itemData(index).toString());
        if (!chosen)
            return;
        m_editor.setDisplayUnit(*chosen);
        // Redraws the width and height in the new unit; the chooser is blocked there, so this
        // handler is not entered again.
        showOptions();
        // Other pages show lengths in this unit too, such as the layout gap that setDisplayUnit
        // converted.
        emit optionsChanged();
    });
    connect(enlarge, &QCheckBox::toggled, this,
            [this](bool on) { m_editor.change([on](PictureOptions& o) { o.size.enlarge = on; }); });
    showOptions();
}

void SizePage::showOptions() {
    const PictureOptions& o = m_editor.options();
    // The length boxes are not blocked here because showLength shows a value without reporting it
    // as a change.
    const QSignalBlocker quiet[] = {QSignalBlocker(natural), QSignalBlocker(width),
                                    QSignalBlocker(height),  QSignalBlocker(fit),
                                    QSignalBlocker(unit),    QSignalBlocker(enlarge)};
    natural->setChecked(o.size.mode == SizeMode::Natural);
    width->setChecked(o.size.mode == SizeMode::Width);
    height->setChecked(o.size.mode == SizeMode::Height);
    fit->setChecked(o.size.mode == SizeMode::Fit);
    showLength(widthBox, o.size.width, o.displayUnit);
    showLength(heightBox, o.size.height, o.displayUnit);
    unit->setCurrentIndex(unitIndex(unit, o.displayUnit));
    enlarge->setChecked(o.size.enlarge);
    showEnabled();
}

void SizePage::showEnabled() {
    // Reads the mode from the editor rather than from the buttons, so it holds both inside
    // showOptions and in the button handlers.
    const SizeMode mode = m_editor.options().size.mode;
    widthBox->setEnabled(mode == SizeMode::Width || mode == SizeMode::Fit);
    heightBox->setEnabled(mode == SizeMode::Height || mode == SizeMode::Fit);
    enlarge->setEnabled(mode != SizeMode::Natural);
}

} // namespace tamblor::optionswindow
