#pragma once

#include <QString>

namespace tamblor::sheets {

class WorkbookModel;

// Reading and writing workbook files; the package library implements it for .xlsx.
class WorkbookStorage {
public:
    virtual ~WorkbookStorage() = default;
    // Fills `into` (a workbook without sheets) from the file. Throws ModelError with a clear
    // description for a damaged or non-workbook file.
    virtual void open(const QString& path, WorkbookModel& into) = 0;
    // Writes the workbook to the file atomically: on any failure an existing file stays as it
    // was. Throws ModelError with a clear description.
    virtual void save(const WorkbookModel& workbook, const QString& path) = 0;
};

// What a storage keeps about an opened file so that saving can leave the rest of it unchanged.
class PackageOrigin {
public:
    virtual ~PackageOrigin() = default;
};

} // namespace tamblor::sheets
