// Connects to an automation socket and asks for the application's name.
// Exit status: 0 answered, 3 closed without an answer, 2 could not connect.
#include "sheets/protocol/Fault.h"
#include "sheets/protocol/UnixSocket.h"
#include "sheets/protocol/WireFormat.h"

#include <chrono>

using namespace tamblor::sheets::protocol;

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 64;
    FileDescriptor fd;
    try {
        fd = unixsocket::connectTo(QString::fromLocal8Bit(argv[1]));
    } catch (const Fault&) {
        return 2;
    }
    std::string request;
    wire::appendGreeting(request);
    wire::appendRequest(request, kApplicationHandle, "", CallKind::Get, nullptr, 0);
    if (!unixsocket::sendAll(fd.get(), request.data(), request.size()))
        return 3;
    char header[wire::kHeaderSize];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const auto result = unixsocket::readExactly(fd.get(), header, sizeof header, deadline);
    return result == unixsocket::ReadResult::Done ? 0 : 3;
}
