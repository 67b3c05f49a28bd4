/*
 * Runs instances of the built-in spreadsheet model inside this process and hands out member-call
 * clients whose channel calls the instance's MemberCallServer directly. The Registry holds every
 * instance weakly, so an instance lives only as long as some client holds its channel. Once its
 * change listener has seen it visible, the registry also keeps it alive. attach(), runningCount()
 * and newestModel() prune expired entries first, so they see only running instances.
 */
#include "engine/inprocess/InProcessApplicationProvider.h"

#include "engine/AutomationError.h"
#include "engine/dispatch/MemberCallClient.h"
#include "sheets/automation/MemberCallServer.h"
#include "sheets/model/ModelError.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/protocol/ApplicationName.h"
#include "sheets/protocol/Fault.h"

#include <vector>

namespace tamblor::engine::inprocess {

namespace {

// One running instance: the application model and its object model.
struct Instance {
    // The dispatcher is given the application, so application must be built first; the order of
    // the members below ensures that.
    Instance(sheets::WorkbookStorage& storage, std::shared_ptr<sheets::ImageStore> images)
        : application(storage, std::move(images)), dispatcher(application) {}
    sheets::SheetsApplication application;
    sheets::automation::MemberCallServer dispatcher;
};

// Member calls straight into the instance's object model.
class DirectChannel final : public dispatch::Channel {
public:
    explicit DirectChannel(std::shared_ptr<Instance> instance) : m_instance(std::move(instance)) {}
    dispatch::Value call(dispatch::ObjectHandle target, dispatch::Member member,
                         dispatch::CallKind kind,
                         std::initializer_list<dispatch::Value> arguments) override {
        // Any exception other than a Fault passes through unchanged.
        try {
            return m_instance->dispatcher.invoke(target, sheets::protocol::memberName(member), kind,
                                                 QList<dispatch::Value>(arguments));
        } catch (const sheets::protocol::Fault& fault) {
            // Refused, as over the socket, whose answer carries the text alone.
            throw AutomationError(fault.description());
        }
    }

private:
    std::shared_ptr<Instance> m_instance;
};

} // namespace

// Every instance created, weakly; visible ones are also kept alive here.
struct InProcessApplicationProvider::Registry {
    std::vector<std::weak_ptr<Instance>> created;
    std::vector<std::shared_ptr<Instance>> visible;

    // Drops entries whose instance is gone; an instance listed in visible never expires while the
    // registry lives.
    void prune() {
        std::erase_if(created, [](const std::weak_ptr<Instance>& w) { return w.expired(); });
    }
};

InProcessApplicationProvider::InProcessApplicationProvider(sheets::WorkbookStorage& storage)
    : m_storage(storage), m_registry(std::make_shared<Registry>()) {}

InProcessApplicationProvider::~InProcessApplicationProvider() = default;

std::shared_ptr<SpreadsheetApplication> InProcessApplicationProvider::create() {
    std::shared_ptr<Instance> instance;
    try {
        // A model error at start-up is rethrown with its description and kind, before anything is
        // registered.
        instance = std::make_shared<Instance>(m_storage, std::make_shared<sheets::ImageStore>());
    } catch (const sheets::ModelError& error) {
        throw AutomationError(error.description(), error.kind());
    }
    // Once visible, the instance belongs to its user and outlives the caller's reference.
    std::weak_ptr<Registry> registry = m_registry;
    // The listener captures a raw pointer and a weak pointer rather than a shared one, because a
    // shared pointer stored in the instance's own model would keep the instance alive forever; raw
    // is used only after self.lock() succeeds.
    Instance* raw = instance.get();
    std::weak_ptr<Instance> self = instance;
    raw->application.setChangeListener([registry, self, raw] {
        const auto r = registry.lock();
        const auto held = self.lock();
        // Does nothing once the provider or the instance is gone, or while the instance is hidden.
        if (!r || !held || !raw->application.isVisible())
            return;
        // Added only once, and hiding the instance later does not remove it.
        if (std::find(r->visible.begin(), r->visible.end(), held) == r->visible.end())
            r->visible.push_back(held);
    });
    m_registry->prune();
    m_registry->created.push_back(instance);
    return dispatch::makeMemberCallClient(std::make_shared<DirectChannel>(instance));
}

std::shared_ptr<SpreadsheetApplication> InProcessApplicationProvider::attach() {
    m_registry->prune();
    // created keeps the order of creation, so the first live entry is the earliest instance.
    for (const auto& weak : m_registry->created)
        if (const auto instance = weak.lock())
            return dispatch::makeMemberCallClient(std::make_shared<DirectChannel>(instance));
    throw AutomationError(QStringLiteral("No instance of the spreadsheet application is running."));
}

QString InProcessApplicationProvider::applicationName() const {
    return QString::fromLatin1(sheets::protocol::kApplicationName);
}

int InProcessApplicationProvider::runningCount() const {
    m_registry->prune();
    return int(m_registry->created.size());
}

std::shared_ptr<sheets::SheetsApplication> InProcessApplicationProvider::newestModel() const {
    m_registry->prune();
    if (m_registry->created.empty())
        return nullptr;
    // The aliasing constructor shares ownership of the whole instance while pointing at its model,
    // so the dispatcher stays alive as long as the returned pointer.
    const auto instance = m_registry->created.back().lock();
    return instance ? std::shared_ptr<sheets::SheetsApplication>(instance, &instance->application)
                    : nullptr;
}

} // namespace tamblor::engine::inprocess
