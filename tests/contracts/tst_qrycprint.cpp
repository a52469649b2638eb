// "合約明細表": the format, header and row cells of the shown grid columns
// by layout kind, the document laid out on a preview form (orientation,
// shaded header, cells kept whole) and the new-signings filter against the
// rows mirrored for the CSV save.
#include "contracts/QryCLists.h"
#include "contracts/QryCPrint.h"
#include "core/GridModel.h"
#include "printing/ReportPrinter.h"
#include "printing/TableString.h"
#include "printing/frmPrint.h"
#include "QryCFixture.h"

#include <QTest>

namespace {

// A list grid as the lists leave it: every month shown, 17 and 18 hidden.
void prepare(GridModel& g)
{
    g.setFixedRows(1);
    g.setRows(1);
    g.setCols(QryCLists::kCols);
    g.setColHidden(QryCLists::kColSales, true);
    g.setColHidden(QryCLists::kColCustNo, true);
}

void addRow(GridModel& g, const QString& cust, const QString& dateE, const QString& amt, const QString& remark,
            const QString& last = QString())
{
    QStringList cells(QryCLists::kCols);
    cells[0] = QStringLiteral("C1");
    cells[1] = cust;
    cells[2] = dateE;
    cells[3] = amt;
    cells[6] = QStringLiteral("V");
    cells[16] = remark;
    cells[18] = last;
    g.addRow(cells);
}

// The month list's columns: month 3 alone, the customer number shown.
void monthLayout(GridModel& g)
{
    for (int c = 4; c <= 15; ++c)
        g.setColHidden(c, c != 6);
    g.setColHidden(QryCLists::kColCustNo, false);
}

QString joined(const QStringList& cells)
{
    return TableString::joinRow(cells, QLatin1Char('#'), QLatin1Char(';'));
}

bool printed(const frmPrint& f, const QString& text)
{
    for (int p = 1; p <= f.vsp->PageCount(); ++p)
        if (f.vsp->findText(p, text))
            return true;
    return false;
}

} // namespace

class TestQryCPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void strings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("monthList");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("cells");
        QString months, monthHeads;
        for (int m = 1; m <= 12; ++m) {
            months += "#^700";
            monthHeads += "#" + QString::number(m);
        }
        QTest::newRow("L, all months") << "L" << false << "<1200#<1800#^1200#>1000" + months + "#<1600;"
                                       << "客戶名#分店名#合約到期#總金額" + monthHeads + "#備註說明;" << 17;
        QTest::newRow("no list yet") << "" << false << "<1200#<1800#^1200#>1000" + months + "#<2000;"
                                     << "客戶名#分店名#合約到期#總金額" + monthHeads + "#備註說明;" << 17;
        QTest::newRow("M, one month") << "M" << true << "<1200#<1800#^1200#>1000#^700#<2000#<2200;"
                                      << "客戶名#分店名#合約到期#總金額#3#備註說明#註記;" << 8;
        // An L list that found nothing after the month list keeps its columns.
        QTest::newRow("L after the month list") << "L" << true << "<1200#<1800#^1200#>1000#^700#<1600;"
                                                << "客戶名#分店名#合約到期#總金額#3#備註說明;" << 6;
    }
    void strings()
    {
        QFETCH(QString, kind);
        QFETCH(bool, monthList);
        GridModel g;
        prepare(g);
        addRow(g, "S1", "2026/12/31", "AM100", "r", "N1");
        if (monthList)
            monthLayout(g);
        if (monthList && kind == "L")
            g.setColHidden(QryCLists::kColCustNo, true);
        QTEST(QryCPrint::formatString(g, kind), "format");
        QTEST(joined(QryCPrint::headerCells(g, kind)), "header");
        const QStringList cells = QryCPrint::rowCells(g, 1, kind);
        QTEST(int(cells.size()), "cells");
        if (kind == "M") {
            // The customer number under 註記, then the one surplus empty cell.
            QCOMPARE(cells.at(6), QStringLiteral("N1"));
            QCOMPARE(cells.last(), QString());
        }
    }

    void document()
    {
        GridModel g;
        prepare(g);
        addRow(g, "S1", "2026/12/31", "AM100", "HQ#台北");
        frmPrint form;
        QryCPrint::print(form, g, "L", false);
        QCOMPARE(form.fvHeader, QStringLiteral("合約明細表"));
        QCOMPARE(form.vsp->Orientation(), 1);
        QVERIFY(!form.vsp->isDocOpen());
        // The remark stays one cell, on paper and in the export rows.
        QVERIFY(printed(form, "HQ#台北"));
        const QList<QStringList> rows = mirrorRows(form);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).first(), QStringLiteral("客戶名"));
        QCOMPARE(rows.at(1).size(), 17);
        QCOMPARE(rows.at(1).at(16), QStringLiteral("HQ#台北"));
        // The header row is shaded yellow.
        bool shaded = false;
        for (const PrintItem& it : form.vsp->page(1).items)
            shaded = shaded || (it.kind == PrintItem::Box && it.fill == ReportPrinter::shadeColor(65535));
        QVERIFY(shaded);

        monthLayout(g);
        QryCPrint::print(form, g, "M", false);
        QCOMPARE(form.vsp->Orientation(), 0);
        QCOMPARE(mirrorRows(form).size(), 2);
    }

    void newSignings()
    {
        GridModel g;
        prepare(g);
        addRow(g, "noAmount", "2026/12/31", "", "");
        addRow(g, "yearly", "2026/12/31", "12000", "", "年簽");
        addRow(g, "noEnd", "", "", "");
        addRow(g, "paying", "2026/12/31", "AM100", "");
        frmPrint form;
        QryCPrint::print(form, g, "L", true);
        QVERIFY(printed(form, "noAmount"));
        QVERIFY(printed(form, "yearly"));
        QVERIFY(!printed(form, "noEnd"));
        QVERIFY(!printed(form, "paying"));
        // The CSV holds every row.
        QCOMPARE(mirrorRows(form).size(), 5);
    }
};

QTEST_MAIN(TestQryCPrint)
#include "tst_qrycprint.moc"
