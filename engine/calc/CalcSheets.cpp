/*
 * Implements the sheet list of one workbook: adding, counting and fetching by one-based index,
 * each inside the session's callOn. The workbook's sheet container is asked for again at each call
 * and never kept. Every call builds a new CalcSheet without its draw page. The shared sheetNames
 * helper lists the names used when naming new sheets and renaming.
 */
#include "engine/calc/CalcSheets.h"

#include "engine/calc/CalcSheet.h"

namespace tamblor::engine::calc {

CalcSheets::CalcSheets(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document)
    : m_session(std::move(session)), m_document(std::move(document)) {}

// The shown callers run it inside callOn, so UNO failures here become AutomationError there.
QStringList sheetNames(const CalcDocument& document) {
    QStringList names;
    uno::Reference<sheet::XSpreadsheets> sheets(document.spreadsheet->getSheets(),
                                                uno::UNO_SET_THROW);
    const auto elementNames = sheets->getElementNames();
    for (const auto& name : elementNames)
        names << toQt(name);
    return names;
}

namespace {

// "SheetN" with the first N past the sheet count that no sheet uses yet.
QString newSheetName(const QStringList& names) {
    // The search starts past the count and compares case-insensitively: with Sheet1 and Sheet3 it
    // tries Sheet3, finds it taken, and returns Sheet4.
    for (int n = names.size() + 1;; ++n) {
        const QString name = QStringLiteral("Sheet%1").arg(n);
        if (!names.contains(name, Qt::CaseInsensitive))
            return name;
    }
}

} // namespace

std::shared_ptr<Sheet> CalcSheets::add() {
    return m_session->callOn(*m_document, [&] {
        uno::Reference<sheet::XCellRangeAddressable> active(m_document->view->getActiveSheet(),
                                                            uno::UNO_QUERY_THROW);
        // Inserting at the active sheet's index puts the new sheet just before it.
        const auto position = static_cast<sal_Int16>(active->getRangeAddress().Sheet);
        const QString name = newSheetName(sheetNames(*m_document));
        uno::Reference<sheet::XSpreadsheets> sheets(m_document->spreadsheet->getSheets(),
                                                    uno::UNO_SET_THROW);
        sheets->insertNewByName(toUno(name), position);
        // The sheet is fetched again by name because insertNewByName returns nothing.
        uno::Reference<sheet::XSpreadsheet> added(sheets->getByName(toUno(name)),
                                                  uno::UNO_QUERY_THROW);
        m_document->view->setActiveSheet(added);
        m_document->modifiable->setModified(true);
        // The new active sheet has a cell selected, not the picture of the sheet before.
        m_session->setSelectedPicture({});
        return std::make_shared<CalcSheet>(m_session, m_document, added);
    });
}

int CalcSheets::count() {
    return m_session->callOn(*m_document, [&] {
        uno::Reference<container::XIndexAccess> sheets(m_document->spreadsheet->getSheets(),
                                                       uno::UNO_QUERY_THROW);
        return static_cast<int>(sheets->getCount());
    });
}

std::shared_ptr<Sheet> CalcSheets::item(int index) {
    return m_session->callOn(*m_document, [&] {
        uno::Reference<container::XIndexAccess> sheets(m_document->spreadsheet->getSheets(),
                                                       uno::UNO_QUERY_THROW);
        const sal_Int32 count = sheets->getCount();
        // One-based: with 3 sheets, index 3 reads getByIndex(2), while 0 and 4 throw.
        if (index < 1 || index > count)
            throw AutomationError(QStringLiteral("There is no sheet number %1; the workbook has "
                                                 "%2 sheets.")
                                      .arg(index)
                                      .arg(count));
        uno::Reference<sheet::XSpreadsheet> found(sheets->getByIndex(index - 1),
                                                  uno::UNO_QUERY_THROW);
        return std::make_shared<CalcSheet>(m_session, m_document, found);
    });
}

} // namespace tamblor::engine::calc
