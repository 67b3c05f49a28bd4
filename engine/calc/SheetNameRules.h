#pragma once

#include <QString>
#include <QStringList>

namespace tamblor::engine::calc {

// Why a sheet may not take this name, or an empty text when it may. otherNames are the names of
// the workbook's other sheets; a name used there is refused without regard to case.
QString sheetNameRefusal(const QString& name, const QStringList& otherNames);

} // namespace tamblor::engine::calc
