/*
 * Builds the page that turns on matching pictures to the names in a worksheet column, and edits
 * the sheet, the two columns and the first row with a name. The check box, the sheet and the first
 * row write straight through the editor's change. The two column texts go through the editor's
 * validating setters instead, and a refusal reason shows in the problem label under that column.
 * showOptions copies the editor's options back into the controls, and the constructor calls it
 * once after the signals are wired.
 */
#include "optionswindow/MatchPage.h"

#include "optionswindow/PictureOptionsEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tamblor::optionswindow {

using pictureoptions::PictureOptions;

namespace {
// Skips any edit the user has typed in, so a refused column text stays on screen beside its reason
// instead of being replaced by the stored value.
void showText(QLineEdit* edit, const QString& text) {
    if (!edit->isModified())
        edit->setText(text);
}

QLineEdit* columnEdit() {
    auto* edit = new QLineEdit;
    // Caps typing at six characters; whether the text is a column at all is decided by the
    // editor's setters, not here.
    edit->setMaxLength(6);
    return edit;
}
} // namespace

MatchPage::MatchPage(PictureOptionsEditor& editor, QWidget* parent)
    : OptionsPage(parent), m_editor(editor) {
    match = new QCheckBox(
        QStringLiteral("Put &each picture in the row of its name (when inserting into a file)"));
    sheet = new QLineEdit;
    sheet->setPlaceholderText(QStringLiteral("the active sheet"));
    nameColumn = columnEdit();
    nameColumnProblem = problemLabel();
    firstRow = new QSpinBox;
    // Rows 1 to 1048576, the same row range the start cell accepts.
    firstRow->setRange(1, 1048576);
    pictureColumn = columnEdit();
    pictureColumnProblem = problemLabel();
    auto* note = new QLabel(QStringLiteral(
        "A row gets the picture whose file name without its extension is the row's name (case "
        "and spaces around it do not count). Rows grow to hold their pictures."));
    note->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(buddyLabel(QStringLiteral("S&heet (empty: the active sheet):"), sheet), 0, 0);
    grid->addWidget(sheet, 0, 1);
    grid->addWidget(buddyLabel(QStringLiteral("Column &of the names:"), nameColumn), 1, 0);
    grid->addWidget(nameColumn, 1, 1);
    grid->addWidget(nameColumnProblem, 2, 0, 1, 3);
    grid->addWidget(buddyLabel(QStringLiteral("&First row with a name:"), firstRow), 3, 0);
    grid->addWidget(firstRow, 3, 1);
    grid->addWidget(buddyLabel(QStringLiteral("Column for the &pictures:"), pictureColumn), 4, 0);
    grid->addWidget(pictureColumn, 4, 1);
    grid->addWidget(pictureColumnProblem, 5, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(match);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addStretch();
    connectControls();
    showOptions();
}

void MatchPage::connectControls() {
    connect(match, &QCheckBox::toggled, this, [this](bool on) {
        m_editor.change([on](PictureOptions& o) { o.match.enabled = on; });
    });
    // textEdited fires only for the user's own edits, never for setText in showOptions, so the
    // line edits need no signal blocker.
    connect(sheet, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The sheet is stored trimmed; an empty sheet means the active sheet, as the placeholder
        // says.
        m_editor.change([&](PictureOptions& o) { o.match.sheet = text.trimmed(); });
    });
    connect(nameColumn, &QLineEdit::textEdited, this, [this](const QString& text) {
        showProblem(nameColumnProblem, m_editor.setNameColumn(text));
    });
    connect(firstRow, &QSpinBox::valueChanged, this, [this](int row) {
        m_editor.change([row](PictureOptions& o) { o.match.firstRow = row; });
    });
    connect(pictureColumn, &QLineEdit::textEdited, this, [this](const QString& text) {
        showProblem(pictureColumnProblem, m_editor.setPictureColumn(text));
    });
}

void MatchPage::showOptions() {
    const PictureOptions& o = m_editor.options();
    // Only these two are blocked because their signals also fire on programmatic changes and would
    // store the shown values straight back.
    const QSignalBlocker quiet[] = {QSignalBlocker(match), QSignalBlocker(firstRow)};
    match->setChecked(o.match.enabled);
    showText(sheet, o.match.sheet);
    showText(nameColumn, o.match.nameColumn);
    firstRow->setValue(o.match.firstRow);
    showText(pictureColumn, o.match.pictureColumn);
}

} // namespace tamblor::optionswindow
