/*
 * Wraps one Calc document for the Workbook interface. Each method does its UNO work inside the
 * session's callOn for that document. Sheet objects are handed out with the same session and
 * document. saveAs writes a copy in a format chosen from the target's extension. activate makes
 * the document the session's active one and, when visible, brings its window forward.
 */
#include "engine/calc/CalcWorkbook.h"

#include "engine/calc/CalcSheet.h"
#include "engine/calc/CalcSheets.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <com/sun/star/frame/XStorable.hpp>
#include <cstdio>

namespace tamblor::engine::calc {

namespace {
// LibreOffice's export filter for a workbook file name.
const char* filterFor(const QString& path) {
    // The suffix is lower-cased, so "Book.XLSX" and "book.xlsx" pick the same filter. A suffix not
    // listed, or none at all, falls back to the xlsx filter.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("xlsm"))
        return "Calc MS Excel 2007 VBA XML";
    if (extension == QLatin1String("ods"))
        return "calc8";
    if (extension == QLatin1String("xls"))
        return "MS Excel 97";
    return "Calc MS Excel 2007 XML";
}
} // namespace

CalcWorkbook::CalcWorkbook(std::shared_ptr<CalcSession> session,
                           std::shared_ptr<CalcDocument> document)
    : m_session(std::move(session)), m_document(std::move(document)) {}

std::shared_ptr<Sheet> CalcWorkbook::activeSheet() {
    return m_session->callOn(*m_document, [&] {
        // Reading the document's active sheet is UNO work, which is why the sheet object is built
        // inside callOn.
        const auto& active = m_document->activeSheet();
        return std::make_shared<CalcSheet>(m_session, m_document, active.sheet, active.page);
    });
}

std::shared_ptr<Sheets> CalcWorkbook::sheets() {
    return m_session->callOn(*m_document,
                             [&] { return std::make_shared<CalcSheets>(m_session, m_document); });
}

void CalcWorkbook::saveAs(const QString& path) {
    m_session->callOn(*m_document, [&] {
        const QFileInfo target(path);
        // The temporary file is hidden and sits in the target's own folder, so the final rename
        // stays on one file system. For example, /data/out.xlsx gives /data/.out.xlsx.XXXXXX, with
        // the Xs filled in by QTemporaryFile.
        QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                 QStringLiteral(".XXXXXX"));
        if (!temporary.open())
            throw AutomationError(QStringLiteral("The workbook could not be saved as \"%1\": %2")
                                      .arg(path, temporary.errorString()));
        // Closed so LibreOffice can write the file by name. The QTemporaryFile object still owns
        // it and removes it when the lambda is left by any throw below.
        temporary.close();
        uno::Reference<frame::XStorable> storable(m_document->model, uno::UNO_QUERY_THROW);
        beans::PropertyValue args[] = {
            property("FilterName", uno::Any(rtl::OUString::createFromAscii(filterFor(path)))),
            property("Overwrite", uno::Any(true))};
        storable->storeToURL(fileUrl(temporary.fileName()),
                             uno::Sequence<beans::PropertyValue>(args, 2));
        // The temporary file is private; the workbook gets the old file's permissions, or the
        // usual ones of a new document.
        QFile::setPermissions(temporary.fileName(),
                              target.exists() ? QFile::permissions(target.absoluteFilePath())
                                              : QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ReadGroup | QFile::ReadOther);
        // rename replaces an existing target in one step, so the folder holds either the old file
        // or the complete new one. When it fails, the temporary file is still removed as the
        // object is destroyed.
        if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                        QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
            throw AutomationError(
                QStringLiteral("The workbook could not be saved as \"%1\".").arg(path));
        // Reached only after a successful rename. The written file now lives under the target's
        // name, so the object must not remove anything when it goes.
        temporary.setAutoRemove(false);
    });
}

void CalcWorkbook::activate() {
    m_session->callOn(*m_document, [&] {
        // The session's active document changes even when Calc is hidden. Only the window steps
        // below need a visible frame.
        m_session->makeActive(*m_document);
        if (!m_session->visible())
            return;
        uno::Reference<frame::XController> controller(m_document->model->getCurrentController(),
                                                      uno::UNO_SET_THROW);
        uno::Reference<frame::XFrame> frame(controller->getFrame(), uno::UNO_SET_THROW);
        frame->activate();
        uno::Reference<awt::XWindow> window(frame->getContainerWindow(), uno::UNO_SET_THROW);
        uno::Reference<awt::XTopWindow> top(window, uno::UNO_QUERY_THROW);
        top->toFront();
        window->setFocus();
    });
}

} // namespace tamblor::engine::calc
