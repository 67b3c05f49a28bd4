/*
 * Stands in for the dialog service in tests. Each dialog call first appends a Call record to
 * m_calls, then takes the next answer from that dialog's own queue. Tests therefore queue answers
 * before the code under test asks, and read calls() afterwards.
 */
#pragma once

#include "platform/DialogService.h"

#include <QList>
#include <QQueue>

namespace tamblor::platform {

// For tests: records every dialog and returns queued answers; an unqueued dialog is cancelled.
class ScriptedDialogService final : public DialogService {
public:
    struct Call {
        QString kind; // "openFiles", "chooseFolder" or "inputText"
        QString title;
        QString text; // filter, start folder or default text
        bool multiSelect = false;
        QString startFolder; // of the open-files dialog
    };

    QStringList openFiles(const QString& title, const QString& filter, bool multiSelect,
                          const QString& startFolder) override {
        m_calls.append({QStringLiteral("openFiles"), title, filter, multiSelect, startFolder});
        return m_files.isEmpty() ? QStringList() : m_files.dequeue();
    }
    QString chooseFolder(const QString& prompt, const QString& startFolder) override {
        // The start folder goes into text, and this Call's startFolder field stays empty, since
        // only openFiles fills that field.
        m_calls.append({QStringLiteral("chooseFolder"), prompt, startFolder, false});
        return m_folders.isEmpty() ? QString() : m_folders.dequeue();
    }
    std::optional<QString> inputText(const QString& prompt, const QString& title,
                                     const QString& defaultText) override {
        // Prompt and title are joined as "prompt|title" in the title field, so a test can match
        // both with one string.
        m_calls.append(
            {QStringLiteral("inputText"), prompt + QLatin1Char('|') + title, defaultText, false});
        // An empty queue answers std::nullopt, the cancelled input; a queued nullopt cancels on
        // purpose.
        return m_inputs.isEmpty() ? std::nullopt : m_inputs.dequeue();
    }

    void queueFiles(const QStringList& files) { m_files.enqueue(files); }
    void queueFolder(const QString& folder) { m_folders.enqueue(folder); }
    void queueInput(std::optional<QString> text) { m_inputs.enqueue(std::move(text)); }
    const QList<Call>& calls() const { return m_calls; }

private:
    QList<Call> m_calls;
    QQueue<QStringList> m_files;
    QQueue<QString> m_folders;
    QQueue<std::optional<QString>> m_inputs;
};

} // namespace tamblor::platform
