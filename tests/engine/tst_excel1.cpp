// The procedures over the spreadsheet interface.
#include "engine/AutomationError.h"
#include "engine/Excel1.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "package/XlsxStorage.h"
#include "platform/ScriptedMessageBoxService.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor;

namespace {

// A provider whose running instance gives the name it is told, or none runs at all.
class RunningInstanceProvider final : public engine::ApplicationProvider {
public:
    RunningInstanceProvider(engine::ApplicationProvider& real, QString genuineName, bool running)
        : m_real(real), m_genuine(std::move(genuineName)), m_running(running) {}
    std::shared_ptr<engine::SpreadsheetApplication> create() override { return m_real.create(); }
    std::shared_ptr<engine::SpreadsheetApplication> attach() override {
        if (!m_running)
            throw engine::AutomationError(QStringLiteral("Operation unavailable"));
        return m_real.attach();
    }
    QString applicationName() const override { return m_genuine; }

private:
    engine::ApplicationProvider& m_real;
    QString m_genuine;
    bool m_running;
};

} // namespace

class TestExcel1 : public QObject {
    Q_OBJECT

private slots:
    void init();

    void sheetNamesLoseBracketsAndKeepThirty_data();
    void sheetNamesLoseBracketsAndKeepThirty();
    void theRunningQuestionIsComposedExactly();
    void theRunningQuestionDecides_data();
    void theRunningQuestionDecides();
    void aPictureTheApplicationRejectsLeavesNoTrace();

private:
    sheets::XlsxStorage m_storage;
    std::unique_ptr<engine::inprocess::InProcessApplicationProvider> m_provider;
    platform::ScriptedMessageBoxService m_boxes;
};

void TestExcel1::init() {
    m_provider = std::make_unique<engine::inprocess::InProcessApplicationProvider>(m_storage);
    m_boxes.clear();
    m_boxes.setApplicationTitle(QStringLiteral("Tamblor"));
}

void TestExcel1::sheetNamesLoseBracketsAndKeepThirty_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a short text stays as it is") << "holiday"
                                                 << "holiday";
    QTest::newRow("a letter in square brackets is the letter alone") << "[a]"
                                                                     << "a";
    QTest::newRow("every bracket goes, wherever it is") << "a[b]]c["
                                                        << "abc";
    QTest::newRow("31 characters keep their first 30")
        << QStringLiteral("abcdefghijklmnopqrstuvwxyz01234") << "abcdefghijklmnopqrstuvwxyz0123";
    QTest::newRow("brackets go before the cut")
        << QStringLiteral("[[abcdefghijklmnopqrstuvwxyz0123") << "abcdefghijklmnopqrstuvwxyz0123";
    QTest::newRow("other forbidden characters are left for the application") << "a/b:c"
                                                                             << "a/b:c";
    QTest::newRow("an empty text stays empty") << ""
                                               << "";
}

void TestExcel1::sheetNamesLoseBracketsAndKeepThirty() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(engine::MakeSheetName(text), expected);
}

void TestExcel1::theRunningQuestionIsComposedExactly() {
    QCOMPARE(engine::excelRunningQuestion(),
             QStringLiteral("Excel may be open. It is recommended that you close Excel first.\r"
                            "Use Ctrl+Alt+Del > Task Manager > EXCEL.EXE if necessary.\r\n\r\n"
                            "Would you like to proceed anyway?"));
}

void TestExcel1::theRunningQuestionDecides_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("genuineName");
    QTest::addColumn<int>("answer"); // -1: no question expected, 0: No, 1: Yes
    QTest::addColumn<bool>("stop");
    QTest::newRow("no running instance proceeds without a question")
        << false << "Tamblor Sheets" << -1 << false;
    QTest::newRow("an instance with another name counts as not running")
        << true << "Microsoft Excel" << -1 << false;
    QTest::newRow("a genuine instance and Yes proceeds") << true << "Tamblor Sheets" << 1 << false;
    QTest::newRow("a genuine instance and No stops") << true << "Tamblor Sheets" << 0 << true;
}

void TestExcel1::theRunningQuestionDecides() {
    QFETCH(bool, running);
    QFETCH(QString, genuineName);
    QFETCH(int, answer);
    QFETCH(bool, stop);
    auto instance = m_provider->create(); // held, so attach finds it
    RunningInstanceProvider provider(*m_provider, genuineName, running);
    if (answer >= 0)
        m_boxes.queueAnswer(answer == 1);
    QCOMPARE(engine::WarnIfExcelRunning(provider, m_boxes), stop);
    QCOMPARE(m_boxes.boxes().size(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        QCOMPARE(m_boxes.boxes().front().kind, platform::ScriptedMessageBoxService::Kind::YesNo);
        QCOMPARE(m_boxes.boxes().front().text, engine::excelRunningQuestion());
        QCOMPARE(m_boxes.boxes().front().caption, QStringLiteral("Tamblor"));
    }
}

void TestExcel1::aPictureTheApplicationRejectsLeavesNoTrace() {
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("readme.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("plain text");
    text.close();
    auto app = m_provider->create();
    app->workbooks()->add();
    engine::InsertAndSelectPicture(*app, text.fileName());
    engine::InsertPictureOnActiveSheet(*app, text.fileName());
    engine::InsertPictureOnActiveSheet(*app, dir.filePath(QStringLiteral("missing.png")));
    QCOMPARE(app->activeSheet()->pictures()->count(), 0);
    // No workbook at all: the error is ignored just the same.
    engine::InsertAndSelectPicture(*m_provider->create(), text.fileName());
}

QTEST_MAIN(TestExcel1)
#include "tst_excel1.moc"
