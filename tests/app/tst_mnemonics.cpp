/*
 * Checks shownText and mnemonicOf on one table of captions, so that each row gives the caption
 * both results together. shownText gives the text a control displays. mnemonicOf gives the key
 * marked by a single ampersand. A change in how either helper handles doubled, trailing or missing
 * ampersands fails in the same row.
 */
#include "app/Mnemonics.h"

#include <QTest>

using namespace tamblor::app;

class TestMnemonics : public QObject {
    Q_OBJECT
private slots:
    void captionsShowWithoutTheirMarker_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("mnemonic");
        // The expected mnemonic is lower case even though the caption marks a capital letter, so
        // mnemonicOf folds case.
        QTest::newRow("a marked first letter") << "&Help"
                                               << "Help"
                                               << "h";
        QTest::newRow("a marked letter inside a word") << "Move &Down"
                                                       << "Move Down"
                                                       << "d";
        QTest::newRow("a doubled ampersand is one ampersand and no marker") << "Salt && &Pepper"
                                                                            << "Salt & Pepper"
                                                                            << "p";
        QTest::newRow("a marked dot") << "&..."
                                      << "..."
                                      << ".";
        QTest::newRow("no marker") << "Stop"
                                   << "Stop"
                                   << "";
        // An ampersand with nothing after it marks no key, so it stays in the shown text and gives
        // no mnemonic.
        QTest::newRow("a lone ampersand at the end is shown") << "A&"
                                                              << "A&"
                                                              << "";
    }
    void captionsShowWithoutTheirMarker() {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QFETCH(QString, mnemonic);
        QCOMPARE(shownText(caption), shown);
        const QChar m = mnemonicOf(caption);
        // A null QChar would make a one-character string, not an empty one, so it is turned into
        // an empty QString to match the rows without a marker.
        QCOMPARE(m.isNull() ? QString() : QString(m), mnemonic);
    }
};

QTEST_GUILESS_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
