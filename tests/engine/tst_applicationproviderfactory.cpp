// Which implementation "Excel.Application" stands for.
#include "engine/AutomationError.h"
#include "engine/IsInstalled.h"
#include "engine/provider/ApplicationProviderFactory.h"
#include "platform/MemorySettingsStore.h"
#include "platform/ScriptedMessageBoxService.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tamblor;
using engine::ApplicationKind;

// Registers ApplicationKind with Qt's meta-type system so it can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(tamblor::engine::ApplicationKind)

class TestApplicationProviderFactory : public QObject {
    Q_OBJECT

private slots:
    void theSettingDecides_data();
    void theSettingDecides();
    void theBuiltinApplicationIsFoundInTheProgramFolder();
    void withoutTheProgramTheStartUpCheckShowsTheDiagnostic();
};

// A named kind wins whatever calcAvailable says, and names are compared without regard to letter
// case ("BuiltIn" still gives Builtin); only an empty or unknown setting lets calcAvailable
// decide.
void TestApplicationProviderFactory::theSettingDecides_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("calcAvailable");
    QTest::addColumn<ApplicationKind>("expected");
    QTest::newRow("builtin is built-in even with Calc there")
        << "builtin" << true << ApplicationKind::Builtin;
    QTest::newRow("calc is Calc") << "calc" << false << ApplicationKind::Calc;
    QTest::newRow("the case does not matter") << "BuiltIn" << true << ApplicationKind::Builtin;
    QTest::newRow("an empty setting takes Calc when it is there")
        << "" << true << ApplicationKind::Calc;
    QTest::newRow("an empty setting takes the built-in one without Calc")
        << "" << false << ApplicationKind::Builtin;
    // The unknown "excel" with calcAvailable false expects Builtin, the same result the empty
    // setting gets without Calc in the row above.
    QTest::newRow("an unknown setting is an open choice")
        << "excel" << false << ApplicationKind::Builtin;
}

void TestApplicationProviderFactory::theSettingDecides() {
    QFETCH(QString, setting);
    QFETCH(bool, calcAvailable);
    QFETCH(ApplicationKind, expected);
    // This overload takes the setting text and the detection result directly, so it needs neither
    // a settings store nor an installed Calc.
    QCOMPARE(engine::resolveApplicationKind(setting, calcAvailable), expected);
}

void TestApplicationProviderFactory::theBuiltinApplicationIsFoundInTheProgramFolder() {
    platform::MemorySettingsStore settings;
    settings.set(platform::SettingKey::SpreadsheetApplication, QStringLiteral("builtin"));
    // The settings overload reads SpreadsheetApplication from the store and gives the same answer
    // as the text overload for "builtin".
    QCOMPARE(engine::resolveApplicationKind(settings), ApplicationKind::Builtin);
    auto provider =
        engine::makeApplicationProvider(settings, QStringLiteral(TAMBLOR_PROGRAM_FOLDER));
    QCOMPARE(provider->applicationName(), QStringLiteral("Tamblor Sheets"));
    QVERIFY(provider->create() != nullptr);
    platform::ScriptedMessageBoxService boxes;
    // When create succeeds, CheckExcelInstalled returns true and shows no box.
    QVERIFY(engine::CheckExcelInstalled(*provider, boxes));
    QVERIFY(boxes.boxes().isEmpty());
}

void TestApplicationProviderFactory::withoutTheProgramTheStartUpCheckShowsTheDiagnostic() {
    QTemporaryDir emptyFolder;
    platform::MemorySettingsStore settings;
    settings.set(platform::SettingKey::SpreadsheetApplication, QStringLiteral("builtin"));
    // Same setting as before, but the folder is a fresh empty temporary directory, so the built-in
    // application cannot be found.
    auto provider = engine::makeApplicationProvider(settings, emptyFolder.path());
    QVERIFY_THROWS_EXCEPTION(engine::AutomationError, provider->create());
    platform::ScriptedMessageBoxService boxes;
    boxes.setApplicationTitle(QStringLiteral("Tamblor"));
    // The failed create makes the check return false and show exactly one box, whose text is the
    // product's notInstalled text.
    QVERIFY(!engine::CheckExcelInstalled(*provider, boxes));
    QCOMPARE(boxes.texts(),
             QStringList{
                 engine::applicationTexts(engine::SpreadsheetProduct::TamblorSheets).notInstalled});
}

QTEST_MAIN(TestApplicationProviderFactory)
#include "tst_applicationproviderfactory.moc"
