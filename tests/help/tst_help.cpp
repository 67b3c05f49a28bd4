#include "help/Help.h"
#include "platform/ScriptedMessageBoxService.h"

#include <QTest>

using namespace tamblor;

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void helpShowsItsAdviceInAPlainBoxWithTheTitle() {
        platform::ScriptedMessageBoxService boxes;
        boxes.setApplicationTitle(QStringLiteral("Tamblor"));
        help::PushButton7_Click(boxes);
        QCOMPARE(boxes.boxes().size(), 1);
        const auto& box = boxes.boxes().first();
        QCOMPARE(box.text, QStringLiteral("The Excel file must be closed in order to insert "
                                          "pictures into it."));
        QCOMPARE(box.caption, QStringLiteral("Tamblor"));
        QCOMPARE(box.icon, platform::MessageIcon::None);
    }
};

QTEST_GUILESS_MAIN(TestHelp)
#include "tst_help.moc"
