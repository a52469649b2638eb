// The real seam's file dialogs take the program's "description|pattern"
// filters in Qt's form, so the dialog lists the files they name.
#include "dialogs/RealUi.h"

#include <QTest>

class TestRealUi : public QObject {
    Q_OBJECT
private slots:
    void fileDialogFilter_data();
    void fileDialogFilter();
};

void TestRealUi::fileDialogFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one pair") << "資料檔|*.txt"
                              << "資料檔 (*.txt)";
    QTest::newRow("two pairs, trailing bar") << "資料檔|*.txt|北辰星票號檔|*.csv|"
                                             << "資料檔 (*.txt);;北辰星票號檔 (*.csv)";
    QTest::newRow("several patterns") << "文字檔|*.txt;*.csv"
                                      << "文字檔 (*.txt *.csv)";
    QTest::newRow("Qt form kept") << "csv檔案(*.csv);;所有檔案(*)"
                                  << "csv檔案(*.csv);;所有檔案(*)";
    QTest::newRow("no filter") << ""
                               << "";
}

void TestRealUi::fileDialogFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(RealUi::fileDialogFilter(filter), expected);
}

QTEST_GUILESS_MAIN(TestRealUi)
#include "tst_realui.moc"
