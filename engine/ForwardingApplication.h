#pragma once

#include "engine/SpreadsheetApplication.h"

#include <memory>

namespace tamblor::engine {

// Where a forwarding application changes what it hands out: each member gets an object of the
// inner application on its way to the caller and returns what the caller gets. By default the
// containers (workbooks, workbook, sheets, sheet) are forwarded, so that every object below them
// passes here too, and pictures go out as they are. A wrapper overrides only the objects it
// changes, deriving them from the Forwarding classes below.
class ForwardingHooks : public std::enable_shared_from_this<ForwardingHooks> {
public:
    virtual ~ForwardingHooks() = default;
    virtual std::shared_ptr<Workbooks> workbooks(std::shared_ptr<Workbooks> inner);
    virtual std::shared_ptr<Workbook> workbook(std::shared_ptr<Workbook> inner);
    virtual std::shared_ptr<Sheets> sheets(std::shared_ptr<Sheets> inner);
    virtual std::shared_ptr<Sheet> sheet(std::shared_ptr<Sheet> inner);
    virtual std::shared_ptr<Pictures> pictures(std::shared_ptr<Pictures> inner) { return inner; }
};

// The application and its containers, each passing every member to the inner object; the
// objects they hand out go through the hooks. A member added to the interface is forwarded here.
class ForwardingApplication : public SpreadsheetApplication {
public:
    ForwardingApplication(std::shared_ptr<SpreadsheetApplication> inner,
                          std::shared_ptr<ForwardingHooks> hooks)
        : m_inner(std::move(inner)), m_hooks(std::move(hooks)) {}
    QString name() override { return m_inner->name(); }
    void setDisplayAlerts(bool on) override { m_inner->setDisplayAlerts(on); }
    void setVisible(bool on) override { m_inner->setVisible(on); }
    std::shared_ptr<Workbooks> workbooks() override {
        return m_hooks->workbooks(m_inner->workbooks());
    }
    std::shared_ptr<Workbook> activeWorkbook() override {
        return m_hooks->workbook(m_inner->activeWorkbook());
    }
    std::shared_ptr<Sheet> activeSheet() override { return m_hooks->sheet(m_inner->activeSheet()); }
    std::shared_ptr<Sheets> sheets() override { return m_hooks->sheets(m_inner->sheets()); }
    std::shared_ptr<Selection> selection() override { return m_inner->selection(); }
    void deferCalls() override { m_inner->deferCalls(); }
    void settle() override { m_inner->settle(); }

protected:
    std::shared_ptr<SpreadsheetApplication> m_inner;
    std::shared_ptr<ForwardingHooks> m_hooks;
};

class ForwardingWorkbooks : public Workbooks {
public:
    ForwardingWorkbooks(std::shared_ptr<Workbooks> inner, std::shared_ptr<ForwardingHooks> hooks)
        : m_inner(std::move(inner)), m_hooks(std::move(hooks)) {}
    std::shared_ptr<Workbook> add() override { return m_hooks->workbook(m_inner->add()); }
    std::shared_ptr<Workbook> open(const QString& path) override {
        return m_hooks->workbook(m_inner->open(path));
    }

protected:
    std::shared_ptr<Workbooks> m_inner;
    std::shared_ptr<ForwardingHooks> m_hooks;
};

class ForwardingWorkbook : public Workbook {
public:
    ForwardingWorkbook(std::shared_ptr<Workbook> inner, std::shared_ptr<ForwardingHooks> hooks)
        : m_inner(std::move(inner)), m_hooks(std::move(hooks)) {}
    std::shared_ptr<Sheet> activeSheet() override { return m_hooks->sheet(m_inner->activeSheet()); }
    std::shared_ptr<Sheets> sheets() override { return m_hooks->sheets(m_inner->sheets()); }
    void saveAs(const QString& path) override { m_inner->saveAs(path); }
    void activate() override { m_inner->activate(); }

protected:
    std::shared_ptr<Workbook> m_inner;
    std::shared_ptr<ForwardingHooks> m_hooks;
};

class ForwardingSheets : public Sheets {
public:
    ForwardingSheets(std::shared_ptr<Sheets> inner, std::shared_ptr<ForwardingHooks> hooks)
        : m_inner(std::move(inner)), m_hooks(std::move(hooks)) {}
    std::shared_ptr<Sheet> add() override { return m_hooks->sheet(m_inner->add()); }
    int count() override { return m_inner->count(); }
    std::shared_ptr<Sheet> item(int index) override { return m_hooks->sheet(m_inner->item(index)); }

protected:
    std::shared_ptr<Sheets> m_inner;
    std::shared_ptr<ForwardingHooks> m_hooks;
};

class ForwardingSheet : public Sheet {
public:
    ForwardingSheet(std::shared_ptr<Sheet> inner, std::shared_ptr<ForwardingHooks> hooks)
        : m_inner(std::move(inner)), m_hooks(std::move(hooks)) {}
    QString name() override { return m_inner->name(); }
    void setName(const QString& name) override { m_inner->setName(name); }
    std::shared_ptr<Pictures> pictures() override { return m_hooks->pictures(m_inner->pictures()); }
    void remove() override { m_inner->remove(); }
    std::shared_ptr<UsedRange> usedRange() override { return m_inner->usedRange(); }
    std::shared_ptr<Range> range(const QString& reference) override {
        return m_inner->range(reference);
    }
    std::shared_ptr<Range> cells(int row, int column) override {
        return m_inner->cells(row, column);
    }
    std::shared_ptr<Hyperlinks> hyperlinks() override { return m_inner->hyperlinks(); }

protected:
    std::shared_ptr<Sheet> m_inner;
    std::shared_ptr<ForwardingHooks> m_hooks;
};

class ForwardingPictures : public Pictures {
public:
    explicit ForwardingPictures(std::shared_ptr<Pictures> inner) : m_inner(std::move(inner)) {}
    std::shared_ptr<Picture> insert(const QString& path) override { return m_inner->insert(path); }
    int count() override { return m_inner->count(); }
    std::shared_ptr<Picture> item(int index) override { return m_inner->item(index); }

protected:
    std::shared_ptr<Pictures> m_inner;
};

} // namespace tamblor::engine
