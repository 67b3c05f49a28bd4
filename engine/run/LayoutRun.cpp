/*
 * Inserts picture files into a spreadsheet sheet and lays them out by a plan from the layout
 * module, or puts one file on each sheet of the active workbook. layOutPictures inserts every
 * picture first and collects its size as shown. It then asks planLayout for a plan over an
 * ApplicationGrid of the sheet's current sizes, grows the rows and columns the plan names, and
 * only then positions and captions the pictures. A refused picture is listed and the run goes on,
 * while an AutomationError for a gone application propagates. layOutSheetPerFile calls
 * layOutPictures once per file, merges the results and names each sheet by sheetNames.
 */
#include "engine/run/LayoutRun.h"

#include "engine/AutomationError.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/run/InsertRun.h"
#include "engine/run/PictureSizing.h"

#include <QFileInfo>
#include <QUrl>

#include <map>

namespace tamblor::engine {

namespace {

using layout::Caption;
using layout::Cell;

// The sheet's row heights and column widths as the application reports them, each asked once.
class ApplicationGrid final : public layout::SheetGrid {
public:
    explicit ApplicationGrid(Sheet& sheet) : m_sheet(sheet) {}
    double rowHeight(int row) const override {
        // The 0.0 only reserves the slot; the first ask for a row fills it from the application,
        // and later asks return the stored value without a call.
        auto [it, added] = m_rows.try_emplace(row, 0.0);
        if (added)
            it->second = m_sheet.cells(row + 1, 1)->rowHeight();
        return it->second;
    }
    double columnWidth(int column) const override {
        auto [it, added] = m_columns.try_emplace(column, 0.0);
        if (added)
            it->second = m_sheet.cells(1, column + 1)->columnWidth();
        return it->second;
    }

private:
    Sheet& m_sheet;
    // Mutable so the const overrides can fill the caches.
    mutable std::map<int, double> m_rows, m_columns;
};

// Converts 0-based indices to a 1-based A1 name: column 26 gives n = 27, first 'A' from (27-1)%26
// = 0, then n = 1 gives another 'A', so row 0 makes "AA1".
QString cellName(Cell cell) {
    QString letters;
    for (int n = cell.column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters + QString::number(cell.row + 1);
}

// Numbers and any other non-text value count as content, so such a cell takes no caption.
bool isEmpty(const CellValue& value) {
    if (std::holds_alternative<std::monostate>(value))
        return true;
    const auto* text = std::get_if<QString>(&value);
    return text && text->isEmpty();
}

void writeCaption(Sheet& sheet, Cell cell, const QString& path, bool link,
                  LayoutRunResult& result) {
    auto range = sheet.cells(cell.row + 1, cell.column + 1);
    // A cell that already holds something is reported by name and never overwritten.
    if (!isEmpty(range->value())) {
        result.occupied.append(cellName(cell));
        return;
    }
    const QString name = QFileInfo(path).fileName();
    if (link)
        sheet.hyperlinks()->add(*range, QUrl::fromLocalFile(path).toString(), name);
    else
        range->setValue(name);
}

// Applications keep sizes in their own units (whole pixels, hundredths of a millimetre) and round
// to the nearest: when that came out smaller than the picture, ask once more for as much above
// the size as the rounding took off.
void growTo(Range& range, double needed, double (Range::*get)(), void (Range::*set)(double)) {
    (range.*set)(needed);
    // Example: asking 100.4 and reading back 100 sets 100.8, which rounds up to at least the size
    // needed.
    const double got = (range.*get)();
    if (got < needed)
        (range.*set)(2 * needed - got);
}

// The picture as the options want it shown, and its size as shown.
layout::PictureSize shapePicture(Picture& picture, const QString& path,
                                 const LayoutRunOptions& options) {
    pictureoptions::PictureOptions wanted;
    wanted.size = options.size;
    wanted.upright = options.upright;
    const pictureoptions::PreparedSize prepared = prepareInsertedPicture(picture, path, wanted);
    applyPictureOptions(picture, prepared);
    // Without resizing, the size is read back from the application, so it reflects any turn
    // applied just before.
    if (prepared.resized)
        return {prepared.width, prepared.height};
    return {picture.width(), picture.height()};
}

} // namespace

LayoutRunResult layOutPictures(Sheet& sheet, const QStringList& paths,
                               const LayoutRunOptions& options,
                               const std::function<bool()>& yield) {
    LayoutRunResult result;
    const ApplicationGrid grid(sheet);
    layout::Cell start = options.request.start;
    std::vector<std::shared_ptr<Picture>> pictures;
    std::vector<layout::PictureSize> sizes;
    QStringList inserted;
    for (const QString& path : paths) {
        std::shared_ptr<Picture> picture;
        try {
            picture = sheet.pictures()->insert(path);
        } catch (const AutomationError& error) {
            // Only a refusal of this one file is recorded; a gone application ends the whole run.
            if (error.applicationGone())
                throw;
            result.refused.append({path, error.description()});
            continue;
        }
        // The application inserts at the active cell, so the first inserted picture's top-left
        // corner tells which cell that is.
        if (pictures.empty() && options.startAtActiveCell)
            start = layout::cellAtCorner(grid, picture->left(), picture->top());
        sizes.push_back(shapePicture(*picture, path, options));
        pictures.push_back(std::move(picture));
        inserted.append(path);
        ++result.inserted;
        // The stop comes after the current picture is counted, and the pictures inserted so far
        // are still laid out below.
        if (yield && !yield())
            break;
    }
    layout::LayoutRequest request = options.request;
    request.start = start;
    // The plan's pictures follow the order of `sizes`, so plan.pictures[i] belongs to pictures[i].
    const layout::LayoutPlan plan = layout::planLayout(request, sizes, grid);
    for (const auto& [row, height] : plan.rowHeights)
        growTo(*sheet.cells(row + 1, 1), height, &Range::rowHeight, &Range::setRowHeight);
    for (const auto& [column, width] : plan.columnWidths)
        growTo(*sheet.cells(1, column + 1), width, &Range::columnWidth, &Range::setColumnWidth);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const layout::PlacedPicture& placed = plan.pictures[i];
        Picture& picture = *pictures[i];
        if (request.cellPerPicture) {
            // The cell's corner as the application itself computes it after the growth.
            auto cell = sheet.cells(placed.cell.row + 1, placed.cell.column + 1);
            // Row and column growth moves the cells below and to the right, so the corner is read
            // after all growth is done.
            picture.setTop(cell->top());
            picture.setLeft(cell->left());
            picture.setPlacement(Placement::MoveAndSize);
        } else {
            picture.setTop(placed.top);
            picture.setLeft(placed.left);
        }
        // The caption path comes from `inserted`, not `paths`, because a refused file would shift
        // the indices.
        if (placed.caption)
            writeCaption(sheet, *placed.caption, inserted[qsizetype(i)], options.link, result);
    }
    return result;
}

namespace {

// The names of the run's sheets in list order; tidy ones are numbered past the workbook's other
// sheets and each other.
QStringList sheetNames(SpreadsheetApplication& application, const QStringList& paths, bool tidy) {
    QStringList names;
    QStringList taken;
    if (tidy) {
        // The active sheet is excluded because it gets renamed to the first name of this run.
        const auto sheets = application.sheets();
        const QString active = application.activeSheet()->name();
        for (int i = 1, count = sheets->count(); i <= count; ++i) {
            const QString name = sheets->item(i)->name();
            if (name != active)
                taken.append(name);
        }
    }
    for (const QString& path : paths) {
        const QString file = fileNameOf(path);
        names.append(tidy ? tidySheetName(file, taken) : sheetNameForFile(file));
        // Each new name is added to the taken names, so two files with the same name become
        // "photo" and "photo (2)".
        taken.append(names.last());
    }
    return names;
}

} // namespace

LayoutRunResult layOutSheetPerFile(SpreadsheetApplication& application, const QStringList& paths,
                                   const LayoutRunOptions& options,
                                   const std::function<bool()>& yield) {
    LayoutRunResult result;
    const QStringList names = sheetNames(application, paths, options.tidySheetNames);
    // Walking from the last path backwards, the active sheet takes the last file and each added
    // sheet becomes active for an earlier one.
    for (qsizetype i = paths.size() - 1; i >= 0; --i) {
        if (i != paths.size() - 1)
            application.sheets()->add();
        const auto sheet = application.activeSheet();
        // No yield is passed down, because each call holds a single picture; the stop check
        // follows once per sheet.
        const LayoutRunResult one = layOutPictures(*sheet, {paths[i]}, options);
        result.inserted += one.inserted;
        result.refused += one.refused;
        // Named with their sheet: the same cell may be taken on several sheets.
        for (const QString& cell : one.occupied)
            result.occupied.append(names[i] + QLatin1Char('!') + cell);
        try {
            // The sheet is named after its picture is laid out, so a refused name leaves the
            // picture in place and is listed in `unnamed`.
            sheet->setName(names[i]);
        } catch (const AutomationError& error) {
            if (error.applicationGone())
                throw;
            result.unnamed.append({names[i], error.description()});
        }
        if (yield && !yield())
            break;
    }
    return result;
}

QString occupiedCaptionsText(const QStringList& cells) {
    if (cells.isEmpty())
        return {};
    return QStringLiteral("These caption cells already held something and were left as they "
                          "were: %1.")
        .arg(cells.join(QStringLiteral(", ")));
}

QString tidySheetName(const QString& fileName, const QStringList& taken) {
    // This drops only the last extension, so "a.b.jpg" gives "a.b"; a name like ".jpg" has an
    // empty base and keeps the whole file name.
    QString base = QFileInfo(fileName).completeBaseName();
    if (base.isEmpty())
        base = fileName;
    for (QChar forbidden : QStringLiteral(":\\/?*[]"))
        base.replace(forbidden, QLatin1Char('_'));
    // Leading and trailing apostrophes are removed; one inside the name stays.
    while (base.startsWith(QLatin1Char('\'')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('\'')))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("Picture");
    auto used = [&](const QString& name) { return taken.contains(name, Qt::CaseInsensitive); };
    QString name = base.left(31);
    // The suffix keeps the name within 31 characters: " (2)" has 4, so the base is cut to 27.
    // Numbering rises until no taken name matches without regard to case.
    for (int n = 2; used(name); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        name = base.left(31 - suffix.size()) + suffix;
    }
    return name;
}

} // namespace tamblor::engine
