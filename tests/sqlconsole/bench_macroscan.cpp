// The macro scan over a line of n "[" and a "]", with one macro whose name
// is n characters long (every "[" could start it) and with short names
// only. Prints milliseconds per expansion at 5,000 and 40,000.
#include "sqlconsole/SqlText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {
double msPerRun(const QString& line, const SqlMacros& macros)
{
    QElapsedTimer t;
    int runs = 0;
    t.start();
    do {
        const QString out = CheckMacro(line, macros);
        if (out.size() != line.size())
            std::fprintf(stderr, "unexpected expansion\n");
        ++runs;
    } while (t.elapsed() < 300);
    return double(t.nsecsElapsed()) / 1e6 / runs;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const SqlMacros shortNames{{"[T1]", "SELECT * FROM CUSTDATA"}, {"[W]", "WHERE 1=1"}};
    for (int n : {5000, 40000}) {
        const QString line = QString(n, QLatin1Char('[')) + QLatin1Char(']');
        const SqlMacros longName{{"[" + QString(n - 2, QLatin1Char('N')) + "]", "X"}};
        std::printf("macro scan, line of %d \"[\": one %d-character name %.3f ms, short names %.3f ms\n", n, n,
                    msPerRun(line, longName), msPerRun(line, shortNames));
    }
    return 0;
}
