// The bare window the benchmark holds the program's start against: the least a Qt Widgets program
// that shows a table does, one QMainWindow with a QTableView of the ledger's columns and no rows,
// started and measured as the program is.
#include <QApplication>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableView>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* table = new QTableView(&window);
    auto* model = new QStandardItemModel(0, 5, table);
    table->setModel(model);
    window.setCentralWidget(table);
    window.resize(775, 658); // the main window's design size: the same area to draw and keep
    window.show();
    return app.exec();
}
