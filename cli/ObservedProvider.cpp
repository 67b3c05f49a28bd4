/*
 * Wraps a provider so the applications it creates behave the same but report to a shared
 * RunRecord. create records the instance or the failure to create it. The workbook-collection
 * wrapper records a failed add or open and fires the ready hook, and the picture-collection
 * wrapper records each refused picture. One Observer per created application carries the record,
 * the hooks and the application pointer to every wrapper. ObservedHooks wraps each Workbooks and
 * Pictures object as it is handed out.
 */
#include "cli/ObservedProvider.h"

#include "engine/AutomationError.h"
#include "engine/ForwardingApplication.h"

namespace tamblor::cli {

using namespace engine;

namespace {

// What every wrapper shares: the record and the hook, and the application they belong to.
struct Observer {
    RunRecord& record;
    ObservedProvider::Hooks hooks;
    // Set once the application wrapper exists; until then the ready hook is skipped.
    SpreadsheetApplication* application = nullptr;
};

class ObservedPictures final : public ForwardingPictures {
public:
    ObservedPictures(std::shared_ptr<Pictures> inner, std::shared_ptr<Observer> observer)
        : ForwardingPictures(std::move(inner)), m_observer(std::move(observer)) {}
    std::shared_ptr<Picture> insert(const QString& path) override {
        try {
            return m_inner->insert(path);
        } catch (const AutomationError& error) {
            // The refusal is recorded under the path the run asked for, then rethrown so the run
            // still sees the failure.
            m_observer->record.refused.append({path, error.description()});
            throw;
        }
    }

private:
    std::shared_ptr<Observer> m_observer;
};

class ObservedWorkbooks final : public ForwardingWorkbooks {
public:
    ObservedWorkbooks(std::shared_ptr<Workbooks> inner, std::shared_ptr<ForwardingHooks> hooks,
                      std::shared_ptr<Observer> observer)
        : ForwardingWorkbooks(std::move(inner), std::move(hooks)), m_observer(std::move(observer)) {
    }
    std::shared_ptr<Workbook> add() override {
        // ready runs inside noted, so an exception from the hook is recorded as the workbook's
        // failure, just like a failed add.
        return noted([&] { return ready(ForwardingWorkbooks::add()); });
    }
    std::shared_ptr<Workbook> open(const QString& path) override {
        return noted([&] { return ready(ForwardingWorkbooks::open(path)); });
    }

private:
    template <typename Step> std::shared_ptr<Workbook> noted(const Step& step) {
        try {
            return step();
        } catch (const AutomationError& error) {
            // failed fires for each failed add or open, and nothing here clears workbookFailure
            // after a later success.
            m_observer->record.workbookFailure = error.description();
            if (m_observer->hooks.failed)
                m_observer->hooks.failed();
            throw;
        }
    }

    std::shared_ptr<Workbook> ready(std::shared_ptr<Workbook> workbook) {
        if (m_observer->hooks.ready && m_observer->application)
            m_observer->hooks.ready(*m_observer->application);
        return workbook;
    }

    std::shared_ptr<Observer> m_observer;
};

class ObservedHooks final : public ForwardingHooks {
public:
    explicit ObservedHooks(std::shared_ptr<Observer> observer) : m_observer(std::move(observer)) {}
    std::shared_ptr<Workbooks> workbooks(std::shared_ptr<Workbooks> inner) override {
        // shared_from_this passes these same hooks on to the workbook wrapper, which needs this
        // object to be owned by a shared_ptr, as create does. A null collection stays null.
        return inner ? std::make_shared<ObservedWorkbooks>(std::move(inner), shared_from_this(),
                                                           m_observer)
                     : nullptr;
    }
    std::shared_ptr<Pictures> pictures(std::shared_ptr<Pictures> inner) override {
        return inner ? std::make_shared<ObservedPictures>(std::move(inner), m_observer) : nullptr;
    }

private:
    std::shared_ptr<Observer> m_observer;
};

// A refused picture must fail at its own insert, where the record notes it: deferred calls
// would report it from a later call, so they are not passed on.
class ObservedApplication final : public ForwardingApplication {
public:
    using ForwardingApplication::ForwardingApplication;
    void deferCalls() override {}
    void settle() override {}
};

} // namespace

ObservedProvider::ObservedProvider(ApplicationProvider& inner, RunRecord& record, Hooks hooks)
    : m_inner(inner), m_record(record), m_hooks(std::move(hooks)) {}

std::shared_ptr<SpreadsheetApplication> ObservedProvider::create() {
    // Each create gets its own Observer, sharing the record and a copy of the hooks.
    auto observer = std::make_shared<Observer>(Observer{m_record, m_hooks});
    std::shared_ptr<SpreadsheetApplication> created;
    try {
        created = m_inner.create();
    } catch (const AutomationError& error) {
        // A failed create is recorded and failed fires before the rethrow; the record then holds
        // no application.
        m_record.applicationFailure = error.description();
        if (m_hooks.failed)
            m_hooks.failed();
        throw;
    }
    auto application = std::make_shared<ObservedApplication>(
        std::move(created), std::make_shared<ObservedHooks>(observer));
    // The record's shared pointer keeps the wrapper alive after the run, so save can still reach
    // its workbook.
    observer->application = application.get();
    m_record.application = application;
    return application;
}

// attach passes through unwrapped, so an attached instance is neither observed nor recorded.
std::shared_ptr<SpreadsheetApplication> ObservedProvider::attach() {
    return m_inner.attach();
}

QString ObservedProvider::applicationName() const {
    return m_inner.applicationName();
}

} // namespace tamblor::cli
