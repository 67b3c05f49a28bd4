/*
 * Holds the options being edited and a second copy of what the settings store was last known to
 * hold; both are read once from the settings at construction. Every edit goes through change,
 * which applies it to the working copy and then calls store, which writes only the keys whose text
 * differs from the stored copy. The validating setters parse a typed cell or column first. They
 * call change only when the text is accepted and otherwise return the reason, leaving the options
 * untouched.
 */
#include "optionswindow/PictureOptionsEditor.h"

#include "guard/Guard.h"
#include "optionswindow/CellText.h"
#include "pictureoptions/PictureOptionsSettings.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsStore.h"
#include "platform/SettingsWriteError.h"

namespace tamblor::optionswindow {

using pictureoptions::LengthUnit;
using pictureoptions::PictureOptions;

PictureOptionsEditor::PictureOptionsEditor(platform::SettingsStore& settings,
                                           platform::MessageBoxService& boxes,
                                           const QLocale& locale)
    : m_settings(settings), m_boxes(boxes),
      m_options(pictureoptions::readPictureOptions(settings, locale)), m_stored(m_options) {}

bool PictureOptionsEditor::change(const std::function<void(PictureOptions&)>& edit) {
    edit(m_options);
    return store();
}

bool PictureOptionsEditor::store() {
    // Both lists come from the same function, so index i names the same key in each and only pairs
    // whose text differs are collected.
    const auto wanted = pictureoptions::pictureOptionsValues(m_options);
    const auto held = pictureoptions::pictureOptionsValues(m_stored);
    QList<QPair<platform::SettingKey, QString>> changed;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (wanted[i] != held[i])
            changed.append(wanted[i]);
    }
    // Nothing differs, e.g. a spin box moved back to its stored value: no write is made.
    if (changed.isEmpty())
        return true;
    try {
        m_settings.write(changed);
    } catch (const platform::SettingsWriteError& error) {
        // A store that cannot be written would otherwise repeat this box on every keystroke.
        if (!m_failureShown) {
            // The flag is never cleared here, so the box appears at most once per editor, while
            // every later change still retries the write.
            m_failureShown = true;
            m_boxes.ok(guard::describe(error));
        }
        // m_stored stays behind, so the keys that failed still differ at the next store and are
        // written again along with the new change.
        return false;
    }
    // Only a successful write moves the stored copy up to the working one.
    m_stored = m_options;
    return true;
}

bool PictureOptionsEditor::setDisplayUnit(LengthUnit unit) {
    return change([unit](PictureOptions& o) {
        // Each length is converted into the new unit, so the number shown changes but the size it
        // stands for does not.
        o.displayUnit = unit;
        o.size.width = o.size.width.in(unit);
        o.size.height = o.size.height.in(unit);
        o.layout.gap = o.layout.gap.in(unit);
    });
}

std::optional<QString> PictureOptionsEditor::setStartCell(const QString& text) {
    // Blank text, spaces included, clears the start cell, which the refusal message below calls
    // the active cell.
    if (text.trimmed().isEmpty()) {
        change([](PictureOptions& o) { o.layout.startCell.clear(); });
        return std::nullopt;
    }
    const auto cell = cellReference(text);
    if (!cell) {
        // The message names both the refused text and the start cell that stays in force.
        return QStringLiteral("\"%1\" is not a cell such as B3 (columns A to XFD, rows 1 to "
                              "1048576). The start cell stays %2.")
            .arg(text.trimmed(), m_options.layout.startCell.isEmpty()
                                     ? QStringLiteral("the active cell")
                                     : m_options.layout.startCell);
    }
    change([&](PictureOptions& o) { o.layout.startCell = *cell; });
    return std::nullopt;
}

std::optional<QString> PictureOptionsEditor::setNameColumn(const QString& text) {
    // The picture column is passed as the other column, so the two can never be set to the same
    // column.
    return setColumn(text, &pictureoptions::MatchOptions::nameColumn,
                     m_options.match.pictureColumn);
}

std::optional<QString> PictureOptionsEditor::setPictureColumn(const QString& text) {
    return setColumn(text, &pictureoptions::MatchOptions::pictureColumn,
                     m_options.match.nameColumn);
}

std::optional<QString> PictureOptionsEditor::setColumn(const QString& text,
                                                       QString pictureoptions::MatchOptions::*field,
                                                       const QString& other) {
    // Copied before any change so the messages can name the value that stays.
    const QString kept = m_options.match.*field;
    const auto column = columnName(text);
    if (!column) {
        return QStringLiteral("\"%1\" is not a column such as B (A to XFD). The column stays %2.")
            .arg(text.trimmed(), kept);
    }
    // The pictures would cover the names they are matched by.
    if (*column == other) {
        return QStringLiteral("The names and the pictures need two different columns. The column "
                              "stays %1.")
            .arg(kept);
    }
    // The pointer to member lets one routine set either column of the match options.
    change([&](PictureOptions& o) { o.match.*field = *column; });
    return std::nullopt;
}

} // namespace tamblor::optionswindow
