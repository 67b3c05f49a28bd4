#pragma once

#include <QString>

// A picture of the shared corpus, which the tests read in place.
inline QString imagePath(const QString& name) {
    return QStringLiteral(TAMBLOR_SHARED_DIR "/corpus/images/") + name;
}
