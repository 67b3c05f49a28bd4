#pragma once

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

// Workbooks printed by LibreOffice and looked at: where a marked picture (tests/OrientedPicture.h:
// grey, with a red top-left corner as stored) shows, and which of its corners is red.

// The boxes of the picture (grey or red pixels) and of its red corner in an image.
struct RenderedPicture {
    QRect picture;
    QRect corner;

    // Which corner of the picture (0/1 for left/right, top/bottom) the mark is in.
    QPoint markedCorner() const {
        return QPoint(corner.center().x() > picture.center().x() ? 1 : 0,
                      corner.center().y() > picture.center().y() ? 1 : 0);
    }
    bool landscape() const { return picture.width() > picture.height(); }
};

inline RenderedPicture findMarkedPicture(const QImage& image) {
    auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; };
    auto grey = [](QRgb p) {
        return qAbs(qRed(p) - 128) < 30 && qAbs(qGreen(p) - 128) < 30 && qAbs(qBlue(p) - 128) < 30;
    };
    auto marked = [&](int x, int y) {
        return image.rect().contains(x, y) && (red(image.pixel(x, y)) || grey(image.pixel(x, y)));
    };
    RenderedPicture found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Inside an area of the picture's colours, not a stroke of a printed header's text.
            bool inside = true;
            for (int d = -2; d <= 2 && inside; ++d)
                inside = marked(x + d, y) && marked(x, y + d);
            if (!inside)
                continue;
            found.picture |= QRect(x, y, 1, 1);
            if (red(image.pixel(x, y)))
                found.corner |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// How the photo is meant to be seen: as Qt's reader turns it by its EXIF orientation.
inline RenderedPicture meantPicture(QByteArray jpeg) {
    QBuffer buffer(&jpeg);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(true);
    return findMarkedPicture(reader.read());
}

// Each workbook's first page as LibreOffice prints it (to PDF: Calc's PNG export needs the
// drawing filters), made a PNG of 50 DPI by pdftoppm, in `folder` as NAME.png. One LibreOffice
// of its own profile (under `folder`) prints them all. An empty text when all went well, or
// what is missing.
inline QString printFirstPages(const QStringList& workbooks, const QString& folder) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (soffice.isEmpty() || pdftoppm.isEmpty())
        return QStringLiteral("soffice and pdftoppm are needed (tools/debian-packages.txt)");
    QProcess office;
    office.start(
        soffice,
        QStringList{"-env:UserInstallation=" +
                        QUrl::fromLocalFile(folder + QStringLiteral("/profile")).toString(),
                    "--headless", "--norestore", "--convert-to", "pdf", "--outdir", folder} +
            workbooks);
    if (!office.waitForFinished(300000)) {
        office.kill();
        return QStringLiteral("LibreOffice did not finish printing");
    }
    for (const QString& workbook : workbooks) {
        const QString base = folder + QLatin1Char('/') + QFileInfo(workbook).completeBaseName();
        if (QProcess::execute(pdftoppm, {"-r", "50", "-png", "-singlefile", base + ".pdf", base}) !=
            0)
            return QStringLiteral("pdftoppm could not read %1.pdf").arg(base);
    }
    return QString();
}
