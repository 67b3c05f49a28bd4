#pragma once

#include <QChar>
#include <QString>

namespace tamblor::app {

// A caption as shown: "&&" is one "&", a lone "&" marks the next character and is not drawn.
QString shownText(const QString& caption);

// The character Alt presses with a caption's marker, in lower case; a null QChar when none.
QChar mnemonicOf(const QString& caption);

} // namespace tamblor::app
