// A second reference for the start-up benchmark: the empty window with one control of each kind
// that VCX5120A_1_3's window uses (menu bar, status bar, group box, option button, check box,
// push button, label, text box, scroll bar), each with a short text, measured like the others.
// It shows what drawing any text and these controls costs in Qt before a program adds its own.
#include "app/startup_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("controls window"));
    window.resize(826, 300);
    for (const char *title : {"&File", "&View", "&Board", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("E&xit"));
    window.statusBar()->addWidget(new QLabel(QStringLiteral("BENCH-1: connected")), 1);

    auto *client = new QWidget;
    window.setCentralWidget(client);
    auto *group = new QGroupBox(QStringLiteral("Display"), client);
    group->setGeometry(10, 0, 150, 40);
    (new QRadioButton(QStringLiteral("HEX"), group))->setGeometry(10, 16, 50, 17);
    (new QCheckBox(QStringLiteral("Use 7-bit Mode"), client))->setGeometry(200, 16, 100, 17);
    (new QPushButton(QStringLiteral("Calculate"), client))->setGeometry(200, 60, 100, 25);
    (new QLabel(QStringLiteral("DCP Value"), client))->setGeometry(10, 60, 60, 25);
    (new QLineEdit(QStringLiteral("00"), client))->setGeometry(10, 90, 40, 19);
    (new QScrollBar(client))->setGeometry(80, 60, 25, 129);

    StartupProbe::attachIfRequested(window);
    window.show();
    return QApplication::exec();
}
