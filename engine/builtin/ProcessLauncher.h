#pragma once

#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace tamblor::engine::builtin {

// Starts a program detached from the caller: in a session of its own, with its standard streams
// on /dev/null, so that it keeps running after the caller ends and is never the caller's child
// to reap. One descriptor of the caller is handed to it as its descriptor 3.
// Returns the new process id; throws AutomationError when the program cannot be started.
pid_t launchDetached(const QString& program, const QStringList& arguments, int passedFd);

} // namespace tamblor::engine::builtin
