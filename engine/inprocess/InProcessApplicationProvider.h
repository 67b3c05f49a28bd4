#pragma once

#include "engine/SpreadsheetApplication.h"

#include <memory>

namespace tamblor::sheets {
class SheetsApplication;
class WorkbookStorage;
} // namespace tamblor::sheets

namespace tamblor::engine::inprocess {

// The built-in application's own model and object model, linked into the calling process: each
// instance is a model in memory, reached through the same late-bound member calls as over a
// socket, without a process. Instances made visible keep running (are found by attach) for as
// long as the provider lives, like a visible process keeps running for its user.
class InProcessApplicationProvider final : public ApplicationProvider {
public:
    // Workbooks are opened and saved through the storage, which must outlive every instance.
    explicit InProcessApplicationProvider(sheets::WorkbookStorage& storage);
    ~InProcessApplicationProvider() override;

    std::shared_ptr<SpreadsheetApplication> create() override;
    // The earliest created instance that still runs.
    std::shared_ptr<SpreadsheetApplication> attach() override;
    QString applicationName() const override;

    // How many instances run now.
    int runningCount() const;
    // The model of the instance created last, while it runs; null otherwise. For a caller that
    // links the model and works on it directly, as the command line saves through it.
    std::shared_ptr<sheets::SheetsApplication> newestModel() const;

private:
    struct Registry;
    sheets::WorkbookStorage& m_storage;
    std::shared_ptr<Registry> m_registry;
};

} // namespace tamblor::engine::inprocess
