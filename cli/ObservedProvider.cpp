#include "cli/ObservedProvider.h"

#include "engine/AutomationError.h"

namespace tamblor::cli {

using namespace engine;

namespace {

// What every wrapper shares: the record and the hook, and the application they belong to.
struct Observer {
    RunRecord& record;
    ObservedProvider::Hooks hooks;
    SpreadsheetApplication* application = nullptr;
};

class ObservedPictures final : public Pictures {
public:
    ObservedPictures(std::shared_ptr<Pictures> inner, std::shared_ptr<Observer> observer)
        : m_inner(std::move(inner)), m_observer(std::move(observer)) {}
    std::shared_ptr<Picture> insert(const QString& path) override {
        try {
            return m_inner->insert(path);
        } catch (const AutomationError& error) {
            m_observer->record.refused.append({path, error.description()});
            throw;
        }
    }
    int count() override { return m_inner->count(); }
    std::shared_ptr<Picture> item(int index) override { return m_inner->item(index); }

private:
    std::shared_ptr<Pictures> m_inner;
    std::shared_ptr<Observer> m_observer;
};

class ObservedSheet final : public Sheet {
public:
    ObservedSheet(std::shared_ptr<Sheet> inner, std::shared_ptr<Observer> observer)
        : m_inner(std::move(inner)), m_observer(std::move(observer)) {}
    QString name() override { return m_inner->name(); }
    void setName(const QString& name) override { m_inner->setName(name); }
    std::shared_ptr<Pictures> pictures() override {
        return std::make_shared<ObservedPictures>(m_inner->pictures(), m_observer);
    }
    void remove() override { m_inner->remove(); }
    std::shared_ptr<UsedRange> usedRange() override { return m_inner->usedRange(); }
    std::shared_ptr<Range> range(const QString& reference) override {
        return m_inner->range(reference);
    }
    std::shared_ptr<Range> cells(int row, int column) override {
        return m_inner->cells(row, column);
    }
    std::shared_ptr<Hyperlinks> hyperlinks() override { return m_inner->hyperlinks(); }

private:
    std::shared_ptr<Sheet> m_inner;
    std::shared_ptr<Observer> m_observer;
};

class ObservedWorkbook final : public Workbook {
public:
    ObservedWorkbook(std::shared_ptr<Workbook> inner, std::shared_ptr<Observer> observer)
        : m_inner(std::move(inner)), m_observer(std::move(observer)) {}
    std::shared_ptr<Sheet> activeSheet() override {
        return std::make_shared<ObservedSheet>(m_inner->activeSheet(), m_observer);
    }
    std::shared_ptr<Sheets> sheets() override { return m_inner->sheets(); }
    void saveAs(const QString& path) override { m_inner->saveAs(path); }
    void activate() override { m_inner->activate(); }

private:
    std::shared_ptr<Workbook> m_inner;
    std::shared_ptr<Observer> m_observer;
};

class ObservedWorkbooks final : public Workbooks {
public:
    ObservedWorkbooks(std::shared_ptr<Workbooks> inner, std::shared_ptr<Observer> observer)
        : m_inner(std::move(inner)), m_observer(std::move(observer)) {}
    std::shared_ptr<Workbook> add() override {
        return noted([&] { return ready(m_inner->add()); });
    }
    std::shared_ptr<Workbook> open(const QString& path) override {
        return noted([&] { return ready(m_inner->open(path)); });
    }

private:
    template <typename Step> std::shared_ptr<Workbook> noted(const Step& step) {
        try {
            return step();
        } catch (const AutomationError& error) {
            m_observer->record.workbookFailure = error.description();
            if (m_observer->hooks.failed)
                m_observer->hooks.failed();
            throw;
        }
    }

    std::shared_ptr<Workbook> ready(std::shared_ptr<Workbook> workbook) {
        if (m_observer->hooks.ready && m_observer->application)
            m_observer->hooks.ready(*m_observer->application);
        return std::make_shared<ObservedWorkbook>(std::move(workbook), m_observer);
    }

    std::shared_ptr<Workbooks> m_inner;
    std::shared_ptr<Observer> m_observer;
};

class ObservedApplication final : public SpreadsheetApplication {
public:
    ObservedApplication(std::shared_ptr<SpreadsheetApplication> inner,
                        std::shared_ptr<Observer> observer)
        : m_inner(std::move(inner)), m_observer(std::move(observer)) {}
    QString name() override { return m_inner->name(); }
    void setDisplayAlerts(bool on) override { m_inner->setDisplayAlerts(on); }
    void setVisible(bool on) override { m_inner->setVisible(on); }
    std::shared_ptr<Workbooks> workbooks() override {
        return std::make_shared<ObservedWorkbooks>(m_inner->workbooks(), m_observer);
    }
    std::shared_ptr<Workbook> activeWorkbook() override {
        const auto book = m_inner->activeWorkbook();
        return book ? std::make_shared<ObservedWorkbook>(book, m_observer) : nullptr;
    }
    std::shared_ptr<Sheet> activeSheet() override {
        return std::make_shared<ObservedSheet>(m_inner->activeSheet(), m_observer);
    }
    std::shared_ptr<Sheets> sheets() override { return m_inner->sheets(); }
    std::shared_ptr<Selection> selection() override { return m_inner->selection(); }

private:
    std::shared_ptr<SpreadsheetApplication> m_inner;
    std::shared_ptr<Observer> m_observer;
};

} // namespace

ObservedProvider::ObservedProvider(ApplicationProvider& inner, RunRecord& record, Hooks hooks)
    : m_inner(inner), m_record(record), m_hooks(std::move(hooks)) {}

std::shared_ptr<SpreadsheetApplication> ObservedProvider::create() {
    auto observer = std::make_shared<Observer>(Observer{m_record, m_hooks});
    std::shared_ptr<SpreadsheetApplication> created;
    try {
        created = m_inner.create();
    } catch (const AutomationError& error) {
        m_record.applicationFailure = error.description();
        if (m_hooks.failed)
            m_hooks.failed();
        throw;
    }
    auto application = std::make_shared<ObservedApplication>(std::move(created), observer);
    observer->application = application.get();
    m_record.application = application;
    return application;
}

std::shared_ptr<SpreadsheetApplication> ObservedProvider::attach() {
    return m_inner.attach();
}

QString ObservedProvider::applicationName() const {
    return m_inner.applicationName();
}

} // namespace tamblor::cli
