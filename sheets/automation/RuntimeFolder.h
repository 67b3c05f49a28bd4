#pragma once

#include <QString>

namespace tamblor::sheets::automation {

// The private per-user folder that holds the automation sockets: "tamblor-sheets" under
// $XDG_RUNTIME_DIR, or "/tmp/tamblor-sheets-UID" when that is not set. Only its owner may use it.
class RuntimeFolder {
public:
    // The folder for this user, taken from the environment.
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

} // namespace tamblor::sheets::automation
