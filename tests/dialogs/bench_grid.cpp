// Loads 100,000 rows of 10 columns into a shown grid the way the loaders
// do (redraw off, one TAB-joined text per row, row data 9, redraw on) and
// prints the rate. A figure to watch, not a pass/fail limit.
#include "core/GridModel.h"
#include "dialogs/FlexGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    constexpr int kRows = 100000;
    constexpr int kCols = 10;

    QStringList texts;
    texts.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
        QString line;
        for (int c = 0; c < kCols; ++c)
            line += QStringLiteral("店%1欄%2").arg(r).arg(c) + QLatin1Char('\t');
        texts.append(line);
    }

    FlexGrid grid;
    grid.resize(1000, 700);
    grid.setFormatString(QStringLiteral("A|B|C|D|E|F|G|H|I|J"));
    grid.setFrozenCols(3);
    grid.show();
    QCoreApplication::processEvents();

    QTextStream out(stdout);
    for (int round = 1; round <= 3; ++round) {
        QElapsedTimer t;
        t.start();
        GridModel* m = grid.grid();
        m->setRedraw(false);
        m->setRows(m->fixedRows());
        for (const QString& line : texts) {
            const int row = m->addItem(line);
            m->setRowData(row, 9);
        }
        m->setRedraw(true);
        m->setRow(1);
        const qint64 loadMs = t.elapsed();
        grid.repaint();
        QCoreApplication::processEvents();
        grid.setTopRow(kRows / 2);
        grid.repaint();
        const qint64 totalMs = std::max<qint64>(1, t.elapsed());
        if (m->rows() != kRows + 1 || m->textMatrix(kRows, 9) != QStringLiteral("店%1欄9").arg(kRows - 1)) {
            out << "grid holds the wrong rows\n";
            return 1;
        }
        out << "round " << round << ": " << kRows << " rows x " << kCols << " columns loaded in " << loadMs
            << " ms, shown and scrolled in " << totalMs << " ms: " << qint64(kRows * 1000.0 / totalMs)
            << " rows/s\n";
        out.flush();
    }
    // A caller that forgets to switch redraw off: one insert signal per row.
    {
        QElapsedTimer t;
        t.start();
        GridModel* m = grid.grid();
        m->setRows(m->fixedRows());
        for (const QString& line : texts)
            m->addItem(line);
        grid.repaint();
        const qint64 ms = std::max<qint64>(1, t.elapsed());
        out << "redraw left on: " << kRows << " rows in " << ms << " ms: " << qint64(kRows * 1000.0 / ms)
            << " rows/s\n";
    }
    // Sizing the columns after a record set: the measured rows are bounded,
    // so a 100,000-row result costs no more than the bound.
    {
        QElapsedTimer t;
        t.start();
        grid.autoSize(0, kCols - 1);
        const qint64 ms = t.elapsed();
        out << "columns sized to their contents over " << kRows << " rows x " << kCols << " columns in " << ms
            << " ms\n";
    }
    return 0;
}
