#pragma once

#include <QString>
#include <optional>

namespace tamblor::optionswindow {

// A cell such as "b3" as the settings keep it ("B3"): column letters A to XFD, then a row from
// 1 to 1048576. Nothing for any other text.
std::optional<QString> cellReference(const QString& text);
// A column such as "b" as the settings keep it ("B"), A to XFD. Nothing for any other text.
std::optional<QString> columnName(const QString& text);

} // namespace tamblor::optionswindow
