// libFuzzer target: the package reader over arbitrary bytes, and the writer over whatever it
// accepts. Refusals (ModelError) are the expected outcome; crashes, leaks and hangs are faults.
#include "sheets/model/ModelError.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/PackageReader.h"
#include "sheets/package/XlsxStorage.h"

#include <QByteArray>
#include <QDir>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

using namespace tamblor::sheets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static XlsxStorage storage;
    static SheetsApplication application(storage, std::make_shared<ImageStore>());
    static const QString saved =
        QDir::tempPath() + QStringLiteral("/tamblor-fuzz-%1.xlsx").arg(::getpid());
    WorkbookModel workbook(application, QStringLiteral("fuzz"));
    try {
        PackageReader(
            ZipReader::openBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
            .read(workbook);
        // Whatever opens must also save.
        workbook.addSheet();
        storage.save(workbook, saved);
    } catch (const ModelError&) {
    }
    return 0;
}
