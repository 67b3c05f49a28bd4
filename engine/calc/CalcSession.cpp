#include "engine/calc/CalcSession.h"

#include "engine/calc/InstanceRecord.h"
#include "engine/calc/LockFile.h"
#include "engine/calc/ViewData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/sheet/XActivationBroadcaster.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace tamblor::engine::calc {

namespace {

constexpr int kStartRetries = 4;
constexpr auto kStartRetryPause = std::chrono::milliseconds(250);

const QString kGoneText =
    QStringLiteral("The LibreOffice instance has ended; it no longer answers automation calls.");

uno::Reference<uno::XComponentContext> bootstrapLocal() {
    // The local type manager must know the office API, or the first remote call crashes.
    setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" TAMBLOR_LO_PROGRAM_DIR "/fundamentalrc", 0);
    // A write to the pipe of an instance that has just died must fail, not end this program.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return cppu::defaultBootstrap_InitialComponentContext();
    } catch (const uno::Exception& e) {
        throw AutomationError(QStringLiteral("The UNO runtime could not be started: ") +
                              toQt(e.Message));
    } catch (const cppu::BootstrapException& e) {
        throw AutomationError(QStringLiteral("The UNO runtime could not be started: ") +
                              toQt(e.getMessage()));
    }
}

// The end of soffice's output, which says why it could not start.
QString lastLines(const QString& logFile) {
    QFile log(logFile);
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(nothing)");
    const qint64 tail = 400;
    if (log.size() > tail)
        log.seek(log.size() - tail);
    return QString::fromLocal8Bit(log.readAll()).trimmed();
}

rtl::OUString connectUrl(const QString& pipeName) {
    return toUno(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName));
}

// The remote context, or null when nothing answers on the pipe.
uno::Reference<uno::XComponentContext> resolve(const uno::Reference<uno::XComponentContext>& local,
                                               const QString& pipeName) {
    try {
        auto resolver = ::com::sun::star::bridge::UnoUrlResolver::create(local);
        return uno::Reference<uno::XComponentContext>(resolver->resolve(connectUrl(pipeName)),
                                                      uno::UNO_QUERY);
    } catch (const ::com::sun::star::connection::NoConnectException&) {
        return {};
    }
}

} // namespace

CalcSession::CalcSession(Start start) : m_start(std::move(start)) {
    m_pipeName = m_start->launch.pipeName;
}

CalcSession::CalcSession(QString pipeName) : m_pipeName(std::move(pipeName)) {}

std::shared_ptr<CalcSession> CalcSession::attach(const QString& pipeName) {
    std::shared_ptr<CalcSession> session(new CalcSession(pipeName));
    session->m_local = bootstrapLocal();
    try {
        auto remote = resolve(session->m_local, pipeName);
        if (!remote.is())
            throw AutomationError(
                QStringLiteral("No LibreOffice instance answers on the pipe \"%1\".")
                    .arg(pipeName));
        session->connect(remote);
    } catch (const uno::Exception& e) {
        throw AutomationError(toQt(e.Message));
    }
    return session;
}

CalcSession::~CalcSession() {
    if (m_process && !m_visible)
        endHiddenInstance();
    // Everything remote goes first; the local runtime, with the connection, goes last. Left
    // undisposed it would keep megabytes per instance for the rest of the program's life.
    m_selected = {};
    m_sheets.clear();
    m_documents.clear();
    m_graphics.clear();
    m_desktop.clear();
    m_context.clear();
    uno::Reference<lang::XComponent> local(m_local, uno::UNO_QUERY);
    if (local.is()) {
        try {
            local->dispose();
        } catch (const uno::Exception&) {
            // Disposing is best effort when the instance has gone.
        }
    }
}

pid_t CalcSession::processId() const {
    return m_process ? m_process->pid() : -1;
}

void CalcSession::ensureConnected() {
    if (m_lost)
        throw AutomationError(kGoneText, AutomationError::Kind::ApplicationGone);
    if (!m_desktop.is())
        startAndConnect();
}

void CalcSession::connect(const uno::Reference<uno::XComponentContext>& remote) {
    m_context = remote;
    m_desktop = frame::Desktop::create(remote);
}

