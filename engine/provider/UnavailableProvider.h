#pragma once

#include "engine/AutomationError.h"
#include "engine/SpreadsheetApplication.h"

namespace tamblor::engine {

// Stands for a spreadsheet application that cannot be had: creating and attaching fail with
// the given description.
class UnavailableProvider final : public ApplicationProvider {
public:
    explicit UnavailableProvider(QString description) : m_description(std::move(description)) {}
    std::shared_ptr<SpreadsheetApplication> create() override {
        throw AutomationError(m_description, AutomationError::Kind::ApplicationGone);
    }
    std::shared_ptr<SpreadsheetApplication> attach() override {
        throw AutomationError(m_description);
    }

private:
    QString m_description;
};

} // namespace tamblor::engine
