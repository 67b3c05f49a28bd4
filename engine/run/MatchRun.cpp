#include "engine/run/MatchRun.h"

#include "engine/AutomationError.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/run/PictureSizing.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tamblor::engine {

namespace {

bool holdsSomething(const CellValue& value) {
    if (std::holds_alternative<std::monostate>(value))
        return false;
    const auto* text = std::get_if<QString>(&value);
    return !text || !text->isEmpty();
}

// The sheet's last used row (1 on an empty sheet).
int lastUsedRow(Sheet& sheet) {
    const auto used = sheet.usedRange();
    return used->row() + used->rowCount() - 1;
}

// The letters of a 1-based column ("B", "AA").
QString columnLetters(int column) {
    QString letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// Rows read in one call: a block's answer stays well inside what one message may carry.
constexpr int kRowsPerRead = 1000;

// The name column read in blocks of rows, each one call where the application reads blocks.
std::vector<match::NameCell> readNames(Sheet& sheet, const MatchRequest& request) {
    std::vector<match::NameCell> names;
    const int last = lastUsedRow(sheet);
    if (last < request.firstRow)
        return names;
    names.reserve(size_t(last - request.firstRow + 1));
    const QString column = columnLetters(request.nameColumn);
    for (int first = request.firstRow; first <= last; first += kRowsPerRead) {
        const int end = std::min(last, first + kRowsPerRead - 1);
        const auto block = sheet.range(QStringLiteral("%1%2:%1%3").arg(column).arg(first).arg(end));
        const std::vector<CellValue> values = block->values();
        if (values.size() != size_t(end - first + 1))
            throw AutomationError(QStringLiteral("The names from row %1 to %2 came back as %3 "
                                                 "values.")
                                      .arg(first)
                                      .arg(end)
                                      .arg(values.size()));
        for (const CellValue& value : values)
            names.push_back(value);
    }
    return names;
}

// Grows the cell's row or column to at least `needed` points, never shrinking it. Applications
// keep sizes in their own units and round to the nearest: when that came out smaller than needed,
// ask once more for as much above it as the rounding took off.
void growAtLeast(Range& cell, double needed, double (Range::*get)(), void (Range::*set)(double)) {
    if ((cell.*get)() >= needed)
        return;
    (cell.*set)(needed);
    const double got = (cell.*get)();
    if (got < needed)
        (cell.*set)(2 * needed - got);
}

struct InsertedPicture {
    int row;
    std::shared_ptr<Picture> picture;
    double width;
    double height;
};

} // namespace

MatchRunResult matchPicturesToNames(Sheet& sheet, const QStringList& paths,
                                    const MatchRequest& request,
                                    const pictureoptions::PictureOptions& options,
                                    const std::function<bool(int done, int total)>& yield) {
    MatchRunResult result;
    result.plan =
        match::matchNames(readNames(sheet, request), request.firstRow, paths, [&](int row) {
            return holdsSomething(sheet.cells(row, request.pictureColumn)->value());
        });
    std::vector<InsertedPicture> inserted;
    std::vector<match::MatchedRow> placed;
    const int total = int(result.plan.matched.size());
    for (const match::MatchedRow& matched : result.plan.matched) {
        const QString& path = paths[matched.picture];
        std::shared_ptr<Picture> picture;
        try {
            picture = sheet.pictures()->insert(path);
            sizeInsertedPicture(*picture, path, options);
        } catch (const AutomationError& error) {
            if (error.applicationGone())
                throw;
            result.refused.append({path, error.description()});
            continue;
        }
        inserted.push_back({matched.row, picture, picture->width(), picture->height()});
        placed.push_back(matched);
        ++result.inserted;
        if (yield && !yield(result.inserted, total))
            break;
    }
    // The report counts the rows that did get their picture.
    result.plan.matched = std::move(placed);
    // Sizes first, positions after: a grown row moves every row below it.
    double widest = 0;
    for (const InsertedPicture& each : inserted) {
        widest = std::max(widest, each.width);
        growAtLeast(*sheet.cells(each.row, request.pictureColumn), each.height, &Range::rowHeight,
                    &Range::setRowHeight);
    }
    if (!inserted.empty())
        growAtLeast(*sheet.cells(request.firstRow, request.pictureColumn), widest,
                    &Range::columnWidth, &Range::setColumnWidth);
    for (const InsertedPicture& each : inserted) {
        const auto cell = sheet.cells(each.row, request.pictureColumn);
        each.picture->setTop(cell->top());
        each.picture->setLeft(cell->left());
        each.picture->setPlacement(Placement::MoveAndSize);
    }
    return result;
}

} // namespace tamblor::engine
