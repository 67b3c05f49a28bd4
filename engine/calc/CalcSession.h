#pragma once

#include "engine/AutomationError.h"
#include "engine/calc/ActiveSheetListener.h"
#include "engine/calc/SofficeProcess.h"
#include "engine/calc/UnoSupport.h"

#include <com/sun/star/lang/DisposedException.hpp>

#include <QStringList>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <rtl/ref.hxx>
#include <vector>

namespace tamblor::engine::calc {

// One document as the interface works on it, with the interfaces of it that every call needs.
struct CalcDocument {
    explicit CalcDocument(const uno::Reference<frame::XModel>& model);
    ~CalcDocument();
    CalcDocument(const CalcDocument&) = delete;
    CalcDocument& operator=(const CalcDocument&) = delete;

    struct ActiveSheet {
        uno::Reference<sheet::XSpreadsheet> sheet;
        uno::Reference<container::XIndexAccess> page;
    };
    // The active sheet and its draw page, asked of Calc again only after it reported a change.
    const ActiveSheet& activeSheet();
    // The cell cursor of the sheet in this document's view (column, row), as Calc keeps it in
    // the view's data: the active cell a loaded workbook stored, or where the user put it. The
    // selection would give the start of a selected range instead, and nothing for several.
    std::optional<std::pair<sal_Int32, sal_Int32>>
    cursorCell(const uno::Reference<sheet::XSpreadsheet>& sheet) const;
    // Throws AutomationError once the workbook was closed in Calc; Calc itself would go on
    // taking pictures into the closed workbook's sheets without a word.
    void ensureOpen() const;
    bool closed() const;

    uno::Reference<frame::XModel> model;
    uno::Reference<sheet::XSpreadsheetDocument> spreadsheet;
    uno::Reference<lang::XMultiServiceFactory> factory;
    uno::Reference<util::XModifiable> modifiable;
    uno::Reference<sheet::XSpreadsheetView> view;
    uno::Reference<view::XSelectionSupplier> selector;

private:
    rtl::Reference<ActiveSheetListener> m_listener;
    ActiveSheet m_active;
};

// The draw page of a sheet; Calc keeps one page object per sheet, so it identifies the sheet.
uno::Reference<container::XIndexAccess>
drawPageOf(const uno::Reference<sheet::XSpreadsheet>& sheet);

// What the session keeps about one sheet, found by its draw page (Calc hands out a new sheet
// object at every call, but keeps one draw page object per sheet): the pictures on it in draw-page
// order (so that counting after each insertion reads only the shapes added since), and the cell its
// cursor was on before a picture was selected there.
struct SheetState {
    uno::Reference<drawing::XShapes> shapes;
    uno::Reference<container::XIndexAccess> page;
    sal_Int32 scanned = 0;
    uno::Reference<drawing::XShape> lastScanned;
    struct IndexedPicture {
        sal_Int32 position;
        uno::Reference<drawing::XShape> shape;
    };
    std::vector<IndexedPicture> pictures;
    // Pictures inserted through the interface since the last scan, in the order added.
    std::vector<uno::Reference<drawing::XShape>> appended;

    std::optional<std::pair<sal_Int32, sal_Int32>> cursorCell;

    // What Calc keeps no property for. Pictures are locked to their aspect ratio, as inserted
    // ones are, until unlocked through the interface. Calc mirrors pictures only left to right;
    // one flipped top to bottom is mirrored and turned by half, and listed here so that the
    // interface reads back the flip it made.
    using ShapeList = std::vector<uno::Reference<drawing::XShape>>;
    ShapeList unlocked;
    ShapeList flippedVertically;
    static bool holds(const ShapeList& list, const uno::Reference<drawing::XShape>& shape) {
        return std::find(list.begin(), list.end(), shape) != list.end();
    }
    static void mark(ShapeList& list, const uno::Reference<drawing::XShape>& shape, bool on) {
        std::erase(list, shape);
        if (on)
            list.push_back(shape);
    }
};

struct SelectedPicture {
    uno::Reference<drawing::XShape> shape;
    std::shared_ptr<CalcDocument> document;
};

// One Calc instance as the objects of the interface share it: the process (when this program
// started it), the connection, the documents the interface works on, and the state that Calc
// does not keep for the interface (active workbook, selected picture, alerts).
class CalcSession {
public:
    struct Start {
        SofficeLaunch launch;
        QString recordFile;
        std::chrono::milliseconds limit{std::chrono::seconds(60)};
    };
    // An instance that this program starts at the first member call.
    explicit CalcSession(Start start);
    // An instance that is already running; throws AutomationError when none answers on the pipe.
    static std::shared_ptr<CalcSession> attach(const QString& pipeName);
    // An owned instance that was never made visible ends with its last reference.
    ~CalcSession();
    CalcSession(const CalcSession&) = delete;
    CalcSession& operator=(const CalcSession&) = delete;

