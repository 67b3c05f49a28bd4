// The procedures over the spreadsheet interface.
#include "engine/AutomationError.h"
#include "engine/Excel1.h"
#include "engine/IsInstalled.h"
#include "engine/SpreadsheetApplication.h"
#include "engine/inprocess/InProcessApplicationProvider.h"
#include "platform/ScriptedMessageBoxService.h"
#include "sheets/package/XlsxStorage.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor;

namespace {

// A provider whose running instance gives the name it is told, or none runs at all.
class RunningInstanceProvider final : public engine::ApplicationProvider {
public:
    // Wraps a real provider: create goes straight through, attach fails unless running is true,
    // and applicationName reports genuineName rather than the real instance's name; product
    // defaults to TamblorSheets.
    RunningInstanceProvider(
        engine::ApplicationProvider& real, QString genuineName, bool running,
        engine::SpreadsheetProduct product = engine::SpreadsheetProduct::TamblorSheets)
        : m_real(real), m_genuine(std::move(genuineName)), m_running(running), m_product(product) {}
    std::shared_ptr<engine::SpreadsheetApplication> create() override { return m_real.create(); }
    std::shared_ptr<engine::SpreadsheetApplication> attach() override {
        // Throwing here makes attach behave as if no instance were running.
        if (!m_running)
            throw engine::AutomationError(QStringLiteral("Operation unavailable"));
        return m_real.attach();
    }
    QString applicationName() const override { return m_genuine; }
    engine::SpreadsheetProduct product() const override { return m_product; }

private:
    // A reference, so the wrapped provider must outlive this object; in these tests it is
    // m_provider, which lasts for the whole test.
    engine::ApplicationProvider& m_real;
    QString m_genuine;
    bool m_running;
    engine::SpreadsheetProduct m_product;
};

// An application of the given kind that cannot be created.
class MissingProvider final : public engine::ApplicationProvider {
public:
    // create always throws an AutomationError and attach goes through create, so both fail; only
    // the product can be chosen.
    explicit MissingProvider(engine::SpreadsheetProduct product) : m_product(product) {}
    std::shared_ptr<engine::SpreadsheetApplication> create() override {
        throw engine::AutomationError(QStringLiteral("not installed"));
    }
    std::shared_ptr<engine::SpreadsheetApplication> attach() override { return create(); }
    engine::SpreadsheetProduct product() const override { return m_product; }

private:
    engine::SpreadsheetProduct m_product;
};

// Words of the other system that no text may give to users here.
const QStringList kForeignWords{"Excel", "EXCEL.EXE", "Task Manager", "Ctrl+Alt+Del"};

} // namespace

class TestExcel1 : public QObject {
    Q_OBJECT

private slots:
    void init();

    void sheetNamesLoseBracketsAndKeepThirty_data();
    void sheetNamesLoseBracketsAndKeepThirty();
    void textsNameTheApplicationInUseInTheirOwnShape_data();
    void textsNameTheApplicationInUseInTheirOwnShape();
    void theRunningQuestionDecides_data();
    void theRunningQuestionDecides();
    void aPictureTheApplicationRejectsLeavesNoTrace();
    void openingFailsAsGoneOnlyWhenNoInstanceCanBeCreated();

private:
    // Declared before m_provider, which init builds over it, so the storage outlives every
    // provider.
    sheets::XlsxStorage m_storage;
    std::unique_ptr<engine::inprocess::InProcessApplicationProvider> m_provider;
    platform::ScriptedMessageBoxService m_boxes;
};

// Each test gets a fresh provider, and the box service is emptied and given the caption "Tamblor",
// which theRunningQuestionDecides checks as the caption of the box.
void TestExcel1::init() {
    m_provider = std::make_unique<engine::inprocess::InProcessApplicationProvider>(m_storage);
    m_boxes.clear();
    m_boxes.setApplicationTitle(QStringLiteral("Tamblor"));
}

// MakeSheetName first removes every '[' and ']' and then keeps at most 30 characters. In the
// "brackets go before the cut" row the text is 2 brackets plus 30 other characters, 32 in all;
// removing the brackets leaves exactly 30, which are kept whole, while cutting first would keep
// "[[" plus 28 characters and lose "23".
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
    // Only brackets are removed; '/' and ':' pass through unchanged.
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

