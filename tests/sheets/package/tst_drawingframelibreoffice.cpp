#include "model/SheetsApplication.h"
#include "package/XlsxStorage.h"
#include "pictureoptions/ExifOrientation.h"
#include "tests/OrientedPicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace tamblor::sheets;
using tamblor::pictureoptions::turnForOrientation;

namespace {

bool red(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

bool grey(QRgb pixel) {
    return qAbs(qRed(pixel) - 128) < 30 && qAbs(qGreen(pixel) - 128) < 30 &&
           qAbs(qBlue(pixel) - 128) < 30;
}

// The boxes of the picture (grey or red pixels) and of its red corner in a rendered page.
struct Found {
    QRect picture;
    QRect corner;
};

Found find(const QImage& page) {
    Found found;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            if (red(pixel))
                found.corner |= QRect(x, y, 1, 1);
            if (red(pixel) || grey(pixel))
                found.picture |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// Which corner of the box (0/1 for left/right, top/bottom) the mark is in.
QPoint cornerOf(const QRect& box, const QRect& mark) {
    return QPoint(mark.center().x() > box.center().x() ? 1 : 0,
                  mark.center().y() > box.center().y() ? 1 : 0);
}

} // namespace

// Workbooks of the built-in model with photos of every EXIF orientation turned upright, shown by
// LibreOffice: each rendered page shows the photo as the camera meant it.
class DrawingFrameLibreOfficeTest : public QObject {
    Q_OBJECT

    XlsxStorage m_storage;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_soffice;
    QString m_pdftoppm;
    QString m_rendered; // the folder of the pages, one per orientation

    // Each workbook's first page as LibreOffice prints it (to PDF, which Calc exports without
    // the drawing filters its PNG export needs), then as a PNG of 50 DPI made by pdftoppm.
    QString render(const QStringList& files) {
        const QString out = m_dir->filePath(QStringLiteral("rendered"));
        QProcess soffice;
        soffice.start(m_soffice,
                      QStringList{"-env:UserInstallation=" +
                                      QUrl::fromLocalFile(m_dir->filePath("profile")).toString(),
                                  "--headless", "--norestore", "--convert-to", "pdf", "--outdir",
                                  out} +
                          files);
        if (!soffice.waitForFinished(300000))
            soffice.kill();
        for (const QString& file : files) {
            const QString base = out + QLatin1Char('/') + QFileInfo(file).completeBaseName();
            QProcess::execute(m_pdftoppm, {"-r", "50", "-png", "-singlefile", base + ".pdf", base});
        }
        return out;
    }

private slots:
    // One LibreOffice start renders all eight workbooks.
    void initTestCase() {
        m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (m_soffice.isEmpty())
            QFAIL("LibreOffice (soffice) is not installed (tools/debian-packages.txt installs it)");
        m_pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (m_pdftoppm.isEmpty())
            QFAIL("pdftoppm is not installed (tools/debian-packages.txt installs it)");
        m_dir = std::make_unique<QTemporaryDir>();
        QStringList workbooks;
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const QString photo = m_dir->filePath(QStringLiteral("o%1.jpg").arg(orientation));
            QFile file(photo);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(orientedJpeg(orientation, 240, 120));
            file.close();
            SheetsApplication application(m_storage, std::make_shared<ImageStore>(m_dir->path()));
            auto book = application.addWorkbook();
            book->activeSheet()->setActiveCell({1, 1}); // B2
            auto picture = book->activeSheet()->insertPicture(photo);
            const auto turn = turnForOrientation(orientation);
            if (turn.flipHorizontal)
                picture->flip(true);
            if (turn.flipVertical)
                picture->flip(false);
            picture->setRotation(turn.degrees);
            workbooks << m_dir->filePath(QStringLiteral("o%1.xlsx").arg(orientation));
            book->saveAs(workbooks.last());
        }
        m_rendered = render(workbooks);
    }

    void showsEachOrientationUpright_data() {
        QTest::addColumn<int>("orientation");
        for (int o = 1; o <= 8; ++o)
            QTest::addRow("orientation %d", o) << o;
    }
    void showsEachOrientationUpright() {
        QFETCH(int, orientation);
        const QImage page(QStringLiteral("%1/o%2.png").arg(m_rendered).arg(orientation));
        QVERIFY2(!page.isNull(), "LibreOffice rendered no page");
        const Found found = find(page);
        QVERIFY2(found.picture.width() > 20 && !found.corner.isEmpty(), "no picture on the page");
        // Upright as Qt's reader shows the photo by its orientation.
        QByteArray jpeg = orientedJpeg(orientation, 240, 120);
        QBuffer buffer(&jpeg);
        QImageReader reader(&buffer, "jpeg");
        reader.setAutoTransform(true);
        const QImage upright = reader.read();
        const Found meant = find(upright);
        QCOMPARE(found.picture.width() > found.picture.height(),
                 upright.width() > upright.height());
        QCOMPARE(cornerOf(found.picture, found.corner), cornerOf(meant.picture, meant.corner));
    }
};

QTEST_MAIN(DrawingFrameLibreOfficeTest)
#include "tst_drawingframelibreoffice.moc"
