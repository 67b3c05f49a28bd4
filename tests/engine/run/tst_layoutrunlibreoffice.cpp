// A catalogue the layout run saved, read back by LibreOffice: the pictures anchored in their own
// cells, and sorting the rows there (over UNO, by a Python script) carries them along.
#include "engine/run/LayoutRun.h"
#include "tests/engine/run/LayoutRunFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace tamblor::engine;
using layout::Caption;
using layout::Flow;

class TestLayoutRunLibreOffice : public QObject {
    Q_OBJECT

    std::unique_ptr<LayoutRunFixture> m_f;

    // The script's report of the first sheet's pictures before and after the sort.
    QJsonObject sortInLibreOffice(const QString& workbook, const QString& range, int column) {
        QProcess python;
        python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(TAMBLOR_SOURCE_DIR "/tests/engine/run/sort_in_libreoffice.py"),
                      workbook, range, QString::number(column),
                      m_f->files.filePath(QStringLiteral("profile"))});
        if (!python.waitForFinished(300000) || python.exitCode() != 0)
            return {};
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

private slots:
    void init() { m_f = std::make_unique<LayoutRunFixture>(); }
    void cleanup() { m_f.reset(); }

    void sortingTheRowsCarriesThePicturesInTheirCells() {
        auto book = m_f->app->workbooks()->add();
        auto sheet = m_f->app->activeSheet();
        // One per row below each other from A1, the file name to the right, linked.
        const auto result = layOutPictures(
            *sheet, m_f->mixed(), {{{0, 0}, Flow::Below, 0, 0, true, Caption::Right}, true});
        QCOMPARE(result.inserted, 3);
        const QString saved = m_f->files.filePath(QStringLiteral("catalogue.xlsx"));
        book->saveAs(saved);

        const QJsonObject seen = sortInLibreOffice(saved, QStringLiteral("A1:B3"), 1);
        QVERIFY2(!seen.isEmpty(), "the script reported nothing");
        const QJsonArray before = seen.value(QStringLiteral("before")).toArray();
        const QJsonArray after = seen.value(QStringLiteral("after")).toArray();
        QCOMPARE(before.size(), 3);
        QCOMPARE(after.size(), 3);
        const QStringList names{QStringLiteral("wide.jpg"), QStringLiteral("tall.jpg"),
                                QStringLiteral("small.jpg")};
        // Read back: each picture in column A of its own row, beside its name, sized with it.
        for (int i = 0; i < 3; ++i) {
            const QJsonObject picture = before[i].toObject();
            QCOMPARE(picture.value(QStringLiteral("row")).toInt(), i);
            QCOMPARE(picture.value(QStringLiteral("column")).toInt(), 0);
            QVERIFY(picture.value(QStringLiteral("resize")).toBool());
            QCOMPARE(picture.value(QStringLiteral("label")).toString(), names[i]);
        }
        // Sorted by name: small, tall, wide; each picture is still beside its own name. (The sort
        // moves cells, not row heights: a picture sized with its cell takes its new row's size.)
        const QList<int> sortedRow{2, 1, 0};
        for (int i = 0; i < 3; ++i) {
            const QJsonObject picture = after[i].toObject();
            QCOMPARE(picture.value(QStringLiteral("label")).toString(), names[i]);
            QCOMPARE(picture.value(QStringLiteral("row")).toInt(), sortedRow[i]);
            QCOMPARE(picture.value(QStringLiteral("column")).toInt(), 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestLayoutRunLibreOffice)
#include "tst_layoutrunlibreoffice.moc"
