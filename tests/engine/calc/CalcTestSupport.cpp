/*
 * Test helpers for the Calc engine. They write solid red PNG files with a chosen resolution and
 * work out the size Calc should give them in hundredths of a millimetre. They read graphic shapes
 * and sheets back over UNO and find the processes behind a pipe name through /proc. endInstance
 * closes every document and terminates the desktop while its session stays open. It then polls for
 * the processes to go, kills any that remain and drops the session only at the end.
 */
#include "tests/engine/calc/CalcTestSupport.h"

#include "engine/calc/CalcSheets.h"

#include <QDir>
#include <QImage>
#include <QThread>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <csignal>

namespace calctest {

using namespace tamblor::engine::calc;

// The image is filled with one colour and saved as PNG; a failed save ends the whole test run
// through qFatal.
QString writePicture(const QString& folder, const QString& name, int width, int height,
                     int dotsPerMetre) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    const QString path = QDir(folder).filePath(name);
    if (!image.save(path, "PNG"))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

double expectedHmm(int pixels, int dotsPerMetre) {
    // A metre is 100000 hundredths of a millimetre: 96 pixels at 3780 dots per metre give 96 ×
    // 100000 / 3780 ≈ 2539.7. With no resolution, 96 dpi and 2540 per inch are assumed, so 96
    // pixels give 2540.
    return dotsPerMetre > 0 ? pixels * 100000.0 / dotsPerMetre : pixels * 2540.0 / 96.0;
}

std::vector<ShapeBox> graphicShapes(const uno::Reference<sheet::XSpreadsheet>& sheet) {
    uno::Reference<drawing::XDrawPageSupplier> supplier(sheet, uno::UNO_QUERY_THROW);
    uno::Reference<container::XIndexAccess> page(supplier->getDrawPage(), uno::UNO_QUERY_THROW);
    std::vector<ShapeBox> boxes;
    for (sal_Int32 i = 0; i < page->getCount(); ++i) {
        uno::Reference<drawing::XShape> shape(page->getByIndex(i), uno::UNO_QUERY_THROW);
        // Only graphic object shapes are kept, and other shapes on the draw page are skipped.
        if (shape->getShapeType() != "com.sun.star.drawing.GraphicObjectShape")
            continue;
        uno::Reference<beans::XPropertySet> properties(shape, uno::UNO_QUERY_THROW);
        uno::Reference<uno::XInterface> anchor;
        properties->getPropertyValue("Anchor") >>= anchor;
        // An anchor counts as a cell only when it is a cell range but not a whole sheet, since the
        // second test turns sheet anchors away.
        const bool toCell =
            uno::Reference<sheet::XCellRangeAddressable>(anchor, uno::UNO_QUERY).is() &&
            !uno::Reference<sheet::XSpreadsheet>(anchor, uno::UNO_QUERY).is();
        boxes.push_back({shape->getPosition().X, shape->getPosition().Y, shape->getSize().Width,
                         shape->getSize().Height, toCell});
    }
    return boxes;
}

uno::Reference<sheet::XSpreadsheet> sheetNamed(const CalcDocument& document, const QString& name) {
    return uno::Reference<sheet::XSpreadsheet>(
        document.spreadsheet->getSheets()->getByName(toUno(name)), uno::UNO_QUERY_THROW);
}

QStringList sheetNamesInOrder(const CalcDocument& document) {
    return sheetNames(document);
}

CalcApplication& calcOf(tamblor::engine::SpreadsheetApplication& app) {
    // A reference dynamic_cast throws std::bad_cast when the application is not a CalcApplication.
    return dynamic_cast<CalcApplication&>(app);
}

QString sheetNameOfFile(const QString& fileName) {
    QString name = fileName;
    // Dots and square brackets are dropped and at most 30 characters kept: "x[1].png" becomes
    // "x1png".
    name.remove('.').remove('[').remove(']');
    return name.left(30);
}

bool instanceAnswers(const QString& pipeName) {
    try {
        // Any session that attaches counts as an answer; it is dropped again at once.
        CalcSession::attach(pipeName);
        return true;
    } catch (const tamblor::engine::AutomationError&) {
        return false;
    }
}

namespace {

// The launcher and office processes started for that pipe, found by their command lines.
QList<pid_t> processesOf(const QString& pipeName) {
    QList<pid_t> found;
    // The trailing semicolon stops a pipe name from also matching a longer name that starts with
    // it.
    const QByteArray needle = "name=" + pipeName.toUtf8() + ";";
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isPid = false;
        // Entries of /proc that are not numbers fail isPid and are skipped.
        const pid_t pid = entry.toInt(&isPid);
        QFile cmdline("/proc/" + entry + "/cmdline");
        if (isPid && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(needle))
            found << pid;
    }
    return found;
}

} // namespace

bool endInstance(const QString& pipeName) {
    // The connection stays open until the office has gone: soffice can hang on its way out when
    // a client drops its connection during termination.
    std::shared_ptr<CalcSession> session;
    try {
        session = CalcSession::attach(pipeName);
        uno::Reference<container::XEnumerationAccess> components(
            session->desktop()->getComponents(), uno::UNO_QUERY_THROW);
        auto all = components->createEnumeration();
        // The documents are gathered first and closed only after the enumeration has been walked
        // to its end.
        std::vector<uno::Reference<util::XCloseable>> open;
        while (all->hasMoreElements()) {
            uno::Reference<util::XCloseable> closeable(all->nextElement(), uno::UNO_QUERY);
            if (closeable.is())
                open.push_back(closeable);
        }
        for (const auto& closeable : open)
            closeable->close(true);
        session->desktop()->terminate();
    } catch (const uno::Exception&) {
        // The instance goes away while it answers.
    } catch (const tamblor::engine::AutomationError&) {
    }
    // The check runs up to 150 times, 100 ms apart, so it waits for about 15 s in all.
    for (int i = 0; i < 150 && !processesOf(pipeName).isEmpty(); ++i)
        QThread::msleep(100);
    const QList<pid_t> left = processesOf(pipeName);
    // soffice now and then hangs on its way out; the test must not leave it behind.
    for (pid_t pid : left)
        ::kill(pid, SIGKILL);
    // The session is let go only now, after the processes have gone or been killed.
    session.reset();
    // True only when nothing had to be killed.
    return left.isEmpty();
}

} // namespace calctest
