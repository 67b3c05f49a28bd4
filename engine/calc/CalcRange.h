#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/calc/CalcSession.h"

namespace tamblor::engine::calc {

// One cell of a Calc sheet, or a block of cells read whole (values()) whose other members are
// its first cell's. Calc measures in hundredths of a millimetre; the interface speaks points.
class CalcRange final : public Range {
public:
    CalcRange(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document,
              uno::Reference<sheet::XSpreadsheet> sheet, int row, int column);
    // The block from (row, column) to (lastRow, lastColumn), 0-based.
    CalcRange(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document,
              uno::Reference<sheet::XSpreadsheet> sheet, int row, int column, int lastRow,
              int lastColumn);

    CellValue value() override;
    std::vector<CellValue> values() override;
    void setValue(const CellValue& value) override;
    double top() override;
    double left() override;
    double width() override;
    double height() override;
    double rowHeight() override;
    void setRowHeight(double points) override;
    double columnWidth() override;
    void setColumnWidth(double points) override;

    // The cell itself, for a hyperlink or a picture's anchor (inside a session call).
    uno::Reference<table::XCell> cell() const;
    const std::shared_ptr<CalcDocument>& document() const { return m_document; }

private:
    uno::Reference<beans::XPropertySet> row() const;
    uno::Reference<beans::XPropertySet> column() const;

    std::shared_ptr<CalcSession> m_session;
    std::shared_ptr<CalcDocument> m_document;
    uno::Reference<sheet::XSpreadsheet> m_sheet;
    int m_row;
    int m_column;
    int m_lastRow;
    int m_lastColumn;
};

// The hyperlinks of a Calc sheet: URL text fields in the cells.
class CalcHyperlinks final : public Hyperlinks {
public:
    CalcHyperlinks(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document);
    void add(Range& anchor, const QString& address, const QString& text) override;

private:
    std::shared_ptr<CalcSession> m_session;
    std::shared_ptr<CalcDocument> m_document;
};

} // namespace tamblor::engine::calc
