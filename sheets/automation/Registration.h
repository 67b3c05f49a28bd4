#pragma once

#include "sheets/protocol/RuntimeFolder.h"
#include "sheets/protocol/UnixSocket.h"

namespace tamblor::sheets::automation {

using protocol::FileDescriptor;
using protocol::RuntimeFolder;

// The well-known name under which one running instance can be found by "attach". The first
// instance to claim it keeps it until it ends; a name left behind by an instance that died is
// taken over.
class Registration {
public:
    explicit Registration(RuntimeFolder folder) : m_folder(std::move(folder)) {}
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    // Returns the listening socket under the well-known name, or an invalid one when another
    // running instance holds the name. The name is removed again when the registration goes,
    // while that socket still listens.
    FileDescriptor claim();
    bool holds() const { return m_holds; }

private:
    RuntimeFolder m_folder;
    bool m_holds = false;
};

} // namespace tamblor::sheets::automation
