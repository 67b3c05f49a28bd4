#pragma once

#include "engine/SpreadsheetApplication.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tamblor::cli {

// A picture the application refused, with its reason.
struct RefusedPicture {
    QString path;
    QString reason;
};

// What a run did through the provider that the run itself keeps quiet about: the run ignores
// pictures the application refuses (as the window's run must), but the command line names them.
struct RunRecord {
    // The instance the run created, held so that its workbook can be saved after the run.
    std::shared_ptr<engine::SpreadsheetApplication> application;
    QList<RefusedPicture> refused;
    // Why the workbook could not be opened (or prepared), when it could not.
    std::optional<QString> workbookFailure;
    // Why no instance of the application could be created, when none could.
    std::optional<QString> applicationFailure;
};

// Hands out the provider's instances wrapped so that every call goes through unchanged while
// the record notes the instance, refused pictures and a workbook that could not be opened.
// The hooks run as it happens: `ready` once a workbook was added or opened, before any picture
// goes in (a failure it throws counts as the workbook's); `failed` when the workbook or the
// application failed.
class ObservedProvider final : public engine::ApplicationProvider {
public:
    struct Hooks {
        std::function<void(engine::SpreadsheetApplication&)> ready;
        std::function<void()> failed;
    };
    ObservedProvider(engine::ApplicationProvider& inner, RunRecord& record, Hooks hooks = {});

    std::shared_ptr<engine::SpreadsheetApplication> create() override;
    std::shared_ptr<engine::SpreadsheetApplication> attach() override;
    QString applicationName() const override;
    engine::SpreadsheetProduct product() const override { return m_inner.product(); }

private:
    engine::ApplicationProvider& m_inner;
    RunRecord& m_record;
    Hooks m_hooks;
};

} // namespace tamblor::cli
