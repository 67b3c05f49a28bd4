#pragma once

#include <QString>

namespace tamblor::engine::calc {

// The lock file LibreOffice keeps beside a workbook it has open: ".~lock.NAME#", holding
// ",user,host,time,profile URL;".
QString lockFileOf(const QString& workbook);

// The profile folder of the LibreOffice that wrote the lock file; empty when there is no lock or
// it names no local profile.
QString lockOwnerProfile(const QString& lockFile);

} // namespace tamblor::engine::calc
