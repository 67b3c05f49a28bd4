#pragma once

#include "platform/MessageBoxService.h"

#include <QList>
#include <QQueue>

namespace tamblor::platform {

// For tests: records every box and answers questions from a queue, never blocking.
class ScriptedMessageBoxService final : public MessageBoxService {
public:
    enum class Kind { Ok, YesNo };
    struct Box {
        Kind kind;
        QString text;
        QString caption;
        MessageIcon icon;
    };

    void okWithCaption(const QString& text, const QString& caption, MessageIcon icon) override {
        m_boxes.append({Kind::Ok, text, caption, icon});
    }
    // Answers with the next queued answer; an unexpected question is counted and answered No.
    bool yesNoWithCaption(const QString& text, const QString& caption) override {
        m_boxes.append({Kind::YesNo, text, caption, MessageIcon::None});
        if (m_answers.isEmpty()) {
            ++m_unanswered;
            return false;
        }
        return m_answers.dequeue();
    }

    void queueAnswer(bool yes) { m_answers.enqueue(yes); }
    const QList<Box>& boxes() const { return m_boxes; }
    QStringList texts() const {
        QStringList out;
        for (const auto& b : m_boxes)
            out << b.text;
        return out;
    }
    int unansweredQuestions() const { return m_unanswered; }
    void clear() {
        m_boxes.clear();
        m_answers.clear();
        m_unanswered = 0;
    }

private:
    QList<Box> m_boxes;
    QQueue<bool> m_answers;
    int m_unanswered = 0;
};

} // namespace tamblor::platform
