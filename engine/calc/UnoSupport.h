/*
 * Gathers the UNO interface headers and short namespace aliases used across the Calc client. It
 * also holds inline helpers that convert strings between QString and rtl::OUString and build named
 * property values. Both string types hold UTF-16, so toUno and toQt copy the code units directly,
 * with no re-encoding.
 */
#pragma once

// The UNO types the Calc client uses, and the conversions between Qt and UNO values. Only the
// client's own sources and its tests include this; the public headers stay free of UNO.

#include <QString>
#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/graphic/XGraphicProvider.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <rtl/ustring.hxx>

namespace tamblor::engine::calc {

namespace uno = ::com::sun::star::uno;
namespace awt = ::com::sun::star::awt;
namespace beans = ::com::sun::star::beans;
namespace container = ::com::sun::star::container;
namespace drawing = ::com::sun::star::drawing;
namespace frame = ::com::sun::star::frame;
namespace graphic = ::com::sun::star::graphic;
namespace lang = ::com::sun::star::lang;
namespace sheet = ::com::sun::star::sheet;
namespace table = ::com::sun::star::table;
namespace text = ::com::sun::star::text;
namespace util = ::com::sun::star::util;
namespace view = ::com::sun::star::view;

// QString's UTF-16 units are reinterpreted as sal_Unicode, which has the same 16-bit size. Exactly
// s.size() units are copied, so embedded null characters survive and an empty QString gives an
// empty OUString.
inline rtl::OUString toUno(const QString& s) {
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), s.size());
}

// The reverse copy takes its length from getLength() rather than from a terminator, so embedded
// nulls are kept here too.
inline QString toQt(const rtl::OUString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}

// The name must be plain ASCII, as createFromAscii requires, and the value goes into the Any
// unchanged. Load and store argument lists, such as Hidden, FilterName and Overwrite, are built
// from these.
inline beans::PropertyValue property(const char* name, const uno::Any& value) {
    beans::PropertyValue p;
    p.Name = rtl::OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

// The file URL that soffice reads a local path from.
rtl::OUString fileUrl(const QString& path);

} // namespace tamblor::engine::calc
