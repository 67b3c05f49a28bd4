#include "guard/Guard.h"
#include "platform/ScriptedMessageBoxService.h"

#include <QTest>
#include <stdexcept>

using namespace tamblor;
using platform::MessageIcon;
using platform::ScriptedMessageBoxService;

namespace {
void fail(const char* description) {
    throw std::runtime_error(description);
}
} // namespace

class TestGuard : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ScriptedMessageBoxService> m_boxes;

private slots:
    void init() {
        m_boxes = std::make_unique<ScriptedMessageBoxService>();
        m_boxes->setApplicationTitle(QStringLiteral("Tamblor"));
    }

    void theReportIsComposedExactly_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("request");
        QTest::newRow("with an address, a screenshot is e-mailed to it")
            << "help@maker.test"
            << "Please email screenshot of this message to help@maker.test";
        QTest::newRow("without one, the text goes to whoever gave the user the program")
            << ""
            << "Please send the text of this message to whoever gave you this program.";
    }
    void theReportIsComposedExactly() {
        QFETCH(QString, address);
        QFETCH(QString, request);
        QCOMPARE(guard::composeErrorReport(QStringLiteral("Disk full"),
                                           guard::GuardedProcedure::FormLoad, 132, address),
                 QStringLiteral("Disk full\r\nin Tamblor2021/08/31.Form1.Form_Load at line "
                                "132\r\r") +
                     request);
    }

    void theBuildNamesNoAddressUnlessConfigured() {
        QCOMPARE(guard::supportAddress(), QStringLiteral(TAMBLOR_TEST_SUPPORT_ADDRESS));
        QVERIFY(guard::composeErrorReport(QString(), guard::GuardedProcedure::FormLoad, 100)
                    .endsWith(guard::supportAddress().isEmpty()
                                  ? QStringLiteral("whoever gave you this program.")
                                  : guard::supportAddress()));
    }

    void locationTexts_data() {
        QTest::addColumn<int>("procedure");
        QTest::addColumn<QString>("location");
        QTest::newRow("the insert run names its button")
            << int(guard::GuardedProcedure::PushButton2Click)
            << QStringLiteral("in Tamblor2021/08/31.Form1.PushButton2_Click ");
        QTest::newRow("the folder scan names its own module")
            << int(guard::GuardedProcedure::GetSubDirectories2016)
            << QStringLiteral("in DorimundTitle2021/08/31.AddFolder.GetSubDirectories2016 ");
        QTest::newRow("the sample button is the last of the window's")
            << int(guard::GuardedProcedure::PushButton9Click)
            << QStringLiteral("in Tamblor2021/08/31.Form1.PushButton9_Click ");
    }
    void locationTexts() {
        QFETCH(int, procedure);
        QFETCH(QString, location);
        QCOMPARE(guard::locationText(guard::GuardedProcedure(procedure)), location);
    }

    void aFailureInTheFirstLineReportsLine100AndTheProcedureGoesOn() {
        guard::Guard g(guard::GuardedProcedure::PushButton7Click, *m_boxes);
        bool secondRan = false;
        QVERIFY(!g.line(100, [] { fail("first"); }));
        QVERIFY(g.line(102, [&] { secondRan = true; }));
        QVERIFY(secondRan);
        QCOMPARE(m_boxes->boxes().size(), 1);
        const auto& box = m_boxes->boxes().first();
        QCOMPARE(box.caption, QStringLiteral("Application Error"));
        QCOMPARE(box.icon, MessageIcon::Warning);
        QCOMPARE(box.kind, ScriptedMessageBoxService::Kind::Ok);
        QVERIFY(box.text.startsWith(QStringLiteral(
            "first\r\nin Tamblor2021/08/31.Form1.PushButton7_Click at line 100\r\r")));
    }

    void twoFailuresGiveTwoBoxesWithTheirOwnLines() {
        guard::Guard g(guard::GuardedProcedure::FormLoad, *m_boxes);
        int reached = 0;
        g.line(100, [] {});
        g.line(102, [] { fail("a"); });
        g.line(104, [] {});
        g.line(106, [] { fail("b"); });
        g.line(108, [&] { reached = 108; });
        QCOMPARE(reached, 108);
        QCOMPARE(m_boxes->boxes().size(), 2);
        QVERIFY(m_boxes->boxes().at(0).text.contains(QStringLiteral("at line 102\r")));
        QVERIFY(m_boxes->boxes().at(1).text.contains(QStringLiteral("at line 106\r")));
    }

    void aFailingConditionRunsItsBranch() {
        guard::Guard g(guard::GuardedProcedure::FormLoad, *m_boxes);
        bool branchRan = false;
        if (g.test(104, []() -> bool { throw std::runtime_error("cannot test"); }))
            g.line(106, [&] { branchRan = true; });
        QVERIFY(branchRan);
        QCOMPARE(m_boxes->boxes().size(), 1);
        QCOMPARE(g.currentLine(), 106);
    }

    void anEmptyDescriptionStartsTheMessageWithTheLineBreak() {
        guard::Guard g(guard::GuardedProcedure::PushButton8Click, *m_boxes);
        g.line(100, [] { fail(""); });
        QVERIFY(m_boxes->boxes().first().text.startsWith(
            QStringLiteral("\r\nin Tamblor2021/08/31.Form1.PushButton8_Click at line 100")));
    }

    void anEndedProcedureRunsNoMoreLines() {
        guard::Guard g(guard::GuardedProcedure::PushButton1Click, *m_boxes);
        bool ran = false;
        g.line(100, [&] { g.end(); });
        QVERIFY(!g.line(102, [&] { ran = true; }));
        QVERIFY(!ran);
        QVERIFY(m_boxes->boxes().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGuard)
#include "tst_guard.moc"
