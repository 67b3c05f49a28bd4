/*
 * Locates soffice, first as an executable file in the folder named by TAMBLOR_LO_PROGRAM_DIR and
 * then on the search path, and names the per-user cache folder that holds Calc state.
 */
#include "engine/calc/CalcInstalled.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace tamblor::engine::calc {

QString sofficeProgram() {
    const QFileInfo beside(QStringLiteral(TAMBLOR_LO_PROGRAM_DIR "/soffice"));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool calcInstalled() {
    return !sofficeProgram().isEmpty();
}

QString defaultCalcStateDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/tamblor/calc");
}

} // namespace tamblor::engine::calc
