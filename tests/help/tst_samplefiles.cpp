#include "help/SampleFiles.h"
#include "picturelist/PictureListModel.h"
#include "platform/MemorySettingsStore.h"
#include "platform/QtSettingsStore.h"
#include "platform/ScriptedDesktopService.h"
#include "platform/ScriptedMessageBoxService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tamblor;
using platform::SettingKey;

class TestSampleFiles : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_programFolder;
    std::unique_ptr<platform::MemorySettingsStore> m_settings;
    std::unique_ptr<platform::ScriptedMessageBoxService> m_boxes;
    std::unique_ptr<platform::ScriptedDesktopService> m_desktop;
    std::unique_ptr<picturelist::PictureListModel> m_list;

    QString sample(const QString& name) {
        return m_programFolder->path() + QStringLiteral("/Samples/") + name;
    }
    void makeSample(const QString& name) {
        QDir().mkpath(m_programFolder->path() + QStringLiteral("/Samples"));
        QFile f(sample(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    help::SampleServices services() {
        return {*m_settings, *m_boxes, *m_desktop, m_programFolder->path()};
    }

private slots:
    void init() {
        m_programFolder = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<platform::MemorySettingsStore>();
        m_boxes = std::make_unique<platform::ScriptedMessageBoxService>();
        m_desktop = std::make_unique<platform::ScriptedDesktopService>();
        m_list = std::make_unique<picturelist::PictureListModel>();
    }

    void scramblingAddsTheKeyBytesAndWrapsAt255() {
        // 'a' + 'm' = 206, 'b' + 'u' = 215, 0xC8 + 'l' wraps to 0xC8 + 108 - 255 = 53.
        const QString scrambled =
            help::ScrambleText(QStringLiteral("ab") + QChar(0xC8), QStringLiteral("mul"));
        QCOMPARE(scrambled.size(), 4); // "È" is two UTF-8 bytes
        QCOMPARE(scrambled.at(0).unicode(), 206);
        QCOMPARE(scrambled.at(1).unicode(), 215);
        QCOMPARE(scrambled.at(2).unicode(), (0xC3 + 'l') - 255);
        QCOMPARE(scrambled.at(3).unicode(), 0x88 + 'm');
    }

    void everyPathSurvivesTheRecord_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("an empty record stays empty") << QString();
        QTest::newRow("plain paths joined by bars") << "/opt/tamblor/Samples/a.png|/b c.jpg";
        QTest::newRow("names outside Latin-1") << QStringLiteral("/home/ö/写真/ピクチャ.png|/x/ÿ");
        QTest::newRow("bytes that wrap both ways") << QStringLiteral("\u00ff\u00fe~\x01\x7f");
    }
    void everyPathSurvivesTheRecord() {
        QFETCH(QString, text);
        const QString scrambled = help::ScrambleText(text, QLatin1String(help::kSampleKey));
        for (QChar c : scrambled)
            QVERIFY(c.unicode() >= 1 && c.unicode() <= 255);
        QCOMPARE(help::UnscrambleText(scrambled, QLatin1String(help::kSampleKey)), text);

        // And through the settings file itself.
        QTemporaryDir dir;
        platform::QtSettingsStore store(dir.filePath(QStringLiteral("Harrowick.conf")));
        store.write(SettingKey::Snapshot, scrambled);
        platform::QtSettingsStore reread(dir.filePath(QStringLiteral("Harrowick.conf")));
        QCOMPARE(reread.read(SettingKey::Snapshot), scrambled);
    }

    void theFirstRunRecordsEverySampleInListingOrder() {
        makeSample(QStringLiteral("b10.png"));
        makeSample(QStringLiteral("B2.jpg"));
        makeSample(QStringLiteral(".hidden.gif"));
        makeSample(QStringLiteral("noextension"));
        help::firstRunSampleStep(*m_settings, m_programFolder->path());
        const QString record = help::UnscrambleText(m_settings->read(SettingKey::Snapshot),
                                                    QLatin1String(help::kSampleKey));
        QCOMPARE(record.split(QLatin1Char('|')),
                 (QStringList{sample(".hidden.gif"), sample("B2.jpg"), sample("b10.png"),
                              sample("noextension")}));
    }

    void anEmptyOrMissingSamplesFolderRecordsNothing() {
        help::firstRunSampleStep(*m_settings, m_programFolder->path());
        QCOMPARE(m_settings->read(SettingKey::Snapshot, QStringLiteral("<missing>")), QString());
    }

    void loadingAddsRecordedSamplesOnceAndAsksEachTime() {
        makeSample(QStringLiteral("a.png"));
        makeSample(QStringLiteral("b.png"));
        help::firstRunSampleStep(*m_settings, m_programFolder->path());
        makeSample(QStringLiteral("c.png")); // added after the record: never loaded
        QFile::remove(sample(QStringLiteral("b.png")));
        m_list->append(QStringLiteral("/elsewhere/x.png"));
        m_boxes->queueAnswer(false);
        m_boxes->queueAnswer(true);

        help::loadSampleFilesGuarded(*m_list, services());
        QCOMPARE(m_list->texts(), (QStringList{"/elsewhere/x.png", sample("a.png")}));
        QVERIFY(m_desktop->openedFolders().isEmpty());

        help::loadSampleFilesGuarded(*m_list, services());
        QCOMPARE(m_list->count(), 2);
        QCOMPARE(m_boxes->boxes().size(), 2);
        QCOMPARE(m_boxes->boxes().at(1).text,
                 QStringLiteral("Would you like this software to open the folder where these "
                                "sample files are stored (so that you can view them before "
                                "working with them)?"));
        QCOMPARE(m_desktop->openedFolders(),
                 QStringList{m_programFolder->path() + QStringLiteral("/Samples/")});
    }

    void aPathDifferingOnlyInLetterCaseIsAddedAgain() {
        makeSample(QStringLiteral("a.png"));
        help::firstRunSampleStep(*m_settings, m_programFolder->path());
        m_list->append(sample(QStringLiteral("A.PNG")));
        QVERIFY(!help::IsInList(*m_list, sample(QStringLiteral("a.png"))));
        m_boxes->queueAnswer(false);
        help::LoadSampleFiles(*m_list, services());
        QCOMPARE(m_list->count(), 2);
    }

    void withoutARecordNothingIsAddedButTheQuestionComes() {
        m_boxes->queueAnswer(false);
        help::LoadSampleFiles(*m_list, services());
        QCOMPARE(m_list->count(), 0);
        QCOMPARE(m_boxes->boxes().size(), 1);
        QCOMPARE(m_boxes->unansweredQuestions(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSampleFiles)
#include "tst_samplefiles.moc"
