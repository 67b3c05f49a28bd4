#pragma once

#include "sheets/window/SheetsDialogs.h"

#include <QQueue>
#include <QStringList>

namespace tamblor::sheets::window {

// For tests: records every dialog and answers from queues, never blocking. An unqueued file
// dialog is cancelled, an unqueued question answered No / Cancel.
class ScriptedSheetsDialogs final : public SheetsDialogs {
public:
    QString saveFileName(const QString& suggestedPath) override {
        m_log << QStringLiteral("saveFileName:") + suggestedPath;
        return m_files.isEmpty() ? QString() : m_files.dequeue();
    }
    bool confirmReplace(const QString& path) override {
        m_log << QStringLiteral("confirmReplace:") + path;
        return !m_replace.isEmpty() && m_replace.dequeue();
    }
    SaveChangesAnswer askSaveChanges(const QString& workbookName) override {
        m_log << QStringLiteral("askSaveChanges:") + workbookName;
        return m_saveChanges.isEmpty() ? SaveChangesAnswer::Cancel : m_saveChanges.dequeue();
    }
    void showError(const QString& text) override { m_log << QStringLiteral("showError:") + text; }

    void queueFileName(const QString& path) { m_files.enqueue(path); }
    void queueReplace(bool yes) { m_replace.enqueue(yes); }
    void queueSaveChanges(SaveChangesAnswer answer) { m_saveChanges.enqueue(answer); }
    // One line per dialog shown: "kind:text".
    const QStringList& log() const { return m_log; }

private:
    QQueue<QString> m_files;
    QQueue<bool> m_replace;
    QQueue<SaveChangesAnswer> m_saveChanges;
    QStringList m_log;
};

} // namespace tamblor::sheets::window
