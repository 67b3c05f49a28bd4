#pragma once

#include <QString>
#include <QStringList>

namespace tamblor::engine::calc {

// The per-user record of the pipe names of the instances that this program started and left
// running, newest last. "Attach to a running instance" looks only at these, so a LibreOffice the
// user runs is never touched. Entries may be stale; connecting is the real test.
class InstanceRecord {
public:
    explicit InstanceRecord(QString file);

    QStringList names() const;
    // Both return false when the record could not be written; it is then left as it was.
    bool add(const QString& name);
    bool remove(const QString& name);

private:
    bool write(const QStringList& names);
    QString m_file;
};

} // namespace tamblor::engine::calc
