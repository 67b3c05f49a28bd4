/*
 * Reads and writes cell contents, cell positions and row and column sizes of a Calc sheet, and
 * puts URL fields into cells as hyperlinks. Each public method runs its Calc calls inside the
 * session's callOn for the document, converting Calc's hundredths of a millimetre to points and
 * back. Every member but values() works on the first cell (m_row, m_column), and row() and
 * column() give the property sets of that cell's row and column. Each write marks the workbook
 * changed explicitly.
 */
#include "engine/calc/CalcRange.h"

#include "engine/calc/CalcUnits.h"

namespace tamblor::engine::calc {

// A single cell is the block whose first and last cell coincide, so values() returns one value for
// it.
CalcRange::CalcRange(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document,
                     uno::Reference<sheet::XSpreadsheet> sheet, int row, int column)
    : CalcRange(std::move(session), std::move(document), std::move(sheet), row, column, row,
                column) {}

CalcRange::CalcRange(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document,
                     uno::Reference<sheet::XSpreadsheet> sheet, int row, int column, int lastRow,
                     int lastColumn)
    : m_session(std::move(session)), m_document(std::move(document)), m_sheet(std::move(sheet)),
      m_row(row), m_column(column), m_lastRow(lastRow), m_lastColumn(lastColumn) {}

uno::Reference<table::XCell> CalcRange::cell() const {
    return m_sheet->getCellByPosition(m_column, m_row);
}

// Called only inside a session call, like cell(); m_row is 0-based, so it is the index into the
// sheet's rows.
uno::Reference<beans::XPropertySet> CalcRange::row() const {
    uno::Reference<table::XColumnRowRange> range(m_sheet, uno::UNO_QUERY_THROW);
    uno::Reference<container::XIndexAccess> rows(range->getRows(), uno::UNO_QUERY_THROW);
    return uno::Reference<beans::XPropertySet>(rows->getByIndex(m_row), uno::UNO_QUERY_THROW);
}

uno::Reference<beans::XPropertySet> CalcRange::column() const {
    uno::Reference<table::XColumnRowRange> range(m_sheet, uno::UNO_QUERY_THROW);
    uno::Reference<container::XIndexAccess> columns(range->getColumns(), uno::UNO_QUERY_THROW);
    return uno::Reference<beans::XPropertySet>(columns->getByIndex(m_column), uno::UNO_QUERY_THROW);
}

CellValue CalcRange::value() {
    return m_session->callOn(*m_document, [&]() -> CellValue {
        const uno::Reference<table::XCell> c = cell();
        // An empty cell gives the empty value and a number gives a double; any other type,
        // formulas included, is read through the cell's text.
        switch (c->getType()) {
        case table::CellContentType_EMPTY:
            return {};
        case table::CellContentType_VALUE:
            return c->getValue();
        default:
            return toQt(uno::Reference<text::XText>(c, uno::UNO_QUERY_THROW)->getString());
        }
    });
}

// One call for the whole block: Calc gives numbers as numbers and everything else (formulas'
// texts included) as the text it shows, an empty cell as an empty text.
std::vector<CellValue> CalcRange::values() {
    return m_session->callOn(*m_document, [&] {
        uno::Reference<sheet::XCellRangeData> block(
            m_sheet->getCellRangeByPosition(m_column, m_row, m_lastColumn, m_lastRow),
            uno::UNO_QUERY_THROW);
        const uno::Sequence<uno::Sequence<uno::Any>> rows = block->getDataArray();
        std::vector<CellValue> values;
        // One slot per cell; for rows 2 to 4 and columns 1 to 3 this reserves 3 × 3 = 9.
        values.reserve(size_t(rows.getLength()) * size_t(m_lastColumn - m_column + 1));
        for (const auto& row : rows)
            for (const uno::Any& cell : row) {
                double number = 0;
                rtl::OUString text;
                // The number is tried first; an empty text falls through to the empty value, so an
                // empty cell reads the same here as in value().
                if (cell >>= number)
                    values.emplace_back(number);
                else if ((cell >>= text) && !text.isEmpty())
                    values.emplace_back(toQt(text));
                else
                    values.emplace_back();
            }
        return values;
    });
}

void CalcRange::setValue(const CellValue& value) {
    m_session->callOn(*m_document, [&] {
        const uno::Reference<table::XCell> c = cell();
        // A non-empty text goes through the cell's text; an empty text and the empty value are
        // both written as an empty formula.
        if (const auto* number = std::get_if<double>(&value))
            c->setValue(*number);
        else if (const auto* text = std::get_if<QString>(&value); text && !text->isEmpty())
            uno::Reference<text::XText>(c, uno::UNO_QUERY_THROW)->setString(toUno(*text));
        else
            c->setFormula(rtl::OUString());
        // Every write marks the workbook changed itself, as every setter here does.
        m_document->modifiable->setModified(true);
    });
}

double CalcRange::top() {
    return m_session->callOn(*m_document, [&] {
        uno::Reference<beans::XPropertySet> p(cell(), uno::UNO_QUERY_THROW);
        // Position is the cell's top-left corner on the sheet, in hundredths of a millimetre.
        return hmmToPoints(p->getPropertyValue("Position").get<awt::Point>().Y);
    });
}

double CalcRange::left() {
    return m_session->callOn(*m_document, [&] {
        uno::Reference<beans::XPropertySet> p(cell(), uno::UNO_QUERY_THROW);
        return hmmToPoints(p->getPropertyValue("Position").get<awt::Point>().X);
    });
}

// Only the first column's width, even when the range spans several columns; height() likewise
// gives the first row's height.
double CalcRange::width() {
    return columnWidth();
}

double CalcRange::height() {
    return rowHeight();
}

double CalcRange::rowHeight() {
    return m_session->callOn(*m_document, [&] {
        return hmmToPoints(row()->getPropertyValue("Height").get<sal_Int32>());
    });
}

void CalcRange::setRowHeight(double points) {
    m_session->callOn(*m_document, [&] {
        // The height in points becomes hundredths of a millimetre, stored as a sal_Int32.
        row()->setPropertyValue("Height", uno::Any(sal_Int32(pointsToHmm(points))));
        m_document->modifiable->setModified(true);
    });
}

double CalcRange::columnWidth() {
    return m_session->callOn(*m_document, [&] {
        return hmmToPoints(column()->getPropertyValue("Width").get<sal_Int32>());
    });
}

void CalcRange::setColumnWidth(double points) {
    m_session->callOn(*m_document, [&] {
        column()->setPropertyValue("Width", uno::Any(sal_Int32(pointsToHmm(points))));
        m_document->modifiable->setModified(true);
    });
}

CalcHyperlinks::CalcHyperlinks(std::shared_ptr<CalcSession> session,
                               std::shared_ptr<CalcDocument> document)
    : m_session(std::move(session)), m_document(std::move(document)) {}

// The anchor is accepted only if it is a CalcRange sharing this object's CalcDocument; any other
// anchor fails before anything is asked of Calc.
void CalcHyperlinks::add(Range& anchor, const QString& address, const QString& text) {
    auto* range = dynamic_cast<CalcRange*>(&anchor);
    if (!range || range->document() != m_document)
        throw AutomationError(
            QStringLiteral("The anchor of a hyperlink must be a cell of the same workbook."));
    m_session->callOn(*m_document, [&] {
        uno::Reference<text::XText> cellText(range->cell(), uno::UNO_QUERY_THROW);
        uno::Reference<beans::XPropertySet> field(
            m_document->factory->createInstance("com.sun.star.text.TextField.URL"),
            uno::UNO_QUERY_THROW);
        field->setPropertyValue("URL", uno::Any(toUno(address)));
        // With no text given, the link shows its own address.
        field->setPropertyValue("Representation", uno::Any(toUno(text.isEmpty() ? address : text)));
        // The cell's content is cleared first, so that the field becomes the cell's whole content.
        cellText->setString(rtl::OUString());
        // Calc takes a field only at a cursor of the cell's own text.
        uno::Reference<text::XTextRange> at(cellText->createTextCursor(), uno::UNO_QUERY_THROW);
        // The false argument inserts the field at the cursor without replacing any text it spans.
        cellText->insertTextContent(
            at, uno::Reference<text::XTextContent>(field, uno::UNO_QUERY_THROW), false);
        m_document->modifiable->setModified(true);
    });
}

} // namespace tamblor::engine::calc
