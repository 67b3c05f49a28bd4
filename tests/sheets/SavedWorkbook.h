#pragma once

#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"
#include "tests/TestData.h"

#include <QTemporaryDir>

#include <memory>

// Saves at path a workbook of one sheet holding one picture of tests/data/images with its corner
// at the given cell: a workbook of the tests' own to open and add pictures to.
inline void saveWorkbookWithPicture(const QString& path, const QString& picture,
                                    tamblor::sheets::CellAddress corner) {
    using namespace tamblor::sheets;
    QTemporaryDir spool;
    XlsxStorage storage;
    SheetsApplication application(storage, std::make_shared<ImageStore>(spool.path()));
    auto workbook = application.addWorkbook();
    workbook->activeSheet()->setActiveCell(corner);
    workbook->activeSheet()->insertPicture(testDataPath(QStringLiteral("images/") + picture));
    workbook->activeSheet()->setActiveCell({0, 0});
    workbook->saveAs(path);
}
