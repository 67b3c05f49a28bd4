#pragma once

#include "sheets/model/ImageStore.h"
#include "sheets/model/WorkbookModel.h"
#include "sheets/model/WorkbookStorage.h"

#include <functional>
#include <memory>
#include <vector>

namespace tamblor::sheets {

// The built-in spreadsheet application's state: its open workbooks (numbered from 1, the
// active one), the selection, and its two switches. Every failure throws ModelError.
class SheetsApplication {
public:
    SheetsApplication(WorkbookStorage& storage, std::shared_ptr<ImageStore> images);
    ~SheetsApplication();
    SheetsApplication(const SheetsApplication&) = delete;
    SheetsApplication& operator=(const SheetsApplication&) = delete;

    // A new workbook "BookN" with one sheet "Sheet1"; it becomes the active workbook.
    std::shared_ptr<WorkbookModel> addWorkbook();
    // Opens the file as the active workbook. Throws ModelError for a damaged or non-workbook
    // file; nothing changes then.
    std::shared_ptr<WorkbookModel> openWorkbook(const QString& path);
    // Closes the workbook without saving; when it was active, the workbook before it (or the
    // first one) becomes active.
    void closeWorkbook(const WorkbookModel& workbook);
    // Makes the open workbook the active one and asks the view to show it in front; throws
    // ModelError for a workbook that is not open.
    void activateWorkbook(const WorkbookModel& workbook);

    int workbookCount() const { return static_cast<int>(m_workbooks.size()); }
    // 1-based; throws ModelError outside 1..workbookCount().
    std::shared_ptr<WorkbookModel> workbook(int number) const;
    const std::vector<std::shared_ptr<WorkbookModel>>& workbooks() const { return m_workbooks; }
    // Null when no workbook is open.
    std::shared_ptr<WorkbookModel> activeWorkbook() const;
    // The active sheet of the active workbook; throws ModelError when no workbook is open.
    std::shared_ptr<SheetModel> activeSheet() const;

    // The selected picture: the last picture selected, while its sheet is the active sheet of
    // the active workbook; null when the selection is not a picture.
    std::shared_ptr<PictureModel> selectedPicture() const;
    void select(const std::shared_ptr<PictureModel>& picture);
    // Move the selection; throw ModelError when the selection is not a picture.
    void setSelectionTop(double points);
    void setSelectionLeft(double points);

    bool displayAlerts() const { return m_displayAlerts; }
    void setDisplayAlerts(bool on) { m_displayAlerts = on; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool on);

    ImageStore& images() { return *m_images; }
    WorkbookStorage& storage() { return m_storage; }
    // Called after every change of a workbook, a sheet, a picture or the selection (for a view).
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }
    void notifyChanged() const;
    // Called when a workbook is activated: a view brings its window to the front.
    void setActivationListener(std::function<void()> listener) {
        m_activationListener = std::move(listener);
    }

private:
    PictureModel& requireSelectedPicture() const;

    WorkbookStorage& m_storage;
    std::shared_ptr<ImageStore> m_images;
    std::vector<std::shared_ptr<WorkbookModel>> m_workbooks;
    std::weak_ptr<WorkbookModel> m_active;
    std::weak_ptr<PictureModel> m_selection;
    int m_nextBookNumber = 1;
    bool m_displayAlerts = true;
    bool m_visible = false;
    std::function<void()> m_listener;
    std::function<void()> m_activationListener;
};

} // namespace tamblor::sheets
