#pragma once

#include <QString>

namespace tamblor::engine::calc {

// The soffice program, or an empty text when LibreOffice is not installed.
QString sofficeProgram();

// True when soffice is installed, so that Calc instances can be started.
bool calcInstalled();

// The per-user folder of the Calc instances' profiles and of their record.
QString defaultCalcStateDir();

} // namespace tamblor::engine::calc
