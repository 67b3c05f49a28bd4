#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/calc/CalcApplicationProvider.h"

#include <memory>

namespace tamblor::testing {

// Calc instances as the provider makes them, remembered so that a test can find and end one.
class RecordingCalcProvider final : public engine::ApplicationProvider {
public:
    explicit RecordingCalcProvider(const QString& stateDir) : m_real(stateDir) {}
    std::shared_ptr<engine::SpreadsheetApplication> create() override {
        created = m_real.create();
        return created;
    }
    std::shared_ptr<engine::SpreadsheetApplication> attach() override { return m_real.attach(); }
    QString applicationName() const override { return m_real.applicationName(); }
    engine::SpreadsheetProduct product() const override { return m_real.product(); }
    std::shared_ptr<engine::SpreadsheetApplication> created;

private:
    engine::calc::CalcApplicationProvider m_real;
};

} // namespace tamblor::testing