    // Runs one member call against the instance, starting it first when needed. Every UNO
    // failure leaves as AutomationError; once the instance is gone, every call fails at once.
    template <class F> auto call(F&& f) -> decltype(f()) {
        ensureConnected();
        try {
            return f();
        } catch (const lang::DisposedException& e) {
            disposed(e);
        } catch (const uno::Exception& e) {
            failed(e);
        }
    }

    // The same for a call on one document.
    template <class F> auto callOn(const CalcDocument& document, F&& f) -> decltype(f()) {
        return call([&] {
            document.ensureOpen();
            return f();
        });
    }

    const uno::Reference<uno::XComponentContext>& context() const { return m_context; }
    const uno::Reference<frame::XDesktop2>& desktop() const { return m_desktop; }
    uno::Reference<graphic::XGraphicProvider> graphics();
    QString productName();
    QString pipeName() const { return m_pipeName; }
    // The launcher process of an owned, started instance, else -1.
    pid_t processId() const;

    // The documents this session made or opened; the last one adopted is the active one.
    std::shared_ptr<CalcDocument> adopt(const uno::Reference<frame::XModel>& model);
    std::shared_ptr<CalcDocument> activeDocument();
    // Makes one of the session's documents the active one.
    void makeActive(const CalcDocument& document);
    const std::vector<std::shared_ptr<CalcDocument>>& documents() const { return m_documents; }

    bool visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    bool displayAlerts() const { return m_displayAlerts; }
    void setDisplayAlerts(bool on) { m_displayAlerts = on; }

    // The picture that the interface selected last; empty once the selection moved elsewhere.
    void setSelectedPicture(SelectedPicture picture) { m_selected = std::move(picture); }
    const SelectedPicture& selectedPicture() const { return m_selected; }

    // A workbook file this session's instance is about to open; when the instance ends, the
    // lock file it left beside the workbook is removed. A lock left there by another instance of
    // this program that no longer answers is removed at once, or LibreOffice would refuse it.
    void noteOpened(const QString& path);

    SheetState& sheetState(const uno::Reference<container::XIndexAccess>& page);
    void forgetSheet(const uno::Reference<sheet::XSpreadsheet>& sheet);

private:
    explicit CalcSession(QString pipeName);
    void ensureConnected();
    void startAndConnect();
    bool tryConnect();
    void connect(const uno::Reference<uno::XComponentContext>& remote);
    void endHiddenInstance();
    [[noreturn]] void failed(const uno::Exception& e);
    [[noreturn]] void disposed(const lang::DisposedException& e);
    [[noreturn]] void lost();
    bool connectionAlive();
    void removeOwnLocks();
    void removeStaleLock(const QString& path);

    std::optional<Start> m_start;
    std::unique_ptr<SofficeProcess> m_process;
    QString m_pipeName;
    bool m_lost = false;
    uno::Reference<uno::XComponentContext> m_local;
    uno::Reference<uno::XComponentContext> m_context;
    uno::Reference<frame::XDesktop2> m_desktop;
    uno::Reference<graphic::XGraphicProvider> m_graphics;
    QString m_productName;
    std::vector<std::shared_ptr<CalcDocument>> m_documents;
    bool m_visible = false;
    bool m_displayAlerts = true;
    SelectedPicture m_selected;
    std::vector<std::unique_ptr<SheetState>> m_sheets;
    QStringList m_opened;
};

} // namespace tamblor::engine::calc