// Each product has its own name, install hint and process name, and the texts are checked against
// the values in its row.
void TestExcel1::textsNameTheApplicationInUseInTheirOwnShape_data() {
    QTest::addColumn<engine::SpreadsheetProduct>("product");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("installHint");
    QTest::addColumn<QString>("process");
    QTest::newRow("the built-in application: installed with Tamblor, ended as tamblor-sheets")
        << engine::SpreadsheetProduct::TamblorSheets << "Tamblor Sheets"
        << "installed with Tamblor"
        << "tamblor-sheets";
    QTest::newRow("LibreOffice Calc: installed through the package manager, ended as soffice.bin")
        << engine::SpreadsheetProduct::LibreOfficeCalc << "LibreOffice Calc"
        << "through the package manager"
        << "soffice.bin";
}

void TestExcel1::textsNameTheApplicationInUseInTheirOwnShape() {
    QFETCH(engine::SpreadsheetProduct, product);
    QFETCH(QString, name);
    QFETCH(QString, installHint);
    QFETCH(QString, process);

    // Create fails, so the check returns false and shows the not-installed text as the first box.
    MissingProvider missing(product);
    QVERIFY(!engine::CheckExcelInstalled(missing, m_boxes));
    // Keeps a live built-in instance for the rest of the test so that the wrapper's attach
    // succeeds.
    auto running = m_provider->create();
    // The genuine name matches the in-process instance in both rows while the product changes, so
    // the texts follow product() and not the running instance.
    RunningInstanceProvider genuine(*m_provider, QStringLiteral("Tamblor Sheets"), true, product);
    // Yes is queued for the question, so WarnIfExcelRunning returns false and the run goes on; two
    // boxes were shown in all.
    m_boxes.queueAnswer(true);
    QVERIFY(!engine::WarnIfExcelRunning(genuine, m_boxes));
    QCOMPARE(m_boxes.boxes().size(), 2);
    const QString notInstalled = m_boxes.boxes().at(0).text;
    const QString question = m_boxes.boxes().at(1).text;

    // Paragraphs are separated by CRLF CRLF; five of them are the error line followed by four
    // numbered points.
    const QStringList paragraphs = notInstalled.split(QStringLiteral("\r\n\r\n"));
    QCOMPARE(paragraphs.size(), 5);
    QCOMPARE(
        paragraphs[0],
        QStringLiteral("Error 842001. A normal instance of %1 could not be created.").arg(name));
    QVERIFY(paragraphs[1].startsWith(
        QStringLiteral("1. Please make sure %1 is installed on this computer").arg(name)));
    QVERIFY2(paragraphs[1].contains(installHint), qPrintable(paragraphs[1]));
    QVERIFY(paragraphs[2].startsWith(QStringLiteral("2. Please ")));
    QVERIFY(paragraphs[3].startsWith(QStringLiteral("3. Please make sure that ")));
    QVERIFY(paragraphs[4].startsWith(
        QStringLiteral("4. All versions of %1 are supported by this software except").arg(name)));
    for (const QString& paragraph : paragraphs) {
        QVERIFY(paragraph.endsWith(QLatin1Char('.')));
        // Each paragraph is a single line: no '\r' or '\n' is left after splitting on the
        // blank-line separator.
        QVERIFY(!paragraph.contains(QLatin1Char('\r')) && !paragraph.contains(QLatin1Char('\n')));
    }

    // The first line of the question ends in a bare '\r', not in CRLF.
    const QString first =
        QStringLiteral("%1 may be open. It is recommended that you close %1 first.\r").arg(name);
    QVERIFY2(question.startsWith(first), qPrintable(question));
    const QString rest = question.mid(first.size());
    QVERIFY(
        rest.endsWith(QStringLiteral(" if necessary.\r\n\r\nWould you like to proceed anyway?")));
    // The middle part shows the process name after "> " and mentions kill, in the shape of a shell
    // command that ends the process.
    QVERIFY(rest.contains(QStringLiteral("> ") + process + QLatin1Char(' ')));
    QVERIFY(rest.contains(QStringLiteral("kill")));
    // Three '\r' in all: the bare one after the first line and the two in the CRLF CRLF before the
    // closing question, so the middle part has none.
    QCOMPARE(question.count(QLatin1Char('\r')), 3);

    QCOMPARE(engine::applicationTexts(product).help,
             QStringLiteral("The %1 file must be closed in order to insert pictures into it.")
                 .arg(name));
    // No text shown for either product may contain any of kForeignWords.
    for (const QString& word : kForeignWords) {
        QVERIFY2(!notInstalled.contains(word), qPrintable(word));
        QVERIFY2(!question.contains(word), qPrintable(word));
        QVERIFY2(!engine::applicationTexts(product).help.contains(word), qPrintable(word));
    }
}

