/*
 * Runs the tools/check-layers program as a child process and judges it by its exit code and
 * standard output. One test points it at the source tree named by TAMBLOR_SOURCE_DIR; the others
 * first build a small tree with write() in a fresh temporary directory, then call run() on that
 * tree's path. init() replaces the temporary directory before each test, so no tree carries files
 * over from an earlier one.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A file of a fake source tree: its path from the tree's root and its text.
using TreeFiles = QList<QPair<QString, QString>>;
// Registering the list type lets it serve as a column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(TreeFiles)

// tools/check-layers over this checkout and over small fake trees that break one rule each.
class TestCheckLayers : public QObject {
    Q_OBJECT
private slots:
    void init() { m_tree = std::make_unique<QTemporaryDir>(); }

    void thisCheckoutKeepsItsLayers() {
        const Result result = run(QStringLiteral(TAMBLOR_SOURCE_DIR));
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        // A passing check must also print nothing, since run() trims the output down to an empty
        // string.
        QCOMPARE(result.output, QString());
    }

    void aTreeOfDownwardIncludesPasses() {
        // The tree must still pass with a system header, a quoted .moc include and a test that
        // includes a source file.
        write({{"platform/Dialogs.h", ""},
               {"picturelist/List.h", "#include \"platform/Dialogs.h\"\n"},
               {"picturelist/List.cpp", "#include \"picturelist/List.h\"\n#include <QString>\n"},
               {"app/Form1.cpp", "#include \"picturelist/List.h\"\n#include \"tst_x.moc\"\n"},
               {"tests/app/tst_form1.cpp", "#include \"app/Form1.cpp\"\n"}});
        const Result result = run(m_tree->path());
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
    }

    // Each row pairs a tree breaking one rule with a message that must appear somewhere in the
    // output, not the whole output.
    void aBrokenRuleFails_data() {
        QTest::addColumn<TreeFiles>("files");
        QTest::addColumn<QString>("fault");
        QTest::newRow("a lower layer including a higher one fails")
            << TreeFiles{{"app/Form1.h", ""},
                         {"platform/Dialogs.cpp", "#include \"app/Form1.h\"\n"}}
            << "platform/Dialogs.cpp: platform includes \"app/Form1.h\" of the higher layer app";
        QTest::newRow("the built-in application including the program's folders fails")
            << TreeFiles{{"platform/Settings.h", ""},
                         {"sheets/model/Sheet.cpp", "#include \"platform/Settings.h\"\n"}}
            << "sheets/model includes \"platform/Settings.h\" of the higher layer platform";
        QTest::newRow("two folders of one layer including each other fail")
            << TreeFiles{{"picturelist/List.h", "#include \"options/Options.h\"\n"},
                         {"options/Options.h", "#include \"picturelist/List.h\"\n"}}
            << "folders include each other in a cycle: options -> picturelist -> options";
        QTest::newRow("a bare include of a header of the same folder fails")
            << TreeFiles{{"app/Form1.h", ""}, {"app/Form1.cpp", "#include \"Form1.h\"\n"}}
            << "app/Form1.cpp: \"Form1.h\" is not a path from the repository root";
        QTest::newRow("an include through a subfolder's own include path fails")
            << TreeFiles{{"sheets/model/Sheet.h", ""},
                         {"sheets/package/Writer.cpp", "#include \"model/Sheet.h\"\n"}}
            << "sheets/package/Writer.cpp: \"model/Sheet.h\" is not a path from the repository "
               "root";
        QTest::newRow("a program folder including the tests fails")
            << TreeFiles{{"tests/TestData.h", ""},
                         {"engine/run/Run.cpp", "#include \"tests/TestData.h\"\n"}}
            << "engine/run includes \"tests/TestData.h\" of the higher layer tests";
        QTest::newRow("a folder outside the layer order fails")
            << TreeFiles{{"newfolder/Thing.cpp", ""}}
            << "newfolder/Thing.cpp: its folder newfolder has no layer";
    }

    void aBrokenRuleFails() {
        QFETCH(TreeFiles, files);
        QFETCH(QString, fault);
        write(files);
        const Result result = run(m_tree->path());
        // Exactly 1 is required, so a timeout or crash, reported by run() as -1, fails here too.
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.output.contains(fault), qPrintable(result.output));
    }

private:
    struct Result {
        int exitCode;
        QString output;
    };

    void write(const TreeFiles& files) {
        for (const auto& [path, text] : files) {
            const QString full = m_tree->filePath(path);
            // mkpath creates every missing parent folder, such as sheets/model; a failed QVERIFY
            // returns from write() only, with the test already marked failed.
            QVERIFY(QDir().mkpath(QFileInfo(full).path()));
            QFile file(full);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Empty text still leaves an empty file, which is all a header needs to exist; QFile
            // closes it when it goes out of scope each pass.
            file.write(text.toUtf8());
        }
    }

    static Result run(const QString& root) {
        QProcess process;
        process.start(QStringLiteral(TAMBLOR_SOURCE_DIR "/tools/check-layers"), {root});
        // After 60 seconds the test gives up; -1 keeps this apart from the tool's own exit codes.
        if (!process.waitForFinished(60'000))
            return {-1, QStringLiteral("check-layers did not finish")};
        // Only standard output is read, and it is trimmed so that a trailing newline does not
        // matter.
        const QString output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        if (process.exitStatus() != QProcess::NormalExit)
            return {-1, QStringLiteral("check-layers crashed")};
        return {process.exitCode(), output};
    }

    // Each test's tree lives here until init() replaces it; QTemporaryDir removes the directory
    // when destroyed.
    std::unique_ptr<QTemporaryDir> m_tree;
};

// A main without a GUI application is enough, since the tests only run a process and write files.
QTEST_GUILESS_MAIN(TestCheckLayers)
#include "tst_checklayers.moc"
