// Finds this user's runtime folder from the environment and listens in it, as an instance does.
// Prints the folder; exit status 0 when it serves, 1 (the reason on standard error) when not.
#include "sheets/protocol/Fault.h"
#include "sheets/protocol/RuntimeFolder.h"
#include "sheets/protocol/UnixSocket.h"

#include <QFile>
#include <cstdio>
#include <unistd.h>

using namespace tamblor::sheets::protocol;

int main() {
    try {
        const RuntimeFolder folder;
        std::printf("%s\n", QFile::encodeName(folder.path()).constData());
        folder.ensure();
        const QString socket = folder.newInstanceSocket();
        const FileDescriptor listening = unixsocket::listenAt(socket);
        ::unlink(QFile::encodeName(socket).constData());
        return 0;
    } catch (const Fault& fault) {
        std::fprintf(stderr, "%s\n", fault.what());
        return 1;
    }
}
