#pragma once

#include "sheets/model/CapturedImage.h"
#include "sheets/package/ZipReader.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>

#include <memory>
#include <vector>

namespace tamblor::sheets {

// The parts of the package being saved, in zip order: each one either copied as it is from the
// opened package, new or changed bytes, or a picture's media.
class PackageParts {
public:
    // Starts from every entry of the opened package (none for a new workbook).
    explicit PackageParts(std::shared_ptr<ZipReader> source);

    bool contains(const QString& part) const;
    // The part's current bytes. Throws ModelError when it is missing, damaged or larger than
    // `limit`.
    QByteArray read(const QString& part, qint64 limit) const;
    void setBytes(const QString& part, QByteArray bytes);
    void setMedia(const QString& part, std::shared_ptr<const CapturedImage> image);
    void remove(const QString& part);
    // "<stem><N>.<extension>" with the smallest N >= 1 that no part "<stem><N>.*" uses; the name
    // is reserved (as an empty part) until its content is set.
    QString unusedName(const QString& stem, const QString& extension);

    // Writes the zip into the open file `fd`, from its start. Copied parts keep their compressed
    // bytes; already-compressed media are stored without deflating them again, copied inside
    // the kernel from the file that holds them. Throws ModelError naming `target`, the file the
    // user saves to.
    void writeZip(int fd, const QString& target) const;

private:
    struct Part {
        QString name;
        qint64 sourceIndex = -1;
        QByteArray bytes;
        std::shared_ptr<const CapturedImage> image;
    };
    Part* find(const QString& part);
    const Part* find(const QString& part) const;
    Part& put(const QString& part);
    static QString stemOf(const QString& part);
    std::int32_t compressionOf(const Part& part) const;

    std::shared_ptr<ZipReader> m_source;
    std::vector<Part> m_parts;
    QHash<QString, size_t> m_index;
    QSet<QString> m_stems;
    QHash<QString, int> m_nextNumber;
};

} // namespace tamblor::sheets
