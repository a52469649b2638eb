/*
 * Checks a picker that shows a list as pages of buttons and answers with the caption and key of
 * the pressed one. The list, the current page and the last result are static and so shared by all
 * boxes, which is why tests that add items begin with Clear. The layout and press tests fill the
 * list, prepare a box and read its buttons or its answer. The database test goes the other way
 * round: Pick runs a query, sends the rows as a request through the seam, and a scripted answer
 * ends up in the static result fields.
 */
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "core/VbColor.h"
#include "dialogs/frmPickServType.h"
#include "ScriptedUi.h"
#include "TestEnv.h"
#include "TestDb.h"

#include <QPushButton>
#include <QTest>

// The button-grid picker: pages, page buttons, colours and the values of a press.
class TestFrmPickServType : public QObject {
    Q_OBJECT

    static void fill(int n)
    {
        // The list outlives each box, so without this the items of the previous row would be
        // counted too.
        frmPickServType::Clear();
        for (int i = 0; i < n; ++i)
            frmPickServType::AddItem(QStringLiteral("項目%1").arg(i), QString::number(10 + i));
    }

private Q_SLOTS:
    void pages_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("pages");
        // A page holds 63 buttons and a started page counts in full: 130 items are 63 + 63 + 4, so
        // 3 pages. An empty list has no page at all.
        QTest::newRow("63") << 63 << 1;
        QTest::newRow("64") << 64 << 2;
        QTest::newRow("130") << 130 << 3;
        QTest::newRow("0") << 0 << 0;
    }
    void pages()
    {
        QFETCH(int, items);
        QFETCH(int, pages);
        QCOMPARE(frmPickServType::PageCount(items), pages);
    }

    void pageLayout_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("prev");
        QTest::addColumn<bool>("next");
        QTest::newRow("63, one page") << 63 << 0 << 63 << false << false;
        QTest::newRow("64, page 0") << 64 << 0 << 63 << false << true;
        // Pages count from 0, so page 1 begins with item 63, here the only one left. In the same
        // way 130 items leave 130 - 126 = 4 for page 2.
        QTest::newRow("64, page 1") << 64 << 1 << 1 << true << false;
        QTest::newRow("130, middle") << 130 << 1 << 63 << true << true;
        QTest::newRow("130, last") << 130 << 2 << 4 << true << false;
    }
    void pageLayout()
    {
        QFETCH(int, items);
        QFETCH(int, page);
        QFETCH(int, shown);
        QFETCH(bool, prev);
        QFETCH(bool, next);
        fill(items);
        frmPickServType box;
        box.prepare({});
        box.show();
        // Pages are reached by pressing the button, as a user would. This lands on the wanted page
        // only if a newly prepared box starts at page 0, whatever page the row before ended on.
        for (int i = 0; i < page; ++i)
            QTest::mouseClick(box.cmdPageNext(), Qt::LeftButton);
        QCOMPARE(frmPickServType::currentPage(), page);
        QCOMPARE(box.visibleItems(), shown);
        // Page buttons are hidden, never merely disabled.
        QCOMPARE(!box.cmdPagePrev()->isHidden(), prev);
        QCOMPARE(!box.cmdPageNext()->isHidden(), next);
        QVERIFY(box.cmdPagePrev()->isEnabled() && box.cmdPageNext()->isEnabled());
        // The first button shows the item 63 * page, for example 項目126 on page 2.
        QCOMPARE(box.cmdItem(0)->text(), QStringLiteral("項目%1").arg(63 * page));
        if (page > 0) {
            QTest::mouseClick(box.cmdPagePrev(), Qt::LeftButton);
            QCOMPARE(frmPickServType::currentPage(), page - 1);
        }
    }

    void colours_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<quint32>("colour");
        // The values hold blue, green and red from the high byte down, so 0x00FFFF00 is blue plus
        // green, which is cyan, and 0x0000FFFF is yellow.
        QTest::newRow("3A cyan") << "3A" << quint32(0x00FFFF00);
        QTest::newRow("25 yellow") << "25" << quint32(0x0000FFFF);
        QTest::newRow("9 yellow") << "9" << quint32(0x0000FFFF);
        // The leading character decides, not the whole key: "41" gets the colour of 4, and "3A"
        // that of 3.
        QTest::newRow("4 magenta") << "41" << quint32(0x00FF00FF);
        QTest::newRow("6 white") << "6" << quint32(0x00FFFFFF);
        // Leading blanks are skipped before the character is looked at. Keys whose first character
        // has no colour of its own, and the empty key, get the plain button face.
        QTest::newRow("blanks then 7 green") << "  7" << quint32(0x0000FF00);
        QTest::newRow("51 bar") << "51" << frmPickServType::kButtonFace;
        QTest::newRow("1 bar") << "1" << frmPickServType::kButtonFace;
        QTest::newRow("8 bar") << "8" << frmPickServType::kButtonFace;
        QTest::newRow("letter bar") << "A" << frmPickServType::kButtonFace;
        QTest::newRow("empty bar") << "" << frmPickServType::kButtonFace;
    }
    void colours()
    {
        QFETCH(QString, key);
        QFETCH(quint32, colour);
        QCOMPARE(frmPickServType::KeyColour(key), colour);
        frmPickServType::Clear();
        frmPickServType::AddItem(QStringLiteral("x"), key);
        frmPickServType box;
        box.prepare({});
        // The same colour is checked on a real button, after VbColor has turned the number into a
        // QColor.
        QCOMPARE(box.cmdItem(0)->palette().color(QPalette::Button), VbColor(colour));
        // The key is stored without its blanks: "  7" is kept as "7".
        QCOMPARE(box.itemKey(0), key.trimmed());
    }

    void pressAndLeave()
    {
        frmPickServType::Clear();
        // Blanks around caption and key are dropped, so the answer below reads 硬體 and 31.
        frmPickServType::AddItem(QStringLiteral("  硬體  "), QStringLiteral(" 31 "));
        frmPickServType::AddItem(QStringLiteral("   "), QStringLiteral("32")); // blank: left out
        frmPickServType::AddItem(QStringLiteral("軟體"), QStringLiteral("41"));
        QCOMPARE(frmPickServType::list().rows(), 2);
        frmPickServType box;
        box.prepare({});
        box.show();
        QCOMPARE(box.visibleItems(), 2);
        QTest::mouseClick(box.cmdItem(0), Qt::LeftButton);
        QVERIFY(!box.isVisible());
        // The answer is taken after the press has hidden the box, so it must survive the closing.
        const UiAnswer a = box.answer();
        QVERIFY(a.ok);
        QCOMPARE(a.values.value("item").toString(), QStringLiteral("硬體"));
        QCOMPARE(a.values.value("key").toString(), QStringLiteral("31"));
        QVERIFY(frmPickServType::mbOK);
        // Prepared again without refilling the list. Leaving by the exit button must undo the
        // earlier success, both in the answer and in the static mbOK.
        box.prepare({});
        box.show();
        QTest::mouseClick(box.cmdExit(), Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QVERIFY(!box.answer().ok);
        QVERIFY(!frmPickServType::mbOK);
    }

    void pickFromTheDatabase()
    {
        TestEnv env;
        QVERIFY2(env.openCentral(ScratchDb::SQLite), qPrintable(env.error()));
        DbConnection* conn = env.central();
        QVERIFY(conn->execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('ServType', '31', '當機')")));
        QVERIFY(conn->execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('ServType', '72', '網路')")));
        const QString sql = QStringLiteral("SELECT Code, Dscp FROM xxCODE WHERE CodeType = 'ServType' ORDER BY Code");
        ScriptedUi& ui = env.ui();
        // A marker that shows whether Pick touched the field.
        frmPickServType::fvItem = QStringLiteral("before");
        // A query without rows answers false before any box is requested and leaves the previous
        // result as it was.
        QVERIFY(!frmPickServType::Pick(QStringLiteral("SELECT Code, Dscp FROM xxCODE WHERE 1 = 0")));
        QCOMPARE(ui.count(QStringLiteral("frmPickServType")), 0);
        QCOMPARE(frmPickServType::fvItem, QStringLiteral("before"));
        QVERIFY(!frmPickServType::Pick(QStringLiteral("SELECT broken FROM")));
        // Exactly one warning, so the broken statement was reported while the empty result before
        // it was not.
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);

        // The answer has to be set before Pick runs, since Pick asks for it during the call.
        ui.answer(QStringLiteral("frmPickServType"), true, {{"item", "網路"}, {"key", "72"}});
        QVERIFY(frmPickServType::Pick(sql));
        QCOMPARE(frmPickServType::fvItemKey, QStringLiteral("72"));
        QCOMPARE(frmPickServType::fvItem, QStringLiteral("網路"));
        const QVariantList items = ui.requests.last().args.value("items").toList();
        QCOMPARE(items.size(), 2);
        // The query yields Code, then Dscp, but an entry of the request is caption first and key
        // second, so the two fields change places.
        QCOMPARE(items[0].toStringList(), (QStringList{QStringLiteral("當機"), QStringLiteral("31")}));
        ui.answer(QStringLiteral("frmPickServType"), false);
        // Here the connection is passed explicitly; the call above leaves it out.
        QVERIFY(!frmPickServType::Pick(sql, conn));
        QVERIFY(!frmPickServType::mbOK);
        QCOMPARE(frmPickServType::fvItem, QString()); // emptied by a set with rows

        // One field: every key empty.
        RecordSet one = conn->query(QStringLiteral("SELECT Dscp FROM xxCODE ORDER BY Code"));
        ui.answer(QStringLiteral("frmPickServType"), false);
        frmPickServType::PickRST(one);
        QCOMPARE(ui.requests.last().args.value("items").toList()[1].toStringList(),
                 (QStringList{QStringLiteral("網路"), QString()}));
    }
};

QTEST_MAIN(TestFrmPickServType)
#include "tst_frmpickservtype.moc"
