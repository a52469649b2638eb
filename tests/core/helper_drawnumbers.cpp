// Draws numbers from one series on a connection and prints them, one a line:
//   core_helper_drawnumbers <connection text> <count> <series> <period>
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/basADODB.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5)
        return 2;
    DbConnection conn;
    conn.setConnectionString(a[1]);
    if (!conn.open())
        return 3;
    gConn = &conn;
    SetDBType(&conn);
    QTextStream out(stdout);
    const int count = a[2].toInt();
    for (int i = 0; i < count; ++i) {
        long n = 0;
        QString text;
        if (!getXXNo(a[3], a[4], n, text))
            return 4;
        out << n << ' ' << text << '\n';
    }
    return 0;
}
