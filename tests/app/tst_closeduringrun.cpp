// Closing the main window in the middle of a run ends the program at once; the built-in
// application, already visible, stays with the pictures inserted so far.
#include "engine/SpreadsheetApplication.h"
#include "engine/builtin/BuiltinApplicationProvider.h"
#include "engine/builtin/SocketChannel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tamblor;

// Runs the TAMBLOR_CLOSE_DURING_RUN helper with its own configuration and runtime folder, then
// attaches to the built-in application it left running and counts the inserted pictures.
class TestCloseDuringRun : public QObject {
    Q_OBJECT
private slots:
    void closingTheWindowMidRunEndsTheProgramAndKeepsTheWorkbook() {
        QTemporaryDir home;
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        // Owner-only access, as the XDG base directory specification requires of a runtime folder.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("config"))));
        QFile settings(home.filePath(QStringLiteral("config/Harrowick.conf")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // Selects the built-in spreadsheet application for the child program.
        settings.write("[Tamblor]\nSpreadsheetApplication=builtin\nSnapshot=x\n");
        settings.close();
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::green);
        const QString picture = home.filePath(QStringLiteral("p.png"));
        QVERIFY(image.save(picture));

        // The test process uses the same runtime folder as the child, so attachInstance below
        // looks where the child's built-in application runs.
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("TAMBLOR_PROGRAM_FOLDER"),
                   QStringLiteral(TAMBLOR_PROGRAM_FOLDER));
        program.setProcessEnvironment(env);
        constexpr int kPictures = 400;
        program.start(QStringLiteral(TAMBLOR_CLOSE_DURING_RUN),
                      {picture, QString::number(kPictures)});
        // Exit code 0 shows that closing the window ended the process, since the helper returns 3
        // only when the event loop ends some other way.
        QVERIFY(program.waitForFinished(120'000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        engine::builtin::BuiltinApplicationProvider::Options options;
        options.program = QStringLiteral(TAMBLOR_PROGRAM_FOLDER "/tamblor-sheets");
        engine::builtin::BuiltinApplicationProvider provider(options);
        auto instance = provider.attachInstance();
        const int inserted = instance.application->activeSheet()->pictures()->count();
        // The helper closes the window at 50% progress, so with 400 pictures at least 199 should
        // be in, allowing one insertion in flight. Fewer than 400 shows the run did not finish.
        QVERIFY2(inserted >= kPictures / 2 - 1 && inserted < kPictures,
                 qPrintable(QStringLiteral("%1 pictures inserted").arg(inserted)));
        // The run stopped where it was: nothing is inserted after the program ended.
        QTest::qWait(200);
        QCOMPARE(instance.application->activeSheet()->pictures()->count(), inserted);
        // Quits the built-in application so it does not outlive the test.
        instance.channel->call(sheets::protocol::kApplicationHandle, sheets::protocol::Member::Quit,
                               sheets::protocol::CallKind::Get, {});
    }
};

QTEST_GUILESS_MAIN(TestCloseDuringRun)
#include "tst_closeduringrun.moc"
