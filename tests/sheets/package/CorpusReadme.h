/*
 * Parses the corpus README's markdown into a map from workbook file name to its sheets and their
 * pictures, so tests can compare them with what the reader finds. Each line is matched against
 * three patterns. A workbook heading sets the current book, sheet lines are added to that book,
 * and picture lines go to the sheet most recently read.
 */
#pragma once

#include <QFile>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>

// What the shared corpus README states about each workbook: its sheets in order and the
// DrawingML pictures on them, with their top-left cell, offset and size in pixels.
struct CorpusPicture {
    QString name;
    QString description;
    int column = 0;
    int row = 0;
    double offsetX = 0, offsetY = 0;
    double width = 0, height = 0;
};

struct CorpusSheet {
    QString name;
    bool worksheet = true;
    QList<CorpusPicture> pictures;
};

// Turns column letters into a 0-based index, counting in base 26 with A as 1. For example AB gives
// 1*26+2 = 28, which is returned as 27. The picture pattern only passes uppercase A-Z.
inline int columnNumber(const QString& letters) {
    int column = 0;
    for (QChar c : letters)
        column = column * 26 + (c.unicode() - 'A' + 1);
    return column - 1;
}

// A file that cannot be opened yields an empty map rather than an error.
inline QMap<QString, QList<CorpusSheet>> readCorpusReadme(const QString& path) {
    QMap<QString, QList<CorpusSheet>> workbooks;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return workbooks;
    static const QRegularExpression book(QStringLiteral("^#### (\\S+\\.xl\\w+)$"));
    static const QRegularExpression sheet(QStringLiteral("^- Sheet \"(.+)\" \\((\\w+), "));
    static const QRegularExpression picture(QStringLiteral(
        "^  - picture \"([^\"]+)\" \\(descr \"([^\"]*)\"\\): [^,]+, from ([A-Z]+)(\\d+)"
        "(?:\\+\\(([\\d.]+)px,([\\d.]+)px\\))? to .*size ([\\d.]+)x([\\d.]+)px"));
    QString current;
    while (!file.atEnd()) {
        // chopped(1) drops the line ending that readLine keeps.
        QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (auto m = book.match(line); m.hasMatch()) {
            current = m.captured(1);
            // Creates the entry, so a book with no sheet lines still appears in the map.
            workbooks[current];
        } else if (auto m = sheet.match(line); m.hasMatch() && !current.isEmpty()) {
            // The sheet's kind is the word in parentheses. Only the word worksheet sets worksheet
            // to true.
            workbooks[current].append({m.captured(1), m.captured(2) == "worksheet", {}});
        } else if (auto m = picture.match(line); m.hasMatch() && !current.isEmpty()) {
            CorpusPicture p{m.captured(1),
                            m.captured(2),
                            columnNumber(m.captured(3)),
                            m.captured(4).toInt() - 1,
                            m.captured(5).toDouble(),
                            m.captured(6).toDouble(),
                            m.captured(7).toDouble(),
                            m.captured(8).toDouble()};
            workbooks[current].last().pictures.append(p);
        }
    }
    return workbooks;
}
