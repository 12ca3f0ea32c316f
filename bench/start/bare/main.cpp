/*
 * Opens the database file named by the first argument, shows one count in a label called "Bare",
 * and ends when the reporter, watching for that name, closes the painted window.
 */
#include "platform/data/connection.h"
#include "start/paint_reporter.h"

#include <QLabel>

using namespace quenley;

// The yardstick: attach, run one query, show the result.
int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const bench::PaintReporter reporter("Bare");
    Connection connection({.database = QApplication::arguments().at(1), .user = "SYSDBA"});

    QLabel window(connection.defaultTransaction().scalar(SqlText::dynamic("select count(*) from EMPLOYEE")).toString());
    window.setObjectName("Bare");
    window.resize(760, 560);
    window.show();
    return QApplication::exec();
}
