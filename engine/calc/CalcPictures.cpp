#include "engine/calc/CalcPictures.h"

#include "engine/calc/CalcPicture.h"
#include "engine/calc/CalcUnits.h"

#include <QFileInfo>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>

namespace tamblor::engine::calc {

namespace {

const rtl::OUString kGraphicShape("com.sun.star.drawing.GraphicObjectShape");

HmmSize sizeProperty(const uno::Reference<beans::XPropertySet>& graphic, const char* name) {
    awt::Size size;
    graphic->getPropertyValue(rtl::OUString::createFromAscii(name)) >>= size;
    return {size.Width, size.Height};
}

} // namespace

CalcPictures::CalcPictures(std::shared_ptr<CalcSession> session,
                           std::shared_ptr<CalcDocument> document,
                           uno::Reference<sheet::XSpreadsheet> sheet,
                           uno::Reference<container::XIndexAccess> page)
    : m_session(std::move(session)), m_document(std::move(document)), m_sheet(std::move(sheet)),
      m_page(std::move(page)) {}

uno::Reference<graphic::XGraphic> CalcPictures::readGraphic(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        throw AutomationError(QStringLiteral("The picture \"%1\" could not be read.").arg(path));
    beans::PropertyValue args[] = {property("URL", uno::Any(fileUrl(path)))};
    uno::Reference<graphic::XGraphic> graphic;
    try {
        graphic = m_session->graphics()->queryGraphic(uno::Sequence<beans::PropertyValue>(args, 1));
    } catch (const ::com::sun::star::io::IOException&) {
    }
    if (!graphic.is())
        throw AutomationError(
            QStringLiteral("\"%1\" is not a picture that LibreOffice can insert.").arg(path));
    return graphic;
}

std::pair<sal_Int32, sal_Int32> CalcPictures::insertionCell(SheetState& state) {
    // While a picture of ours is selected the cursor has not moved since it was remembered.
    if (!m_session->selectedPicture().shape.is()) {
        if (auto cursor = m_document->cursorCell(m_sheet))
            state.cursorCell = cursor;
    }
    return state.cursorCell.value_or(std::make_pair(0, 0));
}

std::shared_ptr<Picture> CalcPictures::insert(const QString& path) {
    return m_session->callOn(*m_document, [&] {
        SheetState& state = m_session->sheetState(m_page);
        auto graphic = readGraphic(path);
        uno::Reference<beans::XPropertySet> graphicProperties(graphic, uno::UNO_QUERY_THROW);
        HmmSize pixels;
        const HmmSize physical = sizeProperty(graphicProperties, "Size100thMM");
        if (physical.width <= 0 || physical.height <= 0)
            pixels = sizeProperty(graphicProperties, "SizePixel");
        const HmmSize natural = naturalSize(physical, pixels);

        uno::Reference<drawing::XShape> shape(m_document->factory->createInstance(kGraphicShape),
                                              uno::UNO_QUERY_THROW);
        uno::Reference<beans::XPropertySet> shapeProperties(shape, uno::UNO_QUERY_THROW);
        shapeProperties->setPropertyValue("Graphic", uno::Any(graphic));
        // Calc keeps a size set before adding; a shape added without one is 1 mm square.
        shape->setSize(awt::Size(natural.width, natural.height));
        state.shapes->add(shape);
        try {
            placeAtInsertionCell(state, shape, shapeProperties);
        } catch (...) {
            // A picture that could not be placed leaves no trace.
            state.shapes->remove(shape);
            throw;
        }
        state.appended.push_back(shape);
        // Calc does not count an inserted shape as a change; without this the user could close
        // the workbook without being asked to save it.
        m_document->modifiable->setModified(true);
        return std::make_shared<CalcPicture>(m_session, m_document, m_page, shape, m_sheet);
    });
}

void CalcPictures::placeAtInsertionCell(SheetState& state,
                                        const uno::Reference<drawing::XShape>& shape,
                                        const uno::Reference<beans::XPropertySet>& properties) {
    // Anchored to the cell as Calc's own Insert > Image does; anchoring moves the shape, so the
    // position comes after it.
    const auto [column, row] = insertionCell(state);
    auto cell = m_sheet->getCellByPosition(column, row);
    uno::Reference<beans::XPropertySet> cellProperties(cell, uno::UNO_QUERY_THROW);
    awt::Point corner;
    cellProperties->getPropertyValue("Position") >>= corner;
    properties->setPropertyValue("Anchor", uno::Any(cell));
    shape->setPosition(corner);
}

SheetState& CalcPictures::refreshed(Check check) {
    SheetState& state = m_session->sheetState(m_page);
    if (check == Check::Everything) {
        state.scanned = 0;
        state.pictures.clear();
        state.lastScanned.clear();
        state.appended.clear();
    }
    const sal_Int32 count = state.page->getCount();
    const auto known = state.scanned + static_cast<sal_Int32>(state.appended.size());
    bool valid = known <= count;
    if (valid && known > 0) {
        // Removing, adding or reordering shapes in Calc changes the shape at this index.
        uno::Reference<drawing::XShape> last(state.page->getByIndex(known - 1), uno::UNO_QUERY);
        const auto& expected = state.appended.empty() ? state.lastScanned : state.appended.back();
        valid = last.get() == expected.get();
    }
    if (valid) {
        for (const auto& shape : state.appended) {
            state.pictures.push_back({state.scanned++, shape});
            state.lastScanned = shape;
        }
    } else {
        state.scanned = 0;
        state.pictures.clear();
        state.lastScanned.clear();
    }
    state.appended.clear();
    for (sal_Int32 i = state.scanned; i < count; ++i) {
        uno::Reference<drawing::XShape> shape(state.page->getByIndex(i), uno::UNO_QUERY);
        if (shape.is() && shape->getShapeType() == kGraphicShape)
            state.pictures.push_back({i, shape});
        state.lastScanned = shape;
    }
    state.scanned = count;
    return state;
}

int CalcPictures::count() {
    return m_session->callOn(
        *m_document, [&] { return static_cast<int>(refreshed(Check::NewShapes).pictures.size()); });
}

std::shared_ptr<Picture> CalcPictures::item(int index) {
    return m_session->callOn(*m_document, [&] {
        uno::Reference<drawing::XShape> shape = knownPicture(index);
        if (!shape.is()) {
            // The index is wrong somewhere: Calc may also have replaced a shape by another.
            SheetState& state = refreshed(Check::Everything);
            const int count = static_cast<int>(state.pictures.size());
            if (index < 1 || index > count)
                throw AutomationError(QStringLiteral("There is no picture number %1; the sheet "
                                                     "has %2 pictures.")
                                          .arg(index)
                                          .arg(count));
            shape = state.pictures[index - 1].shape;
        }
        return std::make_shared<CalcPicture>(m_session, m_document, m_page, shape, m_sheet);
    });
}

uno::Reference<drawing::XShape> CalcPictures::knownPicture(int index) {
    // The picture the index knows by that number, if the draw page still holds it where the
    // index has it: adding or removing a shape before it would have moved it.
    SheetState& state = m_session->sheetState(m_page);
    if (index < 1 || index > static_cast<int>(state.pictures.size()))
        return {};
    const auto& known = state.pictures[index - 1];
    try {
        uno::Reference<drawing::XShape> there(state.page->getByIndex(known.position),
                                              uno::UNO_QUERY);
        if (there.get() == known.shape.get())
            return there;
    } catch (const lang::IndexOutOfBoundsException&) {
        // Shapes were removed; the index is read again.
    }
    return {};
}

} // namespace tamblor::engine::calc
