/*
 * Checks sheetNameRefusal against a workbook whose other sheets are Sheet2 and Data. A non-empty
 * reason means the name is refused.
 */
#include "engine/calc/SheetNameRules.h"

#include <QTest>

using tamblor::engine::calc::sheetNameRefusal;

class TestSheetNameRules : public QObject {
    Q_OBJECT
private slots:
    void refusal_data();
    void refusal();
};

void TestSheetNameRules::refusal_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    const QStringList forbidden{":", "\\", "/", "?", "*", "[", "]"};
    QTest::newRow("an ordinary name is accepted") << "holiday2021" << false;
    // 31 characters is the longest name accepted; the next row shows that 32 is refused.
    QTest::newRow("a name of exactly 31 characters is accepted") << QString(31, 'x') << false;
    QTest::newRow("a name of 32 characters is refused") << QString(32, 'x') << true;
    QTest::newRow("the empty name is refused") << "" << true;
    for (const QString& c : forbidden)
        QTest::addRow("a name holding %s is refused", qPrintable(c)) << "a" + c + "b" << true;
    QTest::newRow("a leading apostrophe is refused") << "'quoted" << true;
    QTest::newRow("a trailing apostrophe is refused") << "quoted'" << true;
    QTest::newRow("an apostrophe inside is accepted") << "it's" << false;
    // The comparison with existing names ignores case: SHEET2 clashes with Sheet2.
    QTest::newRow("another sheet's name in other case is refused") << "SHEET2" << true;
    QTest::newRow("spaces and unicode are accepted") << "Umlaut äöü 日本" << false;
}

void TestSheetNameRules::refusal() {
    QFETCH(QString, name);
    QFETCH(bool, refused);
    const QString reason = sheetNameRefusal(name, {"Sheet2", "Data"});
    QCOMPARE(!reason.isEmpty(), refused);
}

QTEST_GUILESS_MAIN(TestSheetNameRules)
#include "tst_sheetnamerules.moc"
