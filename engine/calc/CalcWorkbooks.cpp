/*
 * Creates and opens Calc workbooks for the Workbooks interface. add() and open() both run inside
 * the session's call. Each loads a component through the desktop, with the Hidden flag following
 * the session's visibility, then passes the model to the session's adopt and wraps the result as a
 * CalcWorkbook. New workbooks are cut down to a single sheet named Sheet1. Opening checks the file
 * first; when the load yields no spreadsheet, it closes whatever was loaded and appends any lock
 * owner to the error.
 */
#include "engine/calc/CalcWorkbooks.h"

#include "engine/calc/CalcApplication.h"
#include "engine/calc/CalcWorkbook.h"
#include "engine/calc/LockFile.h"
#include "sheets/package/CompoundFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tamblor::engine::calc {

namespace {

const QString kFirstSheetName = QStringLiteral("Sheet1");

// A new workbook has exactly one sheet, "Sheet1", whatever Calc's own defaults are.
void makeLikeNewWorkbook(const CalcDocument& document) {
    uno::Reference<sheet::XSpreadsheets> sheets(document.spreadsheet->getSheets(),
                                                uno::UNO_SET_THROW);
    uno::Reference<container::XIndexAccess> byIndex(sheets, uno::UNO_QUERY_THROW);
    // Removes sheets from the end, so the indices of the remaining sheets never shift. n counts
    // down to 1 and leaves only index 0: with three sheets, indices 2 and then 1 are removed.
    for (sal_Int32 n = byIndex->getCount(); n > 1; --n) {
        uno::Reference<container::XNamed> last(byIndex->getByIndex(n - 1), uno::UNO_QUERY_THROW);
        sheets->removeByName(last->getName());
    }
    uno::Reference<container::XNamed> first(byIndex->getByIndex(0), uno::UNO_QUERY_THROW);
    // Renamed only when the name differs, so a first sheet already named Sheet1 is left as it is.
    if (first->getName() != toUno(kFirstSheetName))
        first->setName(toUno(kFirstSheetName));
    // The trimming and renaming mark the document modified. Clearing the flag makes it look like
    // an untouched new workbook.
    document.modifiable->setModified(false);
}

// LibreOffice refuses, without asking, a file that another LibreOffice has locked; say who, since
// a lock left behind by a crash has to be removed by hand.
QString lockNote(const QString& path) {
    QFile lock(lockFileOf(path));
    // With no readable lock file the note is empty, so the error message just ends after its first
    // sentence.
    if (!lock.open(QIODevice::ReadOnly))
        return {};
    // The fields are ",user,host,time,profile URL;", so after splitting on commas, index 1 is the
    // user and index 3 the time. QStringList::value gives an empty text for a missing field
    // instead of failing.
    const QStringList fields = QString::fromUtf8(lock.readAll()).split(QLatin1Char(','));
    return QStringLiteral(" It is locked by %1 since %2 (%3); close it there, or delete that "
                          "file if nobody has the workbook open.")
        .arg(fields.value(1), fields.value(3), lock.fileName());
}

} // namespace

CalcWorkbooks::CalcWorkbooks(std::shared_ptr<CalcSession> session)
    : m_session(std::move(session)) {}

uno::Reference<frame::XModel> CalcWorkbooks::load(const rtl::OUString& url) {
    uno::Reference<frame::XComponentLoader> loader(m_session->desktop(), uno::UNO_QUERY_THROW);
    beans::PropertyValue args[] = {property("Hidden", uno::Any(!m_session->visible()))};
    auto component = loader->loadComponentFromURL(url, "_blank", 0,
                                                  uno::Sequence<beans::PropertyValue>(args, 1));
    // UNO_QUERY, not UNO_QUERY_THROW: a failed or non-model load gives an empty reference, which
    // the callers test with is().
    return uno::Reference<frame::XModel>(component, uno::UNO_QUERY);
}

std::shared_ptr<Workbook> CalcWorkbooks::adopt(const uno::Reference<frame::XModel>& model) {
    auto document = m_session->adopt(model);
    // Only a visible session shows the document; a hidden one stays hidden.
    if (m_session->visible())
        showDocument(*document, true);
    return std::make_shared<CalcWorkbook>(m_session, document);
}

std::shared_ptr<Workbook> CalcWorkbooks::add() {
    return m_session->call([&] {
        // private:factory/scalc asks the loader for a new, empty spreadsheet document.
        auto model = load("private:factory/scalc");
        if (!model.is())
            throw AutomationError(QStringLiteral("LibreOffice could not create a workbook."));
        // Applied before adopt, so the session only ever receives the one-sheet, unmodified
        // document.
        makeLikeNewWorkbook(CalcDocument(model));
        return adopt(model);
    });
}

std::shared_ptr<Workbook> CalcWorkbooks::open(const QString& path) {
    return m_session->call([&] {
        // Only an existing regular file passes. A missing path or a directory is refused before
        // LibreOffice is involved.
        if (!QFileInfo(path).isFile())
            throw AutomationError(QStringLiteral("The file \"%1\" could not be found.").arg(path));
        // LibreOffice would only say that type detection was aborted.
        if (sheets::compoundfile::isEncryptedPackage(path))
            throw AutomationError(QStringLiteral("The workbook \"%1\" is protected by a password "
                                                 "and cannot be opened by this program.")
                                      .arg(QFileInfo(path).fileName()));
        // Noted before loading: an instance that ends while it loads leaves its lock too.
        m_session->noteOpened(path);
        auto model = load(fileUrl(path));
        // Reached by a load that failed and by one that produced something other than a
        // spreadsheet.
        if (!uno::Reference<sheet::XSpreadsheetDocument>(model, uno::UNO_QUERY).is()) {
            uno::Reference<util::XCloseable> other(model, uno::UNO_QUERY);
            // A loaded component that is not a spreadsheet is closed so it does not stay open in
            // the instance. An empty reference has nothing to close.
            if (other.is())
                other->close(true);
            throw AutomationError(
                QStringLiteral("LibreOffice could not open \"%1\" as a workbook.").arg(path) +
                lockNote(path));
        }
        return adopt(model);
    });
}

} // namespace tamblor::engine::calc
