#include "Excel1.h"

#include "SpreadsheetApplication.h"
#include "platform/MessageBoxService.h"

namespace tamblor::engine {

QString excelRunningQuestion() {
    return QStringLiteral("Excel may be open. It is recommended that you close Excel first.") +
           QLatin1Char('\r') +
           QStringLiteral("Use Ctrl+Alt+Del > Task Manager > EXCEL.EXE if necessary.") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("Would you like to proceed anyway?");
}

bool isExcelRunning(ApplicationProvider& provider) {
    const QString genuine = provider.applicationName();
    try {
        const auto running = provider.attach();
        return running && !genuine.isEmpty() && running->name() == genuine;
    } catch (...) {
        return false;
    }
}

bool warnIfExcelRunning(ApplicationProvider& provider, platform::MessageBoxService& boxes) {
    if (!isExcelRunning(provider))
        return false;
    return !boxes.yesNo(excelRunningQuestion());
}

std::shared_ptr<SpreadsheetApplication> openWorkbookInNewExcel(ApplicationProvider& provider,
                                                               const QString& path) {
    auto application = provider.create();
    application->workbooks()->open(path);
    return application;
}

void insertAndSelectPicture(SpreadsheetApplication& application, const QString& path) {
    try {
        application.activeWorkbook()->activeSheet()->pictures()->insert(path)->select();
    } catch (...) {
    }
}

void insertPictureOnActiveSheet(SpreadsheetApplication& application, const QString& path) {
    try {
        application.activeSheet()->pictures()->insert(path);
    } catch (...) {
    }
}

QString makeSheetName(const QString& text) {
    QString name = text;
    name.remove(QLatin1Char('['));
    name.remove(QLatin1Char(']'));
    return name.left(30);
}

} // namespace tamblor::engine
