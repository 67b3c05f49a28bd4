// The application a run uses is the one the setting names when the run starts.
#include "engine/AutomationError.h"
#include "engine/provider/ChosenApplicationProvider.h"
#include "engine/provider/UnavailableProvider.h"
#include "platform/MemorySettingsStore.h"

#include <QtTest>

using namespace tamblor;
using engine::ApplicationKind;
using platform::SettingKey;

// Registered so that ApplicationKind works as a QTest data column and with QFETCH.
Q_DECLARE_METATYPE(tamblor::engine::ApplicationKind)

class TestChosenApplicationProvider : public QObject {
    Q_OBJECT
private:
    // Rebuilt in init before every test, so each test starts from an empty store; providers hold a
    // reference to it and are local to one test, so they end before it is replaced.
    std::unique_ptr<platform::MemorySettingsStore> m_settings;
    // Each kind the factory lambda was asked for, in order, so a test can see how many providers
    // were made and of which kind.
    QList<ApplicationKind> m_made;
    // Counts the calls of the Calc detection callback.
    int m_calcLooks = 0;

    // Providers that say which implementation they stand for through their product.
    std::unique_ptr<engine::ChosenApplicationProvider> recordingProvider(bool calcThere) {
        // The provider gets the settings, a factory that is called with the resolved kind, and a
        // callback that reports whether Calc is there.
        return std::make_unique<engine::ChosenApplicationProvider>(
            *m_settings,
            [this](ApplicationKind kind) -> std::unique_ptr<engine::ApplicationProvider> {
                m_made.append(kind);
                // UnavailableProvider fails on create (theSettingAtEachRequestDecides expects an
                // AutomationError) and reports the LibreOfficeCalc product for Calc and
                // TamblorSheets otherwise, so product() shows which kind was made.
                return std::make_unique<engine::UnavailableProvider>(
                    QStringLiteral("recorded"), kind == ApplicationKind::Calc
                                                    ? engine::SpreadsheetProduct::LibreOfficeCalc
                                                    : engine::SpreadsheetProduct::TamblorSheets);
            },
            [this, calcThere] {
                // Every call is counted before the fixed answer is returned.
                ++m_calcLooks;
                return calcThere;
            });
    }

private slots:
    void init() {
        m_settings = std::make_unique<platform::MemorySettingsStore>();
        m_made.clear();
        m_calcLooks = 0;
    }

    void theSettingAtEachRequestDecides_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("calcThere");
        QTest::addColumn<ApplicationKind>("expected");
        QTest::newRow("builtin") << "builtin" << true << ApplicationKind::Builtin;
        // "Calc" with a capital C still gives Calc, and calcThere false shows that a named choice
        // ignores detection.
        QTest::newRow("calc, in any case") << "Calc" << false << ApplicationKind::Calc;
        QTest::newRow("no choice takes Calc when installed") << "" << true << ApplicationKind::Calc;
        QTest::newRow("no choice takes the built-in one otherwise")
            << "" << false << ApplicationKind::Builtin;
    }
    void theSettingAtEachRequestDecides() {
        QFETCH(QString, setting);
        QFETCH(bool, calcThere);
        QFETCH(ApplicationKind, expected);
        auto provider = recordingProvider(calcThere);
        // The setting is written after the provider is built, so the kind has to be read from the
        // settings at request time.
        m_settings->set(SettingKey::SpreadsheetApplication, setting);
        QCOMPARE(provider->kind(), expected);
        QVERIFY_THROWS_EXCEPTION(engine::AutomationError, provider->create());
        // kind() and create() together made exactly one provider, of the expected kind.
        QCOMPARE(m_made, QList<ApplicationKind>{expected});
    }

    void aChangedSettingIsUsedByTheNextRequestAndEachProviderIsMadeOnce() {
        auto provider = recordingProvider(true);
        m_settings->set(SettingKey::SpreadsheetApplication, QStringLiteral("builtin"));
        QCOMPARE(provider->product(), engine::SpreadsheetProduct::TamblorSheets);
        m_settings->set(SettingKey::SpreadsheetApplication, QStringLiteral("calc"));
        QCOMPARE(provider->product(), engine::SpreadsheetProduct::LibreOfficeCalc);
        m_settings->set(SettingKey::SpreadsheetApplication, QStringLiteral("builtin"));
        QCOMPARE(provider->product(), engine::SpreadsheetProduct::TamblorSheets);
        // Builtin, then Calc, then Builtin again made only two providers: the third request reused
        // the Builtin provider made first.
        QCOMPARE(m_made, (QList<ApplicationKind>{ApplicationKind::Builtin, ApplicationKind::Calc}));
        // A set choice never costs the look for LibreOffice.
        QCOMPARE(m_calcLooks, 0);
    }

    void theLookForLibreOfficeIsMadeOnce() {
        // The setting is never written, so the choice falls to the detection callback, which
        // answers false.
        auto provider = recordingProvider(false);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(provider->kind(), ApplicationKind::Builtin);
        // Three requests but one detection: the first answer is kept for the later requests.
        QCOMPARE(m_calcLooks, 1);
    }

    // The real providers: a built-in instance is started, then the next request after the
    // switch goes to LibreOffice Calc's provider.
    void theRealProvidersFollowTheSwitch() {
        auto provider = engine::makeChosenApplicationProvider(
            *m_settings, QStringLiteral(TAMBLOR_PROGRAM_FOLDER));
        m_settings->set(SettingKey::SpreadsheetApplication, QStringLiteral("builtin"));
        // The instance is kept while the setting changes; the switch affects only later requests.
        auto instance = provider->create();
        QVERIFY(instance != nullptr);
        QCOMPARE(instance->name(), QStringLiteral("Tamblor Sheets"));
        m_settings->set(SettingKey::SpreadsheetApplication, QStringLiteral("calc"));
        // After the switch only the product is asked for, so no Calc instance is started.
        QCOMPARE(provider->product(), engine::SpreadsheetProduct::LibreOfficeCalc);
        m_settings->set(SettingKey::SpreadsheetApplication, QStringLiteral("builtin"));
        QCOMPARE(provider->applicationName(), QStringLiteral("Tamblor Sheets"));
    }
};

QTEST_MAIN(TestChosenApplicationProvider)
#include "tst_chosenapplicationprovider.moc"
