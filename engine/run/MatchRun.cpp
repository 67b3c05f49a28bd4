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

std::vector<match::NameCell> readNames(Sheet& sheet, const MatchRequest& request) {
    std::vector<match::NameCell> names;
    const int last = lastUsedRow(sheet);
    if (last >= request.firstRow)
        names.reserve(size_t(last - request.firstRow + 1));
    for (int row = request.firstRow; row <= last; ++row)
        names.push_back(sheet.cells(row, request.nameColumn)->value());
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
