#include "app/PointerState.h"
#include "picturelist/PictureListView.h"

#include "platform/QtDesktopService.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace tamblor::picturelist;
using tamblor::app::PointerState;

// Drag reordering with real pointer events from the X server: the press on an item starts the
// drag, the path follows the pointer across separate moves, and the release ends it.
class TestPictureListX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void realPointerDragsPathAlong();

private:
    bool pointer(const QStringList& steps);
};

void TestPictureListX11::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (DISPLAY); the test command provides one with xvfb-run");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool to move the X server's pointer");
}

bool TestPictureListX11::pointer(const QStringList& steps) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), steps);
    // The window must keep handling events while xdotool talks to the X server.
    QElapsedTimer timer;
    timer.start();
    while (xdotool.state() != QProcess::NotRunning && timer.elapsed() < 10000)
        QTest::qWait(20);
    QTest::qWait(200);
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

void TestPictureListX11::realPointerDragsPathAlong() {
    PointerState state;
    tamblor::platform::QtDesktopService desktop;
    PictureListView view(state, desktop, QString());
    view.list().append(QStringList{"/p/1.jpg", "/p/2.jpg", "/p/3.jpg", "/p/4.jpg", "/p/5.jpg"});
    view.setGeometry(100, 100, 456, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const auto at = [&](int index) {
        const QPoint p =
            view.viewport()->mapToGlobal(view.visualRect(view.list().index(index - 1)).center());
        return QStringList{QStringLiteral("mousemove"), QString::number(p.x()),
                           QString::number(p.y())};
    };
    QVERIFY(pointer(at(2) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")}));
    QCOMPARE(view.mousePointer(), int(MousePointer::Custom));
    QVERIFY(pointer(at(3)));
    QVERIFY(pointer(at(4)));
    QVERIFY(pointer(QStringList{QStringLiteral("mouseup"), QStringLiteral("1")}));
    QCOMPARE(view.list().texts(),
             (QStringList{"/p/1.jpg", "/p/3.jpg", "/p/4.jpg", "/p/2.jpg", "/p/5.jpg"}));
    QCOMPARE(view.selectedIndex(), 4);
    QCOMPARE(view.mousePointer(), int(MousePointer::Arrow));
}

int main(int argc, char** argv) {
    // A real X server when there is one; the test skips itself otherwise.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    TestPictureListX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picturelistx11.moc"