void CalcSession::startAndConnect() {
    if (!m_start)
        throw AutomationError(kGoneText, AutomationError::Kind::ApplicationGone);
    if (!m_local.is())
        m_local = bootstrapLocal();
    const auto& launch = m_start->launch;
    m_process = std::make_unique<SofficeProcess>(launch);
    m_process->start();
    const auto deadline = std::chrono::steady_clock::now() + m_start->limit;
    int restarts = 0;
    while (!tryConnect()) {
        if (!m_process->running()) {
            // soffice ends at once when the display refuses it, as an X server does for a moment
            // while it resets after its last client left; a few more tries get past that.
            if (++restarts > kStartRetries || std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(kStartRetryPause * restarts);
            m_process->start();
        } else if (std::chrono::steady_clock::now() > deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!m_desktop.is()) {
        const bool ended = !m_process->running();
        m_process->stop(std::chrono::milliseconds(0));
        m_lost = true;
        throw AutomationError((ended ? QStringLiteral("LibreOffice ended while it was starting")
                                     : QStringLiteral("LibreOffice did not start within %1 seconds")
                                           .arg(m_start->limit.count() / 1000.0)) +
                                  QStringLiteral(". Its output, in %1, ends: %2")
                                      .arg(launch.logFile, lastLines(launch.logFile)),
                              AutomationError::Kind::ApplicationGone);
    }
    InstanceRecord(m_start->recordFile).add(m_pipeName);
}

bool CalcSession::tryConnect() {
    try {
        auto remote = resolve(m_local, m_pipeName);
        if (!remote.is())
            return false;
        connect(remote);
        return true;
    } catch (const uno::Exception&) {
        // The pipe may exist before the office behind it is ready.
        return false;
    }
}

void CalcSession::failed(const uno::Exception& e) {
    if (!connectionAlive())
        lost();
    throw AutomationError(toQt(e.Message));
}

void CalcSession::disposed(const lang::DisposedException& e) {
    // A workbook the user closed is disposed too; only a dead connection ends the session.
    if (!connectionAlive())
        lost();
    throw AutomationError(QStringLiteral("The object no longer exists in LibreOffice (a closed "
                                         "workbook or a deleted sheet or picture): ") +
                          toQt(e.Message));
}

bool CalcSession::connectionAlive() {
    if (m_process && !m_process->running())
        return false;
    try {
        m_context->getServiceManager();
        return true;
    } catch (const uno::RuntimeException&) {
        return false;
    }
}

void CalcSession::lost() {
    m_lost = true;
    removeOwnLocks();
    throw AutomationError(kGoneText, AutomationError::Kind::ApplicationGone);
}

void CalcSession::noteOpened(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!m_opened.contains(absolute))
        m_opened << absolute;
    removeStaleLock(absolute);
}

void CalcSession::removeStaleLock(const QString& path) {
    // Only locks of the instances this program starts, which keep their profiles beside this
    // one's under the pipe's name; an instance that ended while nobody watched left its lock.
    if (!m_start)
        return;
    const QString lock = lockFileOf(path);
    const QFileInfo owner(lockOwnerProfile(lock));
    const QFileInfo own(m_start->launch.profileDir);
    if (owner.filePath().isEmpty() || owner.absolutePath() != own.absolutePath() ||
        owner.fileName() == own.fileName())
        return;
    bool answers = true;
    try {
        answers = resolve(m_local, owner.fileName()).is();
    } catch (const uno::Exception&) {
        // Something answers on that pipe: the lock stays.
    }
    if (!answers)
        QFile::remove(lock);
}

void CalcSession::removeOwnLocks() {
    if (!m_start)
        return;
    const QString profile = QFileInfo(m_start->launch.profileDir).absoluteFilePath();
    for (const QString& path : m_opened) {
        const QString lock = lockFileOf(path);
        if (lockOwnerProfile(lock) == profile)
            QFile::remove(lock);
    }
}

void CalcSession::endHiddenInstance() {
    if (!m_lost && m_desktop.is()) {
        try {
            for (const auto& document : m_documents) {
                uno::Reference<util::XCloseable> closeable(document->model, uno::UNO_QUERY);
                if (closeable.is())
                    closeable->close(true);
            }
            m_desktop->terminate();
        } catch (const uno::Exception&) {
            // The process is ended below in any case.
        }
    }
    m_process->stop(std::chrono::seconds(5));
    // An instance that had to be killed leaves its locks behind.
    removeOwnLocks();
    if (m_start) {
        InstanceRecord(m_start->recordFile).remove(m_pipeName);
        QDir(m_start->launch.profileDir).removeRecursively();
    }
}

uno::Reference<graphic::XGraphicProvider> CalcSession::graphics() {
    if (!m_graphics.is())
        m_graphics = graphic::GraphicProvider::create(m_context);
    return m_graphics;
}

QString CalcSession::productName() {
    if (!m_productName.isEmpty())
        return m_productName;
    auto provider = ::com::sun::star::configuration::theDefaultProvider::get(m_context);
    beans::NamedValue path;
    path.Name = "nodepath";
    path.Value <<= rtl::OUString("/org.openoffice.Setup/Product");
    uno::Sequence<uno::Any> args(1);
    args.getArray()[0] <<= path;
    uno::Reference<container::XNameAccess> product(
        provider->createInstanceWithArguments("com.sun.star.configuration.ConfigurationAccess",
                                              args),
        uno::UNO_QUERY_THROW);
    rtl::OUString name;
    product->getByName("ooName") >>= name;
    m_productName = toQt(name);
    return m_productName;
}

CalcDocument::CalcDocument(const uno::Reference<frame::XModel>& m)
    : model(m), spreadsheet(m, uno::UNO_QUERY_THROW), factory(m, uno::UNO_QUERY_THROW),
      modifiable(m, uno::UNO_QUERY_THROW) {
    auto controller = model->getCurrentController();
    view.set(controller, uno::UNO_QUERY_THROW);
    selector.set(controller, uno::UNO_QUERY_THROW);
    uno::Reference<sheet::XActivationBroadcaster> broadcaster(controller, uno::UNO_QUERY);
    if (broadcaster.is()) {
        m_listener = new ActiveSheetListener;
        broadcaster->addActivationEventListener(m_listener.get());
        uno::Reference<lang::XComponent>(model, uno::UNO_QUERY_THROW)
            ->addEventListener(m_listener.get());
    }
}

CalcDocument::~CalcDocument() {
    if (!m_listener.is())
        return;
    try {
        uno::Reference<sheet::XActivationBroadcaster> broadcaster(view, uno::UNO_QUERY);
        if (broadcaster.is())
            broadcaster->removeActivationEventListener(m_listener.get());
        uno::Reference<lang::XComponent> component(model, uno::UNO_QUERY);
        if (component.is() && !m_listener->closed())
            component->removeEventListener(m_listener.get());
    } catch (const uno::Exception&) {
        // The document or the instance is gone, and the listener with it.
    }
}

std::optional<std::pair<sal_Int32, sal_Int32>>
CalcDocument::cursorCell(const uno::Reference<sheet::XSpreadsheet>& sheet) const {
    // Calc's controller hands out its current view data as one string.
    uno::Reference<frame::XController> controller(view, uno::UNO_QUERY);
    uno::Reference<sheet::XCellRangeAddressable> addressable(sheet, uno::UNO_QUERY);
    rtl::OUString data;
    if (!controller.is() || !addressable.is() || !(controller->getViewData() >>= data))
        return std::nullopt;
    return cursorFromViewData(toQt(data), addressable->getRangeAddress().Sheet);
}

bool CalcDocument::closed() const {
    return m_listener.is() && m_listener->closed();
}

void CalcDocument::ensureOpen() const {
    if (closed())
        throw AutomationError(QStringLiteral("The workbook was closed in LibreOffice."));
}

const CalcDocument::ActiveSheet& CalcDocument::activeSheet() {
    // Without a listener every call asks; with one, only after a reported change. The flag is
    // taken before asking, so a change during the question is not lost.
    const bool changed = !m_listener.is() || m_listener->takeChanged();
    if (changed || !m_active.sheet.is()) {
        m_active.sheet = view->getActiveSheet();
        m_active.page = drawPageOf(m_active.sheet);
    }
    return m_active;
}

std::shared_ptr<CalcDocument> CalcSession::adopt(const uno::Reference<frame::XModel>& model) {
    m_documents.push_back(std::make_shared<CalcDocument>(model));
    m_selected = {};
    return m_documents.back();
}

std::shared_ptr<CalcDocument> CalcSession::activeDocument() {
    // A workbook the user closed passes the part on to the one made or opened before it.
    std::erase_if(m_documents, [](const auto& document) { return document->closed(); });
    if (!m_documents.empty())
        return m_documents.back();
    // An attached instance: the document the user last worked in.
    uno::Reference<frame::XModel> current(m_desktop->getCurrentComponent(), uno::UNO_QUERY);
    uno::Reference<sheet::XSpreadsheetDocument> calcDocument(current, uno::UNO_QUERY);
    if (!calcDocument.is())
        throw AutomationError(QStringLiteral("There is no active workbook."));
    return adopt(current);
}

void CalcSession::makeActive(const CalcDocument& document) {
    const auto it = std::find_if(m_documents.begin(), m_documents.end(),
                                 [&](const auto& d) { return d.get() == &document; });
    if (it == m_documents.end() || std::next(it) == m_documents.end())
        return;
    std::rotate(it, std::next(it), m_documents.end());
    // The selection belonged to the workbook that was active.
    m_selected = {};
}

uno::Reference<container::XIndexAccess>
drawPageOf(const uno::Reference<sheet::XSpreadsheet>& sheet) {
    uno::Reference<drawing::XDrawPageSupplier> supplier(sheet, uno::UNO_QUERY_THROW);
    return uno::Reference<container::XIndexAccess>(supplier->getDrawPage(), uno::UNO_QUERY_THROW);
}

SheetState& CalcSession::sheetState(const uno::Reference<container::XIndexAccess>& page) {
    for (auto& state : m_sheets) {
        if (state->page.get() == page.get())
            return *state;
    }
    auto state = std::make_unique<SheetState>();
    state->page = page;
    state->shapes.set(page, uno::UNO_QUERY_THROW);
    m_sheets.push_back(std::move(state));
    return *m_sheets.back();
}

void CalcSession::forgetSheet(const uno::Reference<sheet::XSpreadsheet>& sheet) {
    const auto page = drawPageOf(sheet);
    std::erase_if(m_sheets, [&](const auto& state) { return state->page.get() == page.get(); });
}

} // namespace tamblor::engine::calc
