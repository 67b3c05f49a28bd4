#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/calc/CalcSession.h"

namespace tamblor::engine::calc {

// The pictures of one sheet: the graphic shapes of its draw page, in draw-page order.
class CalcPictures : public Pictures {
public:
    CalcPictures(std::shared_ptr<CalcSession> session, std::shared_ptr<CalcDocument> document,
                 uno::Reference<sheet::XSpreadsheet> sheet,
                 uno::Reference<container::XIndexAccess> page);

    std::shared_ptr<Picture> insert(const QString& path) override;
    int count() override;
    std::shared_ptr<Picture> item(int index) override;

private:
    // The index brought up to date: only the shapes added since it was last read (checking that
    // the last one it knows is still where it was), or the whole draw page.
    enum class Check { NewShapes, Everything };
    SheetState& refreshed(Check check);
    uno::Reference<drawing::XShape> knownPicture(int index);
    uno::Reference<graphic::XGraphic> readGraphic(const QString& path);
    std::pair<sal_Int32, sal_Int32> insertionCell(SheetState& state);
    void placeAtInsertionCell(SheetState& state, const uno::Reference<drawing::XShape>& shape,
                              const uno::Reference<beans::XPropertySet>& properties);
    std::shared_ptr<CalcSession> m_session;
    std::shared_ptr<CalcDocument> m_document;
    uno::Reference<sheet::XSpreadsheet> m_sheet;
    uno::Reference<container::XIndexAccess> m_page;
};

} // namespace tamblor::engine::calc
