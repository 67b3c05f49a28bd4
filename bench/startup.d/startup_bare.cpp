// A bare window with the main window's widgets (nine buttons, two frames, six options, a line
// edit, a tree view, a progress bar), shown and left at the first idle moment.
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(536, 554);
    for (int i = 0; i < 8; ++i)
        new QPushButton(QStringLiteral("Button"), &window);
    auto* frame1 = new QGroupBox(QStringLiteral("Frame"), &window);
    auto* frame2 = new QGroupBox(QStringLiteral("Frame"), &window);
    for (int i = 0; i < 4; ++i)
        new QRadioButton(QStringLiteral("Option"), frame1);
    for (int i = 0; i < 2; ++i)
        new QRadioButton(QStringLiteral("Option"), frame2);
    new QLineEdit(frame1);
    new QPushButton(QStringLiteral("..."), frame1);
    new QTreeView(&window);
    new QProgressBar(&window);
    window.show();
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}
