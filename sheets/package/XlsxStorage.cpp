/*
 * Opens and saves workbooks through PackageReader and PackageWriter. open adds the file name to
 * any ModelError whose text lacks it, keeping the error's kind.
 */
#include "sheets/package/XlsxStorage.h"

#include "sheets/model/ModelError.h"
#include "sheets/model/WorkbookModel.h"
#include "sheets/package/PackageReader.h"
#include "sheets/package/PackageWriter.h"

#include <QFileInfo>

namespace tamblor::sheets {

void XlsxStorage::open(const QString& path, WorkbookModel& into) {
    try {
        PackageReader(ZipReader::openFile(path)).read(into);
    } catch (const ModelError& error) {
        QString name = QFileInfo(path).fileName();
        // An error whose text already names the file is rethrown unchanged, so the name appears
        // only once.
        if (error.description().contains(name))
            throw;
        throw ModelError(QStringLiteral("The workbook \"%1\" cannot be opened. %2")
                             .arg(name, error.description()),
                         error.kind());
    }
}

void XlsxStorage::save(const WorkbookModel& workbook, const QString& path) {
    PackageWriter(workbook).save(path);
}

} // namespace tamblor::sheets
