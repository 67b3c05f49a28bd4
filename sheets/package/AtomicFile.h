#pragma once

#include <QString>

namespace tamblor::sheets {

// The discipline of a safe save: write a temporary file beside the target, flush it to disk,
// then rename it over the target. Until commit() the target is untouched; a failure or a crash
// leaves it as it was. The temporary file is removed unless committed.
class AtomicFile {
public:
    // Throws ModelError when the target's folder does not take a new file.
    explicit AtomicFile(const QString& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Where to write the new content.
    const QString& temporaryPath() const { return m_temporary; }
    // Flushes the temporary file, gives it the target's permissions and moves it over the target.
    // Throws ModelError.
    void commit();

private:
    QString m_target;
    QString m_temporary;
    bool m_committed = false;
};

} // namespace tamblor::sheets
