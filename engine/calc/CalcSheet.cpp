/*
 * Implements one sheet of a Calc workbook. Each method that talks to Calc runs inside the
 * session's callOn, which connects first, refuses a workbook already closed in Calc, and turns UNO
 * failures into AutomationError. Renaming checks the new name against the workbook's other sheet
 * names and then reads it back from Calc. Pictures go through the sheet's draw page, which is
 * found at the first need and then kept. Used range, ranges, cells and hyperlinks are built
 * without asking Calc here.
 */
#include "engine/calc/CalcSheet.h"

#include "engine/calc/CalcPictures.h"
#include "engine/calc/CalcRange.h"
#include "engine/calc/CalcSheets.h"
#include "engine/calc/CalcUsedRange.h"
#include "engine/calc/SheetNameRules.h"
#include "sheets/protocol/CellReference.h"

namespace tamblor::engine::calc {

CalcSheet::CalcSheet(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document,
                     uno::Reference<sheet::XSpreadsheet> sheet,
                     uno::Reference<container::XIndexAccess> page)
    : m_session(std::move(session)), m_document(std::move(document)), m_sheet(std::move(sheet)),
      m_page(std::move(page)) {}

QString CalcSheet::name() {
    return m_session->callOn(*m_document, [&] {
        uno::Reference<container::XNamed> named(m_sheet, uno::UNO_QUERY_THROW);
        return toQt(named->getName());
    });
}

void CalcSheet::setName(const QString& name) {
    m_session->callOn(*m_document, [&] {
        uno::Reference<container::XNamed> named(m_sheet, uno::UNO_QUERY_THROW);
        const QString current = toQt(named->getName());
        QStringList others = sheetNames(*m_document);
        // Only the sheet's own name is removed, so keeping it or changing its case does not count
        // as a clash.
        others.removeOne(current);
        const QString refusal = sheetNameRefusal(name, others);
        if (!refusal.isEmpty())
            throw AutomationError(refusal);
        // The rules are checked first, so a current name that the rules refuse still throws; an
        // unchanged name leaves the modified flag alone.
        if (name == current)
            return;
        named->setName(toUno(name));
        // Calc ignores a name it refuses without a word.
        if (toQt(named->getName()) != name)
            throw AutomationError(
                QStringLiteral("LibreOffice refused the sheet name \"%1\".").arg(name));
        m_document->modifiable->setModified(true);
    });
}

std::shared_ptr<Pictures> CalcSheet::pictures() {
    return m_session->callOn(*m_document, [&] {
        // Empty when the sheet was made without its page; it is found once and kept for later
        // calls.
        if (!m_page.is())
            m_page = drawPageOf(m_sheet);
        // The returned state is not used here; the call only makes the session look up the state
        // for this page before a CalcPictures is handed out.
        m_session->sheetState(m_page);
        return std::make_shared<CalcPictures>(m_session, m_document, m_sheet, m_page);
    });
}

void CalcSheet::remove() {
    m_session->callOn(*m_document, [&] {
        uno::Reference<container::XNamed> named(m_sheet, uno::UNO_QUERY_THROW);
        uno::Reference<sheet::XSpreadsheets> sheets(m_document->spreadsheet->getSheets(),
                                                    uno::UNO_SET_THROW);
        uno::Reference<container::XIndexAccess> byIndex(sheets, uno::UNO_QUERY_THROW);
        if (byIndex->getCount() <= 1)
            throw AutomationError(
                QStringLiteral("A workbook must keep at least one sheet; its only sheet cannot be "
                               "deleted."));
        // The session's state is dropped first, while the sheet is still in the workbook.
        m_session->forgetSheet(m_sheet);
        sheets->removeByName(named->getName());
        m_document->modifiable->setModified(true);
    });
}

std::shared_ptr<UsedRange> CalcSheet::usedRange() {
    return std::make_shared<CalcUsedRange>(m_session, m_document, m_sheet);
}

std::shared_ptr<Range> CalcSheet::range(const QString& reference) {
    // Parsing sees the trimmed text, but the error quotes the reference as given. The parsed rows
    // and columns count from 0.
    const auto block = sheets::protocol::parseBlockReference(reference.trimmed());
    if (!block)
        throw AutomationError(
            QStringLiteral("\"%1\" is not the reference of a cell or a block of cells.")
                .arg(reference));
    if (block->oneCell())
        return cells(block->first.row + 1, block->first.column + 1);
    return std::make_shared<CalcRange>(m_session, m_document, m_sheet, block->first.row,
                                       block->first.column, block->last.row, block->last.column);
}

std::shared_ptr<Range> CalcSheet::cells(int row, int column) {
    // Bounds are one-based: row 0 is refused, and row 1048576 reaches CalcRange as row 1048575.
    if (row < 1 || row > 1048576 || column < 1 || column > 16384)
        throw AutomationError(QStringLiteral("The cell at row %1, column %2 is outside the sheet.")
                                  .arg(row)
                                  .arg(column));
    return std::make_shared<CalcRange>(m_session, m_document, m_sheet, row - 1, column - 1);
}

std::shared_ptr<Hyperlinks> CalcSheet::hyperlinks() {
    return std::make_shared<CalcHyperlinks>(m_session, m_document);
}

} // namespace tamblor::engine::calc
