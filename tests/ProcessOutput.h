#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tamblor::testing {

// Runs a program to its end and returns what it printed, trimmed; a program still running after
// `ms` is killed and its output so far returned.
inline QString processOutput(const QString& program, const QStringList& arguments,
                             int ms = 30'000) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(ms)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

} // namespace tamblor::testing
