// The floor of start-up: a bare Qt main window with a menu bar and a table,
// nothing else. The start-up benchmark starts it beside the program.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTableWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.menuBar()->addMenu(QStringLiteral("设置"))->addAction(QStringLiteral("退出"));
    auto* table = new QTableWidget(20, 8, &window);
    window.setCentralWidget(table);
    window.resize(1000, 700);
    window.show();
    return QApplication::exec();
}
