#pragma once

#include "sheets/app/InstanceLifetime.h"
#include "sheets/automation/AutomationServer.h"
#include "sheets/automation/MemberCallServer.h"
#include "sheets/automation/Registration.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"

#include <QObject>
#include <memory>

namespace tamblor::sheets::window {
class SheetsDialogs;
class ScriptedSheetsDialogs;
class WorkbookWindow;
} // namespace tamblor::sheets::window

namespace tamblor::sheets::app {

// One running instance of the built-in application: its model, its automation endpoint, its
// registration under the well-known name, its window once it is visible, and its lifetime.
class SheetsProcess : public QObject {
    Q_OBJECT
public:
    struct Options {
        // The listening socket handed over by the caller that started the instance, or -1.
        int automationFd = -1;
        // Scripted dialogs and members for tests ("Test..."): the window's dialogs then never
        // block and tests drive them over automation.
        bool testHooks = false;
        // How long an instance waits for its first connection.
        int startWaitMs = 30'000;
    };

    explicit SheetsProcess(Options options, QObject* parent = nullptr);
    ~SheetsProcess() override;

signals:
    void finished();

private:
    void modelChanged();
    bool extension(protocol::Member member, automation::CallKind kind,
                   const QList<automation::Value>& arguments, automation::Value& result);
    bool testMember(protocol::Member member, const QList<automation::Value>& arguments,
                    automation::Value& result);
    QString windowState() const;

    Options m_options;
    XlsxStorage m_storage;
    SheetsApplication m_application;
    automation::MemberCallServer m_dispatcher;
    automation::AutomationServer m_server;
    automation::Registration m_registration;
    std::unique_ptr<window::SheetsDialogs> m_dialogs;
    window::ScriptedSheetsDialogs* m_scripted = nullptr;
    std::unique_ptr<window::WorkbookWindow> m_window;
    InstanceLifetime m_lifetime;
};

} // namespace tamblor::sheets::app
