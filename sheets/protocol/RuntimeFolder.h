#pragma once

#include <QString>

namespace tamblor::sheets::protocol {

// The private per-user folder that holds the automation sockets: "tamblor-sheets" under
// $XDG_RUNTIME_DIR. Without that, a folder with a random name under the temporary folder, made
// fresh so that no other user can have made it first, and found again through a record in the
// user's own cache folder ($XDG_CACHE_HOME, by default ~/.cache). Only its owner may use it.
class RuntimeFolder {
public:
    // The folder for this user, taken from the environment. Without a runtime folder this makes
    // (or finds through the record) the private temporary one; empty when neither works, which
    // ensure() then reports.
    static QString defaultPath();

    explicit RuntimeFolder(QString path = defaultPath()) : m_path(std::move(path)) {}

    // Creates the folder (mode 0700) when it is missing and checks that it is a real folder (no
    // link), owned by this user and closed to everyone else. Throws Fault when it is not.
    void ensure() const;

    const QString& path() const { return m_path; }
    // The well-known name under which one running instance registers.
    QString registeredSocket() const;
    // The lock that makes registering one step.
    QString registrationLock() const;
    // A fresh, unused name for one instance's own socket.
    QString newInstanceSocket() const;

private:
    QString m_path;
};

} // namespace tamblor::sheets::protocol
