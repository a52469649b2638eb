// The maintenance forms' rules by tables: buttons per mode, navigation and
// the row after a delete, the grid layout save, the sort order, the
// parameter form's "設定" value and the code form's statements and checks.
#include "maintenance/CodeTableSql.h"
#include "maintenance/MaintRules.h"
#include "maintenance/ParamTableSql.h"

#include <QTest>

using namespace Maint;

// Qt Test runs the private slots in the order declared and calls each slot ending in _data before
// its namesake, which then runs once per table row. The slots share no state: inputs are literals
// and results are plain values, so no form, grid or database is opened. A failed check returns
// from its slot at once, so later checks there may rely on earlier ones having held.
class TestMaintRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The names in each row must stand in the order of the buttons' bits, because buttons()
    // collects them from the lowest bit up and compares whole lists. In these rows cmdExec and
    // cmdCancel never appear together with the other buttons.
    void buttons_data()
    {
        // The mode travels as int and is cast back in buttons(), so the enum itself needs no
        // metatype for the table.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("init") << int(Mode::Init) << QStringList{"cmdAddNew", "cmdQuery"};
        QTest::newRow("browse") << int(Mode::Browse)
                                << QStringList{"cmdAddNew", "cmdQuery",    "cmdUpdate", "cmdDelete", "cmdPrint",
                                               "cmdFirst",  "cmdPrevious", "cmdNext",   "cmdLast"};
        QTest::newRow("add") << int(Mode::AddNew) << QStringList{"cmdExec", "cmdCancel"};
        QTest::newRow("update") << int(Mode::Update) << QStringList{"cmdExec", "cmdCancel"};
        QTest::newRow("print columns") << int(Mode::PrintCfg) << QStringList{"cmdExec", "cmdCancel"};
    }
    void buttons()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, enabled);
        const unsigned on = enabledButtons(Mode(mode));
        QStringList names;
        // The loop stops at the first bit that is not in kAllButtons. The button bits therefore
        // have to run without a gap from bit 0; a gap would hide every button above it from this
        // test.
        for (unsigned b = 1; b & kAllButtons; b <<= 1) {
            if (on & b)
                names << buttonName(Button(b));
        }
        QCOMPARE(names, enabled);
    }

    // Here rows counts the heading row too: 13 rows mean data rows 1 to 12, so "last from 1"
    // expects 12. A target of -1 means no move, and the message key then tells which end was
    // reached.
    void navigation_data()
    {
        QTest::addColumn<unsigned>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("first from 3") << unsigned(First) << 3 << 13 << 1 << "";
        QTest::newRow("first on 1") << unsigned(First) << 1 << 13 << -1 << "RecBOF";
        QTest::newRow("previous on 1") << unsigned(Previous) << 1 << 13 << -1 << "RecBOF";
        QTest::newRow("previous from 5") << unsigned(Previous) << 5 << 13 << 4 << "";
        QTest::newRow("next from 5") << unsigned(Next) << 5 << 13 << 6 << "";
        QTest::newRow("next on last") << unsigned(Next) << 12 << 13 << -1 << "RecEOF";
        QTest::newRow("last from 1") << unsigned(Last) << 1 << 13 << 12 << "";
        QTest::newRow("last on last") << unsigned(Last) << 12 << 13 << -1 << "RecEOF";
        QTest::newRow("one row: next") << unsigned(Next) << 1 << 2 << -1 << "RecEOF";
        // With only the heading row left there is nothing to move to, and the message stays empty
        // as well: an empty grid reports neither RecBOF nor RecEOF.
        QTest::newRow("no data row") << unsigned(Next) << -1 << 1 << -1 << "";
        QTest::newRow("no data row: first") << unsigned(First) << -1 << 1 << -1 << "";
    }
    void navigation()
    {
        QFETCH(unsigned, button);
        QFETCH(int, row);
        QFETCH(int, rows);
        QFETCH(int, to);
        QFETCH(QString, message);
        const Move m = navigate(Button(button), row, rows);
        QCOMPARE(m.row, to);
        QCOMPARE(m.msgKey, message);
    }

    void afterDeleteAndTexts()
    {
        // The second argument is the number of data rows before the delete, without the heading,
        // unlike the count given to navigate(). The result is the deleted row's number, capped at
        // the rows that remain: 3 of 12 stays 3, while 12 of 12 becomes 11.
        QCOMPARE(rowAfterDelete(3, 12), 3); // the row that moved up
        QCOMPARE(rowAfterDelete(12, 12), 11); // the last one went: the new last
        QCOMPARE(rowAfterDelete(1, 1), 0); // none left
        QCOMPARE(rowPositionText(3, 12), QStringLiteral("第3/12筆資料"));
        QCOMPARE(buttonForKey(113), unsigned(Exec));
        QCOMPARE(buttonForKey(115), unsigned(Cancel));
        QCOMPARE(buttonForKey(34), unsigned(Next));
        // A key without a button gives 0, which is no button's bit, so the caller can test the
        // result directly.
        QCOMPARE(buttonForKey(13), 0u);
        QCOMPARE(modeWord(Mode::PrintCfg), QStringLiteral("PRINTCFGMODE"));
    }

    void layoutFile()
    {
        GridLayout l;
        // The cells hold a comma, a quotation mark and an empty text, so the round trip also
        // proves the escaping and that empty cells are kept.
        l.rows = {{"序號", "代號"}, {"1", "a,b\"c"}, {"2", ""}};
        l.order = {1, 0};
        l.widths = {-1, 1500};
        l.hidden = {false, true};
        l.row = 2;
        GridLayout back;
        // This must succeed before the rest makes sense, since back is copied below as the layout
        // that refused input may not change.
        QVERIFY(layoutFromBytes(layoutToBytes(l), &back));
        QCOMPARE(back, l);
        // Anything else is refused and leaves the layout alone.
        GridLayout untouched = back;
        QVERIFY(!layoutFromBytes("not json", &untouched));
        QVERIFY(!layoutFromBytes(R"({"kind":"other"})", &untouched));
        // Order [1,1] names column 1 twice and drops column 0, so it is no permutation of the
        // columns. The replacement depends on the exact compact JSON text; if that spelling
        // changed, nothing would be replaced, the bytes would still load and the next check would
        // fail.
        QByteArray badOrder = layoutToBytes(l).replace("\"order\":[1,0]", "\"order\":[1,1]");
        QVERIFY(!layoutFromBytes(badOrder, &untouched));
        QCOMPARE(untouched, l);
    }

    // Only a key of digits may go into a statement.
    void keys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("key");
        // Accepted keys run from 1 to the largest signed 64-bit number, and blanks around them are
        // dropped. Zero is refused along with signs, exponents and decimals, even where a general
        // number parser would take them.
        QTest::newRow("digits") << "12" << true << qint64(12);
        QTest::newRow("blanks around") << " 12 " << true << qint64(12);
        QTest::newRow("largest") << "9223372036854775807" << true << qint64(9223372036854775807LL);
        QTest::newRow("statement after it") << "1; UPDATE xxPARAM SET ParamValue = 'x'" << false << qint64(0);
        QTest::newRow("condition after it") << "1 OR 1=1" << false << qint64(0);
        QTest::newRow("exponent") << "1e3" << false << qint64(0);
        QTest::newRow("decimal") << "1.0" << false << qint64(0);
        QTest::newRow("sign") << "+5" << false << qint64(0);
        QTest::newRow("negative") << "-5" << false << qint64(0);
        QTest::newRow("zero") << "0" << false << qint64(0);
        QTest::newRow("beyond 64 bits") << "9223372036854775808" << false << qint64(0);
        // These are digits to Unicode, so a check built on QChar::isDigit would let them through;
        // only 0 to 9 may pass.
        QTest::newRow("full-width digits") << "１２" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
    }
    void keys()
    {
        QFETCH(QString, text);
        qint64 key = 0;
        // QTEST fetches the expected value from the named column itself, which leaves the name key
        // free for the local variable. That variable starts at 0, the value the refused rows
        // expect.
        QTEST(Maint::keyOf(text, &key), "ok");
        QTEST(key, "key");
    }

    void sortOrder()
    {
        const QStringList cells = {"10", "9", "b", "a", "9"};
        // Numbers compare by value and come before text, so 9 precedes 10, though as text "10"
        // would come first. The equal cells 1 and 4 keep their original order.
        QCOMPARE(sortedOrder(cells, true), (QList<int>{1, 4, 0, 3, 2}));
        // Descending is not the ascending list reversed: that would end in 4, 1, but equal cells
        // keep their original order here too.
        QCOMPARE(sortedOrder(cells, false), (QList<int>{2, 3, 0, 1, 4}));
    }

    // The parameter ID matches in either case but is not trimmed, so a blank at either end makes
    // it an ordinary ID with the value Y.
    void setDefault_data()
    {
        QTest::addColumn<QString>("paramID");
        QTest::addColumn<QString>("value");
        QTest::newRow("upper") << "CASHDRAWERTYPE"
                               << "EPSON";
        QTest::newRow("mixed") << "cashDrawerType"
                               << "EPSON";
        QTest::newRow("leading blank") << " CASHDRAWERTYPE"
                                       << "Y";
        QTest::newRow("trailing blank") << "CASHDRAWERTYPE "
                                        << "Y";
        QTest::newRow("other") << "OTHER"
                               << "Y";
        QTest::newRow("empty") << ""
                               << "Y";
    }
    void setDefault()
    {
        QFETCH(QString, paramID);
        QFETCH(QString, value);
        QCOMPARE(ParamTableSql::defaultValue(paramID), value);
    }

    void codeTexts()
    {
        // The statements are compared character by character, doubled blanks included, so even a
        // change of spacing that SQL would ignore fails here.
        QCOMPARE(CodeTableSql::baseSql() + CodeTableSql::orderClause(),
                 QStringLiteral("SELECT RNo, CodeType, Code, Dscp ,Remark, FileDate, UpdDate   FROM xxCODE  Order By "
                                "CodeType, Code "));
        QCOMPARE(CodeTableSql::formerCodeSql(7), QStringLiteral("select Code From xxCode  Where rno = 7"));
        QCOMPARE(CodeTableSql::codeTypePickSql(),
                 QStringLiteral("Select CodeType, CodeDscp From xxCODETYPE Order By CodeType"));
    }

    // An empty list means that no statement is to be run. Column names keep one fixed spelling
    // however the type was typed: "servtype" still gives ServType.
    void rename_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("former");
        QTest::addColumn<QStringList>("sql");
        QTest::newRow("service type") << "ServType"
                                      << "602"
                                      << "601"
                                      << QStringList{"Update ServiceLog Set ServType = '602' Where ServType = '601'"};
        QTest::newRow("any case") << "servtype"
                                  << "602"
                                  << "601"
                                  << QStringList{"Update ServiceLog Set ServType = '602' Where ServType = '601'"};
        QTest::newRow("blank before the type") << " ServType"
                                               << "602"
                                               << "601" << QStringList{};
        QTest::newRow("staff") << "USERID"
                               << "amy"
                               << "bob" << QStringList{"Update ServiceLog Set UserID = 'amy' Where UserID = 'bob'"};
        // Apostrophes are doubled in both the new and the former code, so each value stays inside
        // its SQL quotes.
        QTest::newRow("apostrophe") << "ServType"
                                    << "O'X"
                                    << "O'Y"
                                    << QStringList{"Update ServiceLog Set ServType = 'O''X' Where ServType = 'O''Y'"};
        QTest::newRow("no former code") << "ServType"
                                        << "602"
                                        << "" << QStringList{};
        QTest::newRow("other type") << "APID"
                                    << "602"
                                    << "601" << QStringList{};
    }
    void rename()
    {
        QFETCH(QString, type);
        QFETCH(QString, code);
        QFETCH(QString, former);
        QFETCH(QStringList, sql);
        // The new code is passed before the former one. Swapping them would still compile, as both
        // are strings, but would rename in the wrong direction.
        QCOMPARE(CodeTableSql::renameSql(type, code, former), sql);
    }

    // Text of blanks alone counts as missing. The type is checked first and only one field is
    // reported, so "both blank" names txtCodeType; an empty field name means that both are filled.
    void missing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("both blank") << "  "
                                    << ""
                                    << "txtCodeType"
                                    << "需輸入代碼類別";
        QTest::newRow("code blank") << "A"
                                    << "   "
                                    << "txtCode"
                                    << "需輸入代碼";
        QTest::newRow("both there") << "A"
                                    << "1"
                                    << ""
                                    << "";
    }
    void missing()
    {
        QFETCH(QString, type);
        QFETCH(QString, code);
        QFETCH(QString, field);
        QFETCH(QString, message);
        const CodeTableSql::Missing m = CodeTableSql::missingField(type, code);
        QCOMPARE(m.field, field);
        QCOMPARE(m.message, message);
    }

    void stamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        // A blank stamp is accepted and handed back with its blanks, not trimmed.
        QTest::newRow("empty") << "  " << true << "  ";
        QTest::newRow("stamp with a time") << "2024/03/05 14:22:01" << true << "2024/03/05 14:22:01";
        QTest::newRow("stamp as the server writes it") << "2024-03-05 14:22:01" << true << "2024-03-05 14:22:01";
        QTest::newRow("date") << "2024/03/05" << true << "2024/03/05";
        // Only the form of eight digits is rewritten, with slashes put in; the accepted dates and
        // stamps above come back as typed.
        QTest::newRow("digits") << "20240305" << true << "2024/03/05";
        // The shown text is set on refusal too: month 13 is rejected but its text is returned,
        // whereas "abc" gives an empty one.
        QTest::newRow("no date") << "2024/13/05" << false << "2024/13/05";
        QTest::newRow("text") << "abc" << false << "";
    }
    void stamps()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        QString out;
        QCOMPARE(CodeTableSql::stampAccepted(text, &out), accepted);
        QCOMPARE(out, shown);
    }
};

// The guiless main creates only a QCoreApplication, so the rules tested here have to work without
// widgets or a display. The moc output is included after it because the Q_OBJECT class is declared
// in this source file, not in a header.
QTEST_GUILESS_MAIN(TestMaintRules)
#include "tst_maintrules.moc"
