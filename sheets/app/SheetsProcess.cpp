/*
 * Wires one instance together. Model changes reach modelChanged, which creates the window on first
 * visibility, keeps it shown or hidden to match the model, and tells the lifetime. The server's
 * connection count and a start timer feed the same lifetime, whose end emits finished. The
 * dispatcher's extension hook answers Quit and, with test hooks on, the Test members.
 */
#include "sheets/app/SheetsProcess.h"

#include "sheets/protocol/Fault.h"
#include "sheets/window/QtSheetsDialogs.h"
#include "sheets/window/ScriptedSheetsDialogs.h"
#include "sheets/window/WorkbookWindow.h"

#include <QAction>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace tamblor::sheets::app {

namespace automation = sheets::automation;

// Members are built in declaration order: m_storage exists before m_application takes it, the
// dispatcher wraps the application, and the server wraps the dispatcher.
SheetsProcess::SheetsProcess(Options options, QObject* parent)
    : QObject(parent), m_options(options), m_application(m_storage, std::make_shared<ImageStore>()),
      m_dispatcher(m_application), m_server(m_dispatcher),
      m_registration(automation::RuntimeFolder()), m_lifetime([this] { emit finished(); }) {
    if (m_options.testHooks) {
        auto scripted = std::make_unique<window::ScriptedSheetsDialogs>();
        // A non-owning pointer that testMember uses to queue answers; it stays null without test
        // hooks.
        m_scripted = scripted.get();
        m_dialogs = std::move(scripted);
    } else {
        m_dialogs = std::make_unique<window::QtSheetsDialogs>();
    }
    m_dispatcher.setExtension(
        [this](protocol::Member member, automation::CallKind kind,
               const QList<automation::Value>& arguments,
               automation::Value& result) { return extension(member, kind, arguments, result); });
    // Every model change goes through modelChanged, which is what shows, hides and refreshes the
    // window.
    m_application.setChangeListener([this] { modelChanged(); });
    m_application.setActivationListener([this] {
        if (m_window && m_window->isVisible())
            m_window->bringToFront();
    });
    connect(&m_server, &automation::AutomationServer::connectionCountChanged, this,
            [this](int count) { m_lifetime.connectionsChanged(count); });
    if (m_options.automationFd >= 0)
        m_server.listen(automation::FileDescriptor(m_options.automationFd));
    try {
        // Only a valid returned descriptor gets a listener; otherwise only the inherited socket,
        // if there is one, is served.
        automation::FileDescriptor registered = m_registration.claim();
        if (registered.valid())
            m_server.listen(std::move(registered));
    } catch (const automation::Fault&) {
        // Without the well-known name the instance still serves whoever started it.
    }
    // If no first connection comes within startWaitMs, an invisible instance ends through its
    // lifetime.
    QTimer::singleShot(m_options.startWaitMs, this, [this] { m_lifetime.startTimeElapsed(); });
}

SheetsProcess::~SheetsProcess() {
    // These are cleared first because the model is destroyed after the window and the dialogs, so
    // it must not call back into members already gone.
    m_application.setChangeListener({});
    m_application.setActivationListener({});
}

void SheetsProcess::modelChanged() {
    const bool visible = m_application.isVisible();
    // The window is made the first time the model turns visible and is kept from then on, only
    // hidden afterwards.
    if (visible && !m_window) {
        m_window = std::make_unique<window::WorkbookWindow>(m_application, *m_dialogs);
        if (auto* qtDialogs = dynamic_cast<window::QtSheetsDialogs*>(m_dialogs.get()))
            qtDialogs->setParent(m_window.get());
        connect(m_window.get(), &window::WorkbookWindow::closed, this,
                [this] { m_lifetime.windowClosed(); });
    }
    if (m_window) {
        if (m_window->isVisible() != visible)
            m_window->setVisible(visible);
        // Every change schedules a refresh, even while the window is hidden.
        m_window->scheduleRefresh();
    }
    m_lifetime.visibilityChanged(visible);
}

bool SheetsProcess::extension(protocol::Member member, automation::CallKind kind,
                              const QList<automation::Value>& arguments,
                              automation::Value& result) {
    // Returning false means this hook does not answer the call.
    if (kind != automation::CallKind::Get)
        return false;
    if (member == protocol::Member::Quit) {
        // Ends the instance without asking anything; the answer still reaches the caller.
        m_application.setChangeListener({});
        QTimer::singleShot(0, this, [this] { emit finished(); });
        return true;
    }
    // Test members are answered only with test hooks on, which is also the only case where
    // m_scripted is non-null.
    return m_options.testHooks && testMember(member, arguments, result);
}

// Members that let tests answer the window's dialogs and look at the window.
bool SheetsProcess::testMember(protocol::Member member, const QList<automation::Value>& arguments,
                               automation::Value& result) {
    const auto text = [&](int i) {
        // A missing argument, or one that is not text, raises a type mismatch fault instead of
        // reading past the list.
        const auto* s = i < arguments.size() ? std::get_if<QString>(&arguments[i]) : nullptr;
        if (!s)
            throw automation::Fault(QStringLiteral("Type mismatch: a text was expected."));
        return *s;
    };
    if (member == protocol::Member::TestQueueFileName) {
        m_scripted->queueFileName(text(0));
    } else if (member == protocol::Member::TestQueueReplace) {
        m_scripted->queueReplace(text(0) == QLatin1String("yes"));
    } else if (member == protocol::Member::TestQueueSaveChanges) {
        const QString answer = text(0);
        // "save" and "discard" map to their answers; any other text, empty included, queues
        // Cancel.
        m_scripted->queueSaveChanges(
            answer == QLatin1String("save")      ? window::SaveChangesAnswer::Save
            : answer == QLatin1String("discard") ? window::SaveChangesAnswer::Discard
                                                 : window::SaveChangesAnswer::Cancel);
    } else if (member == protocol::Member::TestDialogLog) {
        result = m_scripted->log().join(QLatin1Char('\n'));
    } else if (member == protocol::Member::TestWindowState) {
        result = windowState();
    } else if (member == protocol::Member::TestGrabWindow) {
        // What the display shows of the window, as a PNG file.
        if (!m_window)
            throw automation::Fault(QStringLiteral("The window is not shown."));
        m_window->refresh();
        QScreen* screen = m_window->screen();
        if (!screen || !screen->grabWindow(m_window->winId()).save(text(0), "PNG"))
            throw automation::Fault(QStringLiteral("The window could not be grabbed."));
    } else if (member == protocol::Member::TestTrigger) {
        if (!m_window)
            throw automation::Fault(QStringLiteral("The window is not shown."));
        const QString action = text(0);
        // "save" and "saveas" pick those actions; any other name triggers the close action.
        QAction& a = action == QLatin1String("save")     ? m_window->saveAction()
                     : action == QLatin1String("saveas") ? m_window->saveAsAction()
                                                         : m_window->closeAction();
        a.trigger();
    } else {
        return false;
    }
    return true;
}

// "title", then the tab names separated by "|", then the current tab's index, one per line;
// empty while there is no window.
QString SheetsProcess::windowState() const {
    if (!m_window)
        return QString();
    m_window->refresh();
    // A fourth line says "shown" or "hidden"; for example "Book1\nSheet1|Sheet2\n0\nshown".
    return m_window->windowTitle() + QLatin1Char('\n') +
           m_window->tabNames().join(QLatin1Char('|')) + QLatin1Char('\n') +
           QString::number(m_window->currentTab()) + QLatin1Char('\n') +
           (m_window->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
}

} // namespace tamblor::sheets::app
