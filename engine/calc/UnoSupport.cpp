/*
 * Turns a local path into a soffice file URL: a relative path is made absolute first, and the
 * result is percent-encoded.
 */
#include "engine/calc/UnoSupport.h"

#include <QFileInfo>
#include <QUrl>

namespace tamblor::engine::calc {

rtl::OUString fileUrl(const QString& path) {
    return toUno(
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

} // namespace tamblor::engine::calc
