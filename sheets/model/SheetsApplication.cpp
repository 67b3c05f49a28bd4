/*
 * Keeps the open workbooks in order, a weak pointer to the active one and a weak pointer to the
 * selected picture, and calls a view's listener after each change. Closing a workbook or
 * destroying the application clears that workbook's back pointer, so it can no longer reach the
 * application. The selection counts only while its picture's sheet is the active sheet of the
 * active workbook, and both moves go through that check.
 */
#include "sheets/model/SheetsApplication.h"

#include "sheets/model/ModelError.h"

namespace tamblor::sheets {

SheetsApplication::SheetsApplication(WorkbookStorage& storage, std::shared_ptr<ImageStore> images)
    : m_storage(storage), m_images(std::move(images)) {}

// Workbooks are shared pointers and can outlive the application, so each loses its back pointer; a
// detached workbook then refuses saving and sheet changes and stops notifying.
SheetsApplication::~SheetsApplication() {
    for (auto& workbook : m_workbooks)
        workbook->m_application = nullptr;
}

std::shared_ptr<WorkbookModel> SheetsApplication::addWorkbook() {
    // The counter only grows, so closing Book2 does not make the next new workbook Book2 again.
    auto workbook =
        std::make_shared<WorkbookModel>(*this, QStringLiteral("Book%1").arg(m_nextBookNumber++));
    workbook->appendSheet(QStringLiteral("Sheet1"));
    // Sheet1 is already taken, so the first added sheet is numbered from 2.
    workbook->setNextSheetNumber(2);
    m_workbooks.push_back(workbook);
    m_active = workbook;
    notifyChanged();
    return workbook;
}

// The storage fills the empty workbook; if it throws or yields no sheets, the workbook was never
// listed, so the open workbooks and the active one stay as they were.
std::shared_ptr<WorkbookModel> SheetsApplication::openWorkbook(const QString& path) {
    auto workbook = std::make_shared<WorkbookModel>(*this, QString());
    m_storage.open(path, *workbook);
    if (workbook->sheetCount() == 0)
        throw ModelError(
            QStringLiteral("The file \"%1\" holds no sheets, so it cannot be opened as a workbook.")
                .arg(path));
    workbook->setFile(path);
    // Cleared directly rather than through setModified; the single notification follows once the
    // workbook is listed.
    workbook->m_modified = false;
    m_workbooks.push_back(workbook);
    m_active = workbook;
    notifyChanged();
    return workbook;
}

void SheetsApplication::closeWorkbook(const WorkbookModel& workbook) {
    for (size_t i = 0; i < m_workbooks.size(); ++i) {
        if (m_workbooks[i].get() != &workbook)
            continue;
        // Checked before erasing; with A, B, C and B active, closing B (i 1) makes A active, and
        // closing A (i 0) makes B, now first, active.
        bool wasActive = m_active.lock().get() == &workbook;
        m_workbooks[i]->m_application = nullptr;
        m_workbooks.erase(m_workbooks.begin() + static_cast<long>(i));
        if (wasActive)
            m_active = m_workbooks.empty() ? nullptr : m_workbooks[i == 0 ? 0 : i - 1];
        notifyChanged();
        return;
    }
    throw ModelError(QStringLiteral("The workbook \"%1\" is not open.").arg(workbook.name()));
}

void SheetsApplication::activateWorkbook(const WorkbookModel& workbook) {
    for (const auto& open : m_workbooks) {
        if (open.get() != &workbook)
            continue;
        m_active = open;
        notifyChanged();
        // Runs after the change listener has been called.
        if (m_activationListener)
            m_activationListener();
        return;
    }
    throw ModelError(QStringLiteral("The workbook \"%1\" is not open.").arg(workbook.name()));
}

std::shared_ptr<WorkbookModel> SheetsApplication::workbook(int number) const {
    if (number < 1 || number > workbookCount())
        throw ModelError(QStringLiteral("There is no workbook number %1; %2 workbook(s) are open.")
                             .arg(number)
                             .arg(workbookCount()));
    return m_workbooks[static_cast<size_t>(number - 1)];
}

std::shared_ptr<WorkbookModel> SheetsApplication::activeWorkbook() const {
    return m_active.lock();
}

std::shared_ptr<SheetModel> SheetsApplication::activeSheet() const {
    auto workbook = activeWorkbook();
    if (!workbook)
        throw ModelError(QStringLiteral("There is no active sheet: no workbook is open."));
    return workbook->activeSheet();
}

std::shared_ptr<PictureModel> SheetsApplication::selectedPicture() const {
    auto picture = m_selection.lock();
    // Null when the picture is gone, has no sheet, or its sheet was deleted; the weak selection
    // itself is not cleared, so it counts again once its sheet is active again.
    if (!picture || !picture->sheet() || !picture->sheet()->workbook())
        return nullptr;
    auto workbook = activeWorkbook();
    if (!workbook || workbook->activeSheet().get() != picture->sheet())
        return nullptr;
    return picture;
}

void SheetsApplication::select(const std::shared_ptr<PictureModel>& picture) {
    auto workbook = activeWorkbook();
    if (!picture || !picture->sheet() || !workbook ||
        workbook->activeSheet().get() != picture->sheet())
        throw ModelError(QStringLiteral("The picture cannot be selected: it is not on the active "
                                        "sheet of the active workbook."));
    // Nothing changes when the check above throws; the earlier selection stays.
    m_selection = picture;
    notifyChanged();
}

PictureModel& SheetsApplication::requireSelectedPicture() const {
    auto picture = selectedPicture();
    if (!picture)
        throw ModelError(QStringLiteral("The selection is not a picture, so it cannot be moved."));
    return *picture;
}

void SheetsApplication::setSelectionTop(double points) {
    requireSelectedPicture().setTop(points);
}

void SheetsApplication::setSelectionLeft(double points) {
    requireSelectedPicture().setLeft(points);
}

void SheetsApplication::setVisible(bool on) {
    m_visible = on;
    notifyChanged();
}

void SheetsApplication::notifyChanged() const {
    if (m_listener)
        m_listener();
}

} // namespace tamblor::sheets