void TestExcel1::theRunningQuestionDecides_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("genuineName");
    QTest::addColumn<int>("answer"); // -1: no question expected, 0: No, 1: Yes
    QTest::addColumn<bool>("stop");
    QTest::newRow("no running instance proceeds without a question")
        << false << "Tamblor Sheets" << -1 << false;
    // attach succeeds, but applicationName differs from the running instance's name, so no
    // question is asked and the run goes on.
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
    // An answer is queued only when the row expects a question.
    if (answer >= 0)
        m_boxes.queueAnswer(answer == 1);
    QCOMPARE(engine::WarnIfExcelRunning(provider, m_boxes), stop);
    // One box when a question is expected, none otherwise.
    QCOMPARE(m_boxes.boxes().size(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        QCOMPARE(m_boxes.boxes().front().kind, platform::ScriptedMessageBoxService::Kind::YesNo);
        // The wrapper's product defaults to TamblorSheets, so the question is that product's
        // runningQuestion text.
        QCOMPARE(
            m_boxes.boxes().front().text,
            engine::applicationTexts(engine::SpreadsheetProduct::TamblorSheets).runningQuestion);
        QCOMPARE(m_boxes.boxes().front().caption, QStringLiteral("Tamblor"));
    }
}

void TestExcel1::aPictureTheApplicationRejectsLeavesNoTrace() {
    QTemporaryDir dir;
    // A file with a .png name but plain text inside, which the application cannot take as a
    // picture.
    QFile text(dir.filePath(QStringLiteral("readme.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("plain text");
    text.close();
    auto app = m_provider->create();
    app->workbooks()->add();
    // Three insertions that fail: the text file through both procedures, then a path that does not
    // exist. None may throw out of the procedure, and the sheet ends with no picture.
    engine::InsertAndSelectPicture(*app, text.fileName());
    engine::InsertPictureOnActiveSheet(*app, text.fileName());
    engine::InsertPictureOnActiveSheet(*app, dir.filePath(QStringLiteral("missing.png")));
    QCOMPARE(app->activeSheet()->pictures()->count(), 0);
    // No workbook at all: the error is ignored just the same.
    engine::InsertAndSelectPicture(*m_provider->create(), text.fileName());
}

// OpenWorkbookInNewExcel tells two failures apart by kind: ApplicationGone when the provider
// cannot create an instance, Refused when an instance exists but rejects the file.
void TestExcel1::openingFailsAsGoneOnlyWhenNoInstanceCanBeCreated() {
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("notes.xlsx")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("plain text, not a workbook");
    text.close();
    MissingProvider missing(engine::SpreadsheetProduct::TamblorSheets);
    // Returns the AutomationError kind as an int, or -1 when the open succeeds.
    const auto kindOf = [&](engine::ApplicationProvider& provider) {
        try {
            engine::OpenWorkbookInNewExcel(provider, text.fileName());
        } catch (const engine::AutomationError& error) {
            return int(error.kind());
        }
        return -1;
    };
    QCOMPARE(kindOf(missing), int(engine::AutomationError::Kind::ApplicationGone));
    // The in-process application starts but cannot open plain text as a workbook, so the error is
    // Refused and not ApplicationGone.
    QCOMPARE(kindOf(*m_provider), int(engine::AutomationError::Kind::Refused));
}

QTEST_MAIN(TestExcel1)
#include "tst_excel1.moc"
