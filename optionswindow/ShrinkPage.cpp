/*
 * Builds the page for storing large pictures as a smaller copy: a check box that turns it on, the
 * most pixels on the long side and the JPEG quality. Each control writes its value through the
 * editor's change as soon as it moves. The two spin boxes are enabled only while the check box is
 * ticked.
 */
#include "optionswindow/ShrinkPage.h"

#include "optionswindow/PictureOptionsEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tamblor::optionswindow {

using pictureoptions::PictureOptions;

ShrinkPage::ShrinkPage(PictureOptionsEditor& editor, QWidget* parent)
    : OptionsPage(parent), m_editor(editor) {
    shrink = new QCheckBox(QStringLiteral("Store large pictures as a smaller c&opy"));
    maxPixels = new QSpinBox;
    // A stored value outside 16 to 65535 is clamped by setValue in showOptions; with signals
    // blocked there, the clamped number is only shown, not stored.
    maxPixels->setRange(16, 65535);
    maxPixels->setSuffix(QStringLiteral(" px"));
    quality = new QSpinBox;
    quality->setRange(1, 100);
    auto* note = new QLabel(QStringLiteral(
        "Each picture keeps the size it has in the sheet; the workbook gets smaller. The "
        "original files are never changed."));
    note->setWordWrap(true);

    auto* fields = new QGridLayout;
    fields->addWidget(buddyLabel(QStringLiteral("At most, &pixels on the long side:"), maxPixels),
                      0, 0);
    fields->addWidget(maxPixels, 0, 1);
    fields->addWidget(buddyLabel(QStringLiteral("JPEG &quality (1 to 100):"), quality), 1, 0);
    fields->addWidget(quality, 1, 1);
    fields->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(shrink);
    layout->addLayout(fields);
    layout->addWidget(note);
    layout->addStretch();

    connect(shrink, &QCheckBox::toggled, this, [this](bool on) {
        m_editor.change([on](PictureOptions& o) { o.shrink.enabled = on; });
        // showEnabled reads the check box itself, so enabling follows the box at once.
        showEnabled();
    });
    connect(maxPixels, &QSpinBox::valueChanged, this, [this](int value) {
        m_editor.change([value](PictureOptions& o) { o.shrink.maxPixels = value; });
    });
    connect(quality, &QSpinBox::valueChanged, this, [this](int value) {
        m_editor.change([value](PictureOptions& o) { o.shrink.quality = value; });
    });
    showOptions();
}

void ShrinkPage::showOptions() {
    const PictureOptions& o = m_editor.options();
    // Blocked so that showing the stored values does not write them back through the change
    // handlers.
    const QSignalBlocker quiet[] = {QSignalBlocker(shrink), QSignalBlocker(maxPixels),
                                    QSignalBlocker(quality)};
    shrink->setChecked(o.shrink.enabled);
    maxPixels->setValue(o.shrink.maxPixels);
    quality->setValue(o.shrink.quality);
    // The toggled handler stays silent under the blocker, so enabling has to be refreshed here.
    showEnabled();
}

void ShrinkPage::showEnabled() {
    maxPixels->setEnabled(shrink->isChecked());
    quality->setEnabled(shrink->isChecked());
}

} // namespace tamblor::optionswindow
