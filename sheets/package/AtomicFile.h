#pragma once

#include <QString>

namespace tamblor::sheets {

// The discipline of a safe save: write a temporary file beside the target, flush it to disk,
// then rename it over the target. Until commit() the target is untouched; a failure or a crash
// leaves it as it was. The temporary file is removed unless committed.
//
// The temporary file is named ".NAME.tamblor-save-XXXXXX" and held under an exclusive flock for
// as long as the save runs, so that a save killed half-way leaves one file that the next save into
// the same folder recognises as a leftover of this user's and removes: every such file the user
// owns that no running save holds.
class AtomicFile {
public:
    // Throws ModelError when the target is a link that another user planted (only links of the
    // user's own or root's are followed, as the kernel's protected-symlinks rule does), when the
    // target's folder does not take a new file, and ReadOnlyFileError when the existing file may
    // not be written.
    explicit AtomicFile(const QString& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The open temporary file to write the new content into.
    int descriptor() const { return m_fd; }
    const QString& temporaryPath() const { return m_temporary; }
    // Flushes the temporary file, gives it the target's permissions and moves it over the target.
    // Throws ModelError.
    void commit();

    // What the temporary files' names hold between the target's name and the random part.
    static constexpr const char* kMarker = ".tamblor-save-";

private:
    QString m_target;
    QString m_temporary;
    int m_fd = -1;
    bool m_committed = false;
};

} // namespace tamblor::sheets
