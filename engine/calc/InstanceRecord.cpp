/*
 * Keeps the record as a text file with one UTF-8 name per line. names() reads and de-duplicates
 * it. add() and remove() rewrite the whole list through write(), which replaces the file in one
 * step.
 */
#include "engine/calc/InstanceRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tamblor::engine::calc {

InstanceRecord::InstanceRecord(QString file) : m_file(std::move(file)) {}

QStringList InstanceRecord::names() const {
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList result;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QString name = QString::fromUtf8(line.trimmed());
        // Blank lines and repeats are dropped; each name keeps its first position.
        if (!name.isEmpty() && !result.contains(name))
            result << name;
    }
    return result;
}

bool InstanceRecord::add(const QString& name) {
    QStringList all = names();
    // Removing the name first moves an existing one to the end, so the newest is last and appears
    // once.
    all.removeAll(name);
    all << name;
    return write(all);
}

bool InstanceRecord::remove(const QString& name) {
    QStringList all = names();
    // When there is nothing to remove, nothing is written, and that counts as success.
    if (all.removeAll(name) == 0)
        return true;
    return write(all);
}

bool InstanceRecord::write(const QStringList& names) {
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSaveFile f(m_file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QString& name : names)
        f.write(name.toUtf8() + '\n');
    // QSaveFile replaces the file only on commit, so a failed write leaves the old record as it
    // was.
    return f.commit();
}

} // namespace tamblor::engine::calc
