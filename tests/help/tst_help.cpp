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
        help::showHelp(boxes, QStringLiteral("The advice."));
        QCOMPARE(boxes.boxes().size(), 1);
        const auto& box = boxes.boxes().first();
        QCOMPARE(box.text, QStringLiteral("The advice."));
        QCOMPARE(box.caption, QStringLiteral("Tamblor"));
        QCOMPARE(box.icon, platform::MessageIcon::None);
    }
};

QTEST_GUILESS_MAIN(TestHelp)
#include "tst_help.moc"
