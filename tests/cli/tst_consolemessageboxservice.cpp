/*
 * Checks how the console message-box service behaves in a batch run. A warning box that holds an
 * error report goes to standard error as one prefixed line, without its closing request. An OK box
 * prints nothing, and a yes/no question is answered yes and echoed with its answer. Quiet mode
 * drops the echoed answer and mute() drops the report line, yet each row still counts the report
 * once. The second test passes a report built by guard::composeErrorReport through cli::oneLine,
 * so the two stay in step.
 */
#include "cli/ConsoleMessageBoxService.h"
#include "guard/ErrorReport.h"

#include <QtTest>

using namespace tamblor;
using cli::ConsoleMessageBoxService;

class TestConsoleMessageBoxService : public QObject {
    Q_OBJECT

private slots:
    // What a batch run prints for each kind of box.
    void printsErrorsAndAnswersQuestions_data() {
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QString>("expected");
        const QString report =
            "tamblor: error: The file is gone. In PushButton2_Click at line 144\n";
        // The box text below turns into this line: the "\r\n" becomes one space, and everything
        // from the "\r\r" on (the screenshot request) is dropped.
        QTest::newRow("a report is one line without the screenshot request")
            << false << false << report + "tamblor: Go on? Yes\n";
        QTest::newRow("quiet keeps reports, drops the answered question")
            << true << false << report;
        QTest::newRow("muted reports follow from a failure already printed")
            << false << true << "tamblor: Go on? Yes\n";
    }
    void printsErrorsAndAnswersQuestions() {
        QFETCH(bool, quiet);
        QFETCH(bool, muted);
        QFETCH(QString, expected);
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        // Both streams write into strings, so the test can compare exactly what each one received.
        cli::Console console{outStream, errStream, false};
        ConsoleMessageBoxService boxes(console, quiet);
        // mute() comes before any box, so the report shown next is the one it silences.
        if (muted)
            boxes.mute();
        boxes.okWithCaption(QStringLiteral("The file is gone.\r\nIn PushButton2_Click at line "
                                           "144\r\rPlease email a screenshot of this message."),
                            QStringLiteral("Application Error"), platform::MessageIcon::Warning);
        boxes.ok(QStringLiteral("Done."));
        // The question needs no input and answers yes in every row.
        QVERIFY(boxes.yesNo(QStringLiteral("Go on?")));
        // QTextStream buffers, so without this flush the string could still lack the last lines.
        errStream.flush();
        QCOMPARE(err, expected);
        // Even a muted report is counted, so the count is 1 in every row.
        QCOMPARE(boxes.reportCount(), 1);
        // Standard output stays empty; the plain "Done." box prints nowhere.
        QVERIFY(out.isEmpty());
    }

    void aRealReportBecomesOneLine() {
        const QString line = cli::oneLine(guard::composeErrorReport(
            QStringLiteral("Not a picture."), guard::GuardedProcedure::PushButton2Click, 144));
        QVERIFY(line.startsWith(QStringLiteral("Not a picture. ")));
        QVERIFY(line.endsWith(QStringLiteral("at line 144")));
        // Both CR and LF must be gone, not just the "\r\n" pairs.
        QVERIFY(!line.contains('\r') && !line.contains('\n'));
    }
};

QTEST_GUILESS_MAIN(TestConsoleMessageBoxService)
#include "tst_consolemessageboxservice.moc"
