#pragma once

#include "engine/AutomationError.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/calc/CalcInstalled.h"

#include <chrono>

namespace tamblor::engine::calc {

// Creates LibreOffice Calc instances: each a separate soffice process with its own profile
// folder and pipe under stateDir, started at the instance's first member call.
class CalcApplicationProvider : public ApplicationProvider {
public:
    explicit CalcApplicationProvider(
        QString stateDir = defaultCalcStateDir(),
        std::chrono::milliseconds startLimit = std::chrono::seconds(60));

    // Throws AutomationError when soffice is not installed; starts nothing yet.
    std::shared_ptr<SpreadsheetApplication> create() override;
    // The newest instance that this program started and that still answers; throws when none.
    std::shared_ptr<SpreadsheetApplication> attach() override;
    // The product name that LibreOffice reports as an instance's name.
    QString applicationName() const override { return QStringLiteral("LibreOffice"); }
    SpreadsheetProduct product() const override { return SpreadsheetProduct::LibreOfficeCalc; }

    QString recordFile() const;

private:
    QString m_stateDir;
    std::chrono::milliseconds m_startLimit;
};

} // namespace tamblor::engine::calc
