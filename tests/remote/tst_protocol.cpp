// The agent protocol as values: frames byte for byte, reply fields, record
// sets, the login payload, versions, the command words and the grid tags.
#include "remote/AgentGrid.h"
#include "remote/AgentProtocol.h"
#include "remote/CommandLog.h"

#include "app/Cp950.h"
#include "core/Db.h"
#include "core/GridModel.h"

#include <QTest>
#include <cmath>

using namespace Agent;

class TestProtocol : public QObject {
    Q_OBJECT
private slots:
    void requestFrames_data();
    void requestFrames();
    void refusedTexts();
    void apidPadding();
    void replyFields_data();
    void replyFields();
    void numbers_data();
    void numbers();
    void replyFromBytesAsFromText_data();
    void replyFromBytesAsFromText();
    void cutFramesKeepsRestAndCharacters();
    void recordSeparator_data();
    void recordSeparator();
    void recordSets();
    void recordSetCells_data();
    void recordSetCells();
    void gridCost();
    void recordSetFromBytes_data();
    void recordSetFromBytes();
    void recordSetIntoGrid();
    void fileList();
    void tableList_data();
    void tableList();
    void fieldList();
    void login_data();
    void login();
    void versions_data();
    void versions();
    void commandTable_data();
    void commandTable();
    void updNextDay();
    void tags_data();
    void tags();
    void plainMessages();
    void commandLogRows();
};

void TestProtocol::requestFrames_data()
{
    QTest::addColumn<QString>("apid");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("table list") << "QJ62"
                                << "LTable"
                                << "00"
                                << "" << QByteArray("QJ62LTable00\x03");
    QTest::newRow("login") << "QJ62"
                           << "TCPCNT"
                           << "00"
                           << "7249" << QByteArray("QJ62TCPCNT007249\x03");
    QTest::newRow("two-letter code") << "AB  "
                                     << "Select"
                                     << "01"
                                     << "select 1 " << QByteArray("AB  Select01select 1 \x03");
    // Chinese text travels in code page 950 (Big5): 中 = A4 A4, 文 = A4 E5.
    QTest::newRow("chinese") << "QJ62"
                             << "SERVER"
                             << "01" << QString::fromUtf8("update t set n='中文'")
                             << QByteArray("QJ62SERVER01update t set n='\xA4\xA4\xA4\xE5'\x03");
}

void TestProtocol::requestFrames()
{
    QFETCH(QString, apid);
    QFETCH(QString, word);
    QFETCH(QString, code);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    FrameError e = FrameError::HoldsETX;
    QCOMPARE(ComposeFrame(apid, word, code, text, &e), bytes);
    QCOMPARE(e, FrameError::None);
}

void TestProtocol::refusedTexts()
{
    FrameError e = FrameError::None;
    QVERIFY(ComposeFrame("QJ62", "Select", "01", QString("select 1\x03 from t"), &e).isEmpty());
    QCOMPARE(e, FrameError::HoldsETX);
    // A character Big5 has no code for would arrive as "?": refused, not sent altered.
    QVERIFY(ComposeFrame("QJ62", "SERVER", "01", QString::fromUtf8("update t set n='简'"), &e).isEmpty());
    QCOMPARE(e, FrameError::NotCp950);
    QVERIFY(!FrameErrorText(FrameError::HoldsETX).isEmpty());
}

void TestProtocol::apidPadding()
{
    bool ok = false;
    QCOMPARE(PadAPID("QJ62", &ok), QString("QJ62"));
    QVERIFY(ok);
    QCOMPARE(PadAPID("AB", &ok), QString("AB  "));
    QCOMPARE(PadAPID(" AB ", &ok), QString("AB  "));
    QVERIFY(PadAPID("QJ62X", &ok).isEmpty());
    QVERIFY(!ok);
}

void TestProtocol::replyFields_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("incomplete");
    QTest::newRow("server 12") << "    SERVER00000012"
                               << "SERVER"
                               << "00" << 12 << "" << false;
    QTest::newRow("count digits then letters") << "    SERVER00   7ab"
                                               << "SERVER"
                                               << "00" << 7 << "" << false;
    QTest::newRow("count letters only") << "    SERVER00abcdef"
                                        << "SERVER"
                                        << "00" << 0 << "" << false;
    QTest::newRow("count rounded") << "    SERVER00  2.6x"
                                   << "SERVER"
                                   << "00" << 3 << "" << false;
    QTest::newRow("payload") << QString::fromUtf8("    Select00000001名稱") << "Select"
                             << "00" << 1 << QString::fromUtf8("名稱") << false;
    QTest::newRow("failing status") << QString::fromUtf8("    SERVER99000000資料表不存在") << "SERVER"
                                    << "99" << 0 << QString::fromUtf8("資料表不存在") << false;
    QTest::newRow("blank status") << "    SERVER  000000"
                                  << "SERVER"
                                  << "  " << 0 << "" << false;
    QTest::newRow("short") << "    SERV"
                           << "SERV"
                           << "" << 0 << "" << true;
    QTest::newRow("one status char") << "    SERVER0"
                                     << "SERVER"
                                     << "0" << 0 << "" << true;
    QTest::newRow("empty") << ""
                           << ""
                           << "" << 0 << "" << true;
}

void TestProtocol::replyFields()
{
    QFETCH(QString, frame);
    const Reply r = ReadReply(frame);
    QTEST(r.word, "word");
    QTEST(r.status, "status");
    QTEST(int(r.count), "count");
    QTEST(r.payload, "payload");
    QTEST(r.incomplete, "incomplete");
    QCOMPARE(r.ok(), r.status == "00");
}

void TestProtocol::numbers_data()
{
    // Whole numbers of up to 15 digits are read apart from the rest; both
    // sides of that line, and what stops a number.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("count") << "00000012" << 12.0;
    QTest::newRow("blanks first") << " \t 42" << 42.0;
    QTest::newRow("signs") << "-17" << -17.0;
    QTest::newRow("plus") << "+5" << 5.0;
    QTest::newRow("letters after") << "7ab" << 7.0;
    QTest::newRow("fraction") << "2.6x" << 2.6;
    QTest::newRow("exponent") << "0042E+2" << 4200.0;
    QTest::newRow("exponent without digits") << "12e" << 12.0;
    QTest::newRow("negative exponent") << "425e-2" << 4.25;
    QTest::newRow("15 digits") << "123456789012345" << 123456789012345.0;
    QTest::newRow("16 digits") << "1234567890123456" << 1234567890123456.0;
    QTest::newRow("20 digits") << "98765432109876543210" << 98765432109876543210.0;
    QTest::newRow("other digits") << QString::fromUtf8("٣") << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TestProtocol::numbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(ReadNumber(text), value);
    const double whole = std::fabs(value) > 2147483647.0 ? 0 : std::round(value);
    QCOMPARE(double(ReadWholeNumber(text)), whole);
}

void TestProtocol::replyFromBytesAsFromText_data()
{
    QTest::addColumn<QByteArray>("frame");
    const auto big5 = [](const char* utf8) { return Cp950::encode(QString::fromUtf8(utf8)); };
    QTest::newRow("count only") << QByteArray("    SERVER00000001");
    QTest::newRow("short of the count") << QByteArray("    SERVER000000");
    QTest::newRow("incomplete") << QByteArray("    SERVER0");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("chinese payload") << QByteArray("    Select00000001") + big5("名稱\x1e許功蓋");
    QTest::newRow("failure text") << QByteArray("    SERVER99000000") + big5("資料表不存在");
    QTest::newRow("fraction in the count") << QByteArray("    SERVER00  2.6x") + big5("中");
    QTest::newRow("stray byte") << QByteArray("    SERVER00000000\xA4");
}

void TestProtocol::replyFromBytesAsFromText()
{
    // The session reads the fixed fields from the bytes and decodes only
    // the payload: the reply it gets is the one from the whole text.
    QFETCH(QByteArray, frame);
    Reply head;
    qsizetype payloadAt = 0;
    QVERIFY(ReadReplyHead(frame, &head, &payloadAt));
    ReadPayload(frame, payloadAt, &head);
    const Reply whole = ReadReply(DecodeFrame(frame));
    QCOMPARE(head.word, whole.word);
    QCOMPARE(head.status, whole.status);
    QCOMPARE(head.count, whole.count);
    QCOMPARE(head.payload, whole.payload);
    QCOMPARE(head.payload.isNull(), whole.payload.isNull());
    QCOMPARE(head.incomplete, whole.incomplete);
}

void TestProtocol::cutFramesKeepsRestAndCharacters()
{
    // Two frames and the start of a third in one arrival, the third cut
    // between the two bytes of 中: one frame per cut, in order.
    QByteArray buf("    ECHOSV00000000\x03    SERVER00000001\x03    Select00000000\xA4");
    QByteArray frame;
    QVERIFY(CutFrame(buf, &frame));
    QCOMPARE(frame, QByteArray("    ECHOSV00000000"));
    QVERIFY(CutFrame(buf, &frame));
    QCOMPARE(frame, QByteArray("    SERVER00000001"));
    QVERIFY(!CutFrame(buf, &frame));
    QCOMPARE(buf, QByteArray("    Select00000000\xA4"));
    buf += QByteArray("\xA4\x03");
    QVERIFY(CutFrame(buf, &frame));
    QVERIFY(buf.isEmpty());
    QCOMPARE(ReadReply(DecodeFrame(frame)).payload, QString::fromUtf8("中"));
    // An empty frame (a lone byte 3) is a frame.
    buf = QByteArray("\x03");
    QVERIFY(CutFrame(buf, &frame));
    QVERIFY(frame.isEmpty());
    QVERIFY(buf.isEmpty());
}

void TestProtocol::recordSeparator_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QChar>("sep");
    QTest::newRow("30") << "30" << QChar(30);
    QTest::newRow("30 with blanks") << " 30 " << QChar(30);
    QTest::newRow("missing") << "" << QChar(';');
    QTest::newRow("zero") << "0" << QChar(';');
    QTest::newRow("negative") << "-5" << QChar(';');
    QTest::newRow("not a number") << "abc" << QChar(';');
    QTest::newRow("beyond one byte") << "300" << QChar(';');
}

void TestProtocol::recordSeparator()
{
    QFETCH(QString, setting);
    QTEST(RecordSeparator(setting), "sep");
}

void TestProtocol::recordSets()
{
    const QChar sep(30);
    auto join = [sep](const QStringList& recs) { return recs.join(sep); };

    // Types applied, trailer not shown, message with the row count.
    Agent::RecordSet rs
        = DecodeRecordSet(join({"d\tn\tc", "DBType_D\tN\tC", "2024/01/01\t1\t甲", "2024/01/02\t2", "RECORD_2"}), sep);
    QVERIFY(!rs.empty);
    QCOMPARE(rs.columns, 3);
    QVERIFY(rs.haveType);
    QCOMPARE(rs.types, QString("DNC"));
    QCOMPARE(rs.dataRows(), 2);
    QCOMPARE(rs.rows[2], (QStringList{"2024/01/02", "2", ""})); // short record padded
    QVERIFY(rs.hasTrailer);
    QCOMPARE(RecordSetMessage("SELECT", rs), QString::fromUtf8("資料筆數：2"));
    QCOMPARE(RecordSetMessage("LSTIDX", rs), QString::fromUtf8("查詢完成"));

    // Trailer disagrees.
    rs = DecodeRecordSet(join({"a", "1", "2", "RECORD_3"}), sep);
    QCOMPARE(RecordSetMessage("SELECT", rs), QString::fromUtf8("資料筆數：2(回傳資料筆數有誤：3)"));

    // Type record with too few letters: no types, and not a row.
    rs = DecodeRecordSet(join({"a\tb\tc", "DBType_D\tN", "1\t2\t3"}), sep);
    QVERIFY(!rs.haveType);
    QVERIFY(rs.types.isEmpty());
    QCOMPARE(rs.rows.size(), 2);

    // "RECORD_" that is not the last record is a data row.
    rs = DecodeRecordSet(join({"a", "RECORD_9", "x"}), sep);
    QVERIFY(!rs.hasTrailer);
    QCOMPARE(rs.dataRows(), 2);
    QCOMPARE(rs.rows[1][0], QString("RECORD_9"));

    // Header only: a result with no rows.
    rs = DecodeRecordSet("a\tb", sep);
    QVERIFY(!rs.empty);
    QCOMPARE(rs.columns, 2);
    QCOMPARE(rs.dataRows(), 0);

    // Empty payload: no result at all.
    rs = DecodeRecordSet(QString(), sep);
    QVERIFY(rs.empty);
    QCOMPARE(RecordSetMessage("SELECT", rs), QString::fromUtf8("無資料"));

    // A record with more fields than columns keeps what fits.
    rs = DecodeRecordSet(join({"a", "1\t2"}), sep);
    QCOMPARE(rs.rows[1], QStringList{"1"});
}

void TestProtocol::recordSetFromBytes_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QChar>("separator");
    const QChar rs(30);
    auto bytes = [](const QStringList& recs, QChar sep) { return Cp950::encode(recs.join(sep)); };
    QTest::newRow("types, trailer, short row")
        << bytes({"d\tn\tc", "DBType_D\tN\tC", "2024/01/01\t1\t甲", "2024/01/02\t2", "RECORD_2"}, rs) << rs;
    QTest::newRow("long row cut, RECORD_ not last") << bytes({"a\tb", "1\t2\t3\t4", "RECORD_9", "x"}, rs) << rs;
    QTest::newRow("type record first") << bytes({"DBType_N\tC", "1\t2"}, rs) << rs;
    QTest::newRow("trailer only") << bytes({"RECORD_5"}, rs) << rs;
    QTest::newRow("ends with the separator") << bytes({"a\tb", "1\t2", ""}, rs) << rs;
    QTest::newRow("empty") << QByteArray() << rs;
    // 弋 = A4 7C and 四 = A5 7C: a separator "|" is also a trail byte, and
    // 功 = A5 5C holds a backslash; neither may cut a record.
    QTest::newRow("separator as a trail byte") << bytes({"名\t值", "弋四\t功", "四\t弋"}, QChar('|')) << QChar('|');
    QTest::newRow("backslash separator") << bytes({"名", "功", "許功蓋"}, QChar('\\')) << QChar('\\');
    QTest::newRow("stray bytes") << QByteArray("a\tb\x1e\xA4\t\x80\x1ex\xFF\ty\x1e\xA4") << rs;
    // Many pieces: records and double-byte characters across every place a
    // piece may end.
    QStringList many{QStringLiteral("欄一\t欄二\t欄三"), QStringLiteral("DBType_C\tN\tC")};
    for (int i = 0; i < 12000; ++i)
        many << QStringLiteral("門市%1\t%2\t台北市中山區許功蓋弋四").arg(i).arg(i * 3);
    many << QStringLiteral("RECORD_12000");
    QTest::newRow("many pieces") << bytes(many, rs) << rs;
}

void TestProtocol::recordSetFromBytes()
{
    QFETCH(QByteArray, payload);
    QFETCH(QChar, separator);
    const Agent::RecordSet a = DecodeRecordSetBytes(payload, separator);
    const Agent::RecordSet b = DecodeRecordSet(Cp950::decodeWithCodec(payload), separator);
    QCOMPARE(a.empty, b.empty);
    QCOMPARE(a.columns, b.columns);
    QCOMPARE(a.types, b.types);
    QCOMPARE(a.typeLetters, b.typeLetters);
    QCOMPARE(a.haveType, b.haveType);
    QCOMPARE(a.hasTrailer, b.hasTrailer);
    QCOMPARE(a.trailer, b.trailer);
    QCOMPARE(a.rows.size(), b.rows.size());
    for (qsizetype r = 0; r < a.rows.size(); ++r)
        QCOMPARE(a.rows[r], b.rows[r]);
    if (QByteArray(QTest::currentDataTag()) == "separator as a trail byte")
        QCOMPARE(a.rows[1], (QStringList{QStringLiteral("弋四"), QStringLiteral("功")}));
}

void TestProtocol::recordSetIntoGrid()
{
    GridModel g;
    g.setFrozenCols(1);
    const QChar sep(';');
    Agent::RecordSet rs
        = DecodeRecordSet(QString::fromUtf8("日期\t金額\t名稱;DBType_D\tN\tC;2024/01/01\t10\t測試;RECORD_1"), sep);
    FillRecordSet(g, rs, "SELECT");
    QCOMPARE(g.cols(), 3);
    QCOMPARE(g.rows(), 2);
    QCOMPARE(g.fixedRows(), 1);
    QCOMPARE(g.frozenCols(), 0);
    QCOMPARE(g.tag(), QString("HAVETYPE"));
    QCOMPARE(g.textMatrix(0, 2), QString::fromUtf8("名稱"));
    QCOMPARE(g.textMatrix(1, 2), QString::fromUtf8("測試"));
    QCOMPARE(g.colData(0).toString(), QString("D"));
    QCOMPARE(g.colDataType(0), int(adDate));
    QCOMPARE(g.colDataType(1), int(adNumeric));
    QCOMPARE(g.cellBackColor(0, 0), QColor(192, 192, 255));
    QCOMPARE(g.cellBackColor(0, 1), QColor(192, 255, 255));
    QCOMPARE(g.cellBackColor(0, 2), QColor(192, 255, 192));

    // SCHEMA replaces HAVETYPE; a new set clears the old types.
    FillRecordSet(g, DecodeRecordSet("t\tc;DBType_C\tC;x\ty", sep), "SCHEMA");
    QCOMPARE(g.tag(), QString("SCHEMA"));
    FillRecordSet(g, DecodeRecordSet("t\tc;x\ty", sep), "SELECT");
    QCOMPARE(g.tag(), QString());
    QCOMPARE(g.colData(0).toString(), QString());

    // LSINFO: the header record is an ordinary row.
    FillRecordSet(g, DecodeRecordSet("k\tv;a\tb", sep), "LSINFO");
    QCOMPARE(g.fixedRows(), 0);
    QCOMPARE(g.rowCount(), 2);
}

void TestProtocol::fileList()
{
    GridModel g;
    g.setTag("KEEP");
    const Agent::RecordSet rs
        = DecodeFileList("Path\tSize\tDate\tAttr;C:\\QJ\\DATA\\a.txt\t10\t2024\tA;/usr/b.dat\t5\t2024\tA", QChar(';'));
    FillFileList(g, rs);
    QCOMPARE(g.cols(), 4);
    QCOMPARE(g.textMatrix(0, 0), QString("Path"));
    QCOMPARE(g.textMatrix(1, 0), QString("a.txt"));
    QCOMPARE(g.textMatrix(2, 0), QString("b.dat"));
    QCOMPARE(g.tag(), QString("KEEP"));
    QCOMPARE(rs.dataRows(), 2);
    QCOMPARE(FileNamePart("noslash"), QString("noslash"));
}

void TestProtocol::tableList_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QChar>("sep");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty") << "" << QChar(';') << QStringList{};
    QTest::newRow("one") << "CUSTDATA" << QChar(';') << QStringList{"CUSTDATA"};
    QTest::newRow("gaps and trailing separator")
        << "CUSTDATA;TK_I;;xxPARAM;" << QChar(';') << QStringList{"CUSTDATA", "TK_I", "xxPARAM"};
    QTest::newRow("padded names") << " Cust  訂單 " << QChar(0x1e) << QStringList{"Cust", "訂單"};
    QTest::newRow("other separator kept in a name") << "a;b" << QChar(0x1e) << QStringList{"a;b"};
}

void TestProtocol::tableList()
{
    QFETCH(QString, payload);
    QFETCH(QChar, sep);
    QFETCH(QStringList, names);
    QCOMPARE(DecodeTableList(payload, sep), names);
}

void TestProtocol::fieldList()
{
    QCOMPARE(TableCountText(3), QString("此資料庫共有3個TABLE"));
    QCOMPARE(TableCountText(0), QString("此資料庫共有0個TABLE"));
    QCOMPARE(FieldListStatement("RNo,CorpName", "CUSTDATA"), QString("Select RNo,CorpName From CUSTDATA"));
}

void TestProtocol::login_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("db");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("hasMenu");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("tag");
    QTest::newRow("three letters") << "SQL"
                                   << "SQL"
                                   << "" << false << ""
                                   << "QJ62(SQL)"
                                   << "SQL";
    QTest::newRow("version") << "SQL5.2"
                             << "SQL"
                             << "5.2" << false << ""
                             << "QJ62(SQL)"
                             << "SQL5.2";
    QTest::newRow("menu") << "SQL5.2_IDMENU"
                          << "SQL"
                          << "5.2" << true << "IDMENU"
                          << "QJ62(SQL_IDMENU)"
                          << "SQL5.2";
    QTest::newRow("underscore last") << "MDB4.0_"
                                     << "MDB"
                                     << "4.0" << true << ""
                                     << "QJ62(MDB_)"
                                     << "MDB4.0";
}

void TestProtocol::login()
{
    QFETCH(QString, payload);
    const LoginInfo li = ReadLogin(payload);
    QTEST(li.storeDB, "db");
    QTEST(li.version, "version");
    QTEST(li.hasMenu, "hasMenu");
    QTEST(li.menuDB, "menu");
    QTEST(LoginStatusText("QJ62", li), "status");
    QTEST(li.tag, "tag");
}

void TestProtocol::versions_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("cmp");
    QTest::newRow("10.0 above 5.1") << "10.0"
                                    << "5.1" << 1;
    QTest::newRow("5.10 above 5.1") << "5.10"
                                    << "5.1" << 1;
    QTest::newRow("5.0 below") << "5.0"
                               << "5.1" << -1;
    QTest::newRow("equal") << "5.1"
                           << "5.1" << 0;
    QTest::newRow("missing part") << "5.1.0"
                                  << "5.1" << 0;
    QTest::newRow("empty below") << ""
                                 << "5.1" << -1;
}

void TestProtocol::versions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QTEST(CompareVersions(a, b), "cmp");
}

void TestProtocol::commandTable_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<int>("count"); // 0 keep, 1 on, 2 off
    QTest::addColumn<QString>("text");
    const int K = 0, On = 1, Off = 2;
    QTest::newRow("select") << "select * from t where a=1"
                            << "Select" << K << "select * from t where a=1";
    QTest::newRow("delete") << "DELETE FROM t"
                            << "SERVER" << On << "DELETE FROM t";
    QTest::newRow("update") << "update t set a=1"
                            << "SERVER" << On << "update t set a=1";
    QTest::newRow("insert") << "insert into t values(1)"
                            << "SERVER" << On << "insert into t values(1)";
    QTest::newRow("drop") << "drop table t"
                          << "SERVER" << On << "drop table t";
    QTest::newRow("create") << "create table t (a int)"
                            << "SERVER" << Off << "create table t (a int)";
    QTest::newRow("alter") << "alter table t add b int"
                           << "SERVER" << Off << "alter table t add b int";
    QTest::newRow("lsfile folder") << "LSFILE C:\\QJ"
                                   << "LSFILE" << Off << "LSFILE C:\\QJ\\";
    QTest::newRow("lsfile folder ends") << "LSFILE C:\\QJ\\"
                                        << "LSFILE" << Off << "LSFILE C:\\QJ\\";
    QTest::newRow("lsfile pattern") << "LSFILE C:\\QJ\\*.txt"
                                    << "LSFILE" << Off << "LSFILE C:\\QJ\\*.txt";
    QTest::newRow("filedelete") << "FILEDELETE a.txt"
                                << "DELRFL" << Off << "FILEDELETE a.txt";
    QTest::newRow("shutdown") << "SHUTDOWN 5"
                              << "SHUTTM" << Off << "SHUTDOWN 5";
    QTest::newRow("listindex") << "LISTINDEX t"
                               << "LSTIDX" << Off << "LISTINDEX t";
    QTest::newRow("execfile") << "EXECFILE a.bat"
                              << "EXECFL" << Off << "EXECFILE a.bat";
    QTest::newRow("restart") << "RESTART "
                             << "RSTART" << Off << "RESTART ";
    QTest::newRow("loadmenu") << "loadmenu x"
                              << "DLMENU" << On << "loadmenu x";
    QTest::newRow("schema") << "schema t"
                            << "SCHEMA" << Off << "schema t";
    for (const char* w : {"FTPGET", "FTPPUT", "LSINFO", "DDMENU", "UPDDAT", "UPDPWD", "RENAME", "GETREG"})
        QTest::newRow(w) << QString(w) + " x" << QString(w) << Off << QString(w) + " x";
}

void TestProtocol::commandTable()
{
    QFETCH(QString, command);
    QFETCH(int, count);
    const CommandPlan p = PlanCommand(command, "5.2");
    QCOMPARE(p.outcome, CommandPlan::Send);
    QTEST(p.wireWord, "wire");
    QCOMPARE(int(p.showCount), count);
    QTEST(p.text, "text");
    QCOMPARE(p.schemaTag, p.wireWord == "SCHEMA");
    QCOMPARE(p.wireWord.size(), 6);
}

void TestProtocol::updNextDay()
{
    CommandPlan p = PlanCommand("UPDNEXTDAY 2", "5.2");
    QCOMPARE(p.outcome, CommandPlan::Send);
    QCOMPARE(p.wireWord, QString("SERVER"));
    QCOMPARE(p.text, QString("update xxparam set paramvalue = '2' where paramid = 'UPDNextDay' "));
    QCOMPARE(p.showCount, ShowCount::On);
    p = PlanCommand("updnextday  o'k ", "10.0");
    QCOMPARE(p.text, QString("update xxparam set paramvalue = 'o''k' where paramid = 'UPDNextDay' "));
    QCOMPARE(PlanCommand("UPDNEXTDAY 2", "5.0").outcome, CommandPlan::VersionTooOld);
    QCOMPARE(PlanCommand("UPDNEXTDAY 2", "").outcome, CommandPlan::VersionTooOld);
    QCOMPARE(PlanCommand("EXEC sp_who", "5.2").outcome, CommandPlan::Unsupported);
    QCOMPARE(PlanCommand("RESTART", "5.2").outcome, CommandPlan::NoBlank);
    QCOMPARE(UnsupportedCommandText(), QString::fromUtf8("本程式不支援這個SQL指令"));
    QCOMPARE(VersionTooOldText(), QString::fromUtf8("TCPSrv版本不支援此指令 "));
}

void TestProtocol::tags_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("readerTag");
    QTest::addColumn<QString>("tag");
    QTest::newRow("lower from with where") << "SELECT"
                                           << "select * from Cust where a=1"
                                           << "HAVETYPE"
                                           << "HAVETYPE_Cust";
    QTest::newRow("upper FROM table alone") << "SELECT"
                                            << "SELECT a FROM Cust"
                                            << ""
                                            << "_Cust";
    QTest::newRow("no from") << "SELECT"
                             << "select 1"
                             << "HAVETYPE"
                             << "HAVETYPE";
    QTest::newRow("schema") << "SCHEMA"
                            << "SCHEMA cust"
                            << "SCHEMA"
                            << "SCHEMA_CUST";
    QTest::newRow("schema alone") << "SCHEMA"
                                  << "SCHEMA "
                                  << "SCHEMA"
                                  << "SCHEMA";
    QTest::newRow("other") << "SERVER"
                           << "delete from t"
                           << "X"
                           << "";
}

void TestProtocol::tags()
{
    QFETCH(QString, word);
    QFETCH(QString, command);
    QFETCH(QString, readerTag);
    QTEST(TagAfterSuccess(word, command, readerTag), "tag");
}

void TestProtocol::plainMessages()
{
    Reply r = ReadReply("    SERVER00000012");
    QCOMPARE(PlainReplyMessage("SERVER", r, true), QString::fromUtf8("執行完成，共有12筆記錄被變更"));
    QCOMPARE(PlainReplyMessage("SERVER", r, false), QString::fromUtf8("執行完成"));
    r = ReadReply("    FTPGET00000000a.exe\r");
    QCOMPARE(PlainReplyMessage("FTPGET", r, false), QString::fromUtf8("下載完成：a.exe"));
    r = ReadReply("    FTPGET00000000");
    QCOMPARE(PlainReplyMessage("FTPGET", r, false), QString::fromUtf8("下載完成："));
}

void TestProtocol::commandLogRows()
{
    GridModel g;
    CommandLog log(g);
    QCOMPARE(g.cols(), 7);
    QVERIFY(g.colHidden(CommandLog::ColSQL));
    QCOMPARE(CommandLog::StoreName("A", "A"), QString("A"));
    QCOMPARE(CommandLog::StoreName("A", "B"), QString("A-B"));
    QCOMPARE(CommandLog::StoreName("ABC", "abc"), QString("abc")); // one name in any letters
    const int h1 = log.add("A-B", "Select", "Send", "select 1\tfrom t");
    const int h2 = log.add("A-B", "SERVER", "Send", "delete from t");
    const int h3 = log.add("A-B", "LSFILE", "Send", "LSFILE C:\\");
    QCOMPARE(g.rows(), 4);
    QCOMPARE(g.textMatrix(1, CommandLog::ColWord), QString("LSFILE")); // newest on top
    QCOMPARE(g.textMatrix(3, CommandLog::ColWord), QString("Select"));
    QCOMPARE(g.textMatrix(3, CommandLog::ColSQL), QString("select 1\tfrom t")); // a TAB stays in its cell
    // The first command completes its own row, now row 3.
    QVERIFY(log.complete(h1, "Failure", QString::fromUtf8("資料表不存在")));
    QCOMPARE(g.textMatrix(3, CommandLog::ColStatus), QString("Failure"));
    QCOMPARE(g.textMatrix(1, CommandLog::ColStatus), QString("Send"));
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(g.textMatrix(3, CommandLog::ColReplyTime)).hasMatch());
    QVERIFY(g.textMatrix(2, CommandLog::ColReplyTime).isEmpty());
    QCOMPARE(log.newest(), h3);
    Q_UNUSED(h2);
    CommandLog::Details d;
    QVERIFY(log.details(3, &d));
    QCOMPARE(d.command, QString("select 1\tfrom t"));
    QCOMPARE(d.message, QString::fromUtf8("資料表不存在"));
    QVERIFY(!log.details(0, &d));
    QVERIFY(!log.complete(999, "Success", "x"));

    // The agent update's FTP password goes out on the wire but is never shown.
    log.add("A-B", "FTPGET", "Send", "FTPGET  , c:\\QJTCPSrv , QJTCPSrv.exe , 10.0.0.9 , plumb , secret");
    QCOMPARE(g.textMatrix(1, CommandLog::ColSQL),
             QString("FTPGET  , c:\\QJTCPSrv , QJTCPSrv.exe , 10.0.0.9 , plumb , ****"));
    QCOMPARE(CommandLog::ShownStatement("select ',' from t"), QString("select ',' from t"));
    // A password holding commas is hidden whole.
    QCOMPARE(CommandLog::ShownStatement("FTPGET  , c:\\QJTCPSrv , QJTCPSrv.exe , 10.0.0.9 , plumb , se,cr,et"),
             QString("FTPGET  , c:\\QJTCPSrv , QJTCPSrv.exe , 10.0.0.9 , plumb , ****"));
    QCOMPARE(CommandLog::ShownStatement("ftpget a , b"), QString("ftpget a , ****"));
}

void TestProtocol::recordSetCells_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qint64>("cells");
    QTest::addColumn<bool>("fits"); // under a limit of 1,000 cells
    QTest::newRow("empty") << QString() << 0 << qint64(0) << true;
    QTest::newRow("full records") << "a\tb\tc;1\t2\t3;4\t5\t6;RECORD_2" << 0 << qint64(12) << true;
    QTest::newRow("short records pad a little") << "a\tb\tc;1;2;3" << 0 << qint64(12) << true;
    QTest::newRow("tabs after the first record do not count") << "a;1\t2\t3\t4" << 0 << qint64(2) << true;
    QTest::newRow("wide header, empty records")
        << QString(50, '\t') + QString(20, ';') << 0 << qint64(51 * 21) << false;
    QTest::newRow("long cells carry their padding")
        << QString(40, '\t') + ";" + QString(40, '\t') + ";" + QString(1000, 'x') << 0 << qint64(41 * 3) << true;
    QTest::newRow("fixed columns") << "a;b;c" << 4 << qint64(12) << true;
    QTest::newRow("fixed columns past the limit") << QString(500, ';') << 4 << qint64(2004) << false;
}

// A reply's grid may cost three times the reply beyond a fixed allowance:
// empty records that pass the cell rules are refused by it, a reply of
// ordinary rows of the same size is not.
void TestProtocol::gridCost()
{
    QVERIFY(GridBytesAllowed(1000) < GridBytesAllowed(2000));
    QCOMPARE(GridBytesAllowed(2000) - GridBytesAllowed(1000), qint64(3000));
    QVERIFY(GridBytes(2, 4, 10) > GridBytes(1, 4, 10));
    const qint64 unlimited = 1000000000;
    const QString empties = "a\tb" + QString(2000000, ';');
    QVERIFY(RecordSetCells(empties, ';') <= 2 * (empties.size() + 1)); // the cell rules pass it
    QVERIFY(!RecordSetFits(empties, ';', unlimited));
    bool refused = false;
    QVERIFY(DecodeRecordSetBytes(empties.toLatin1(), ';', unlimited, &refused).rows.isEmpty());
    QVERIFY(refused);

    QString rows = "n\tname";
    while (rows.size() < 2000000)
        rows += ";12345\tabcdefgh";
    QVERIFY(RecordSetFits(rows, ';', unlimited));
    const Agent::RecordSet rs = DecodeRecordSetBytes(rows.toLatin1(), ';', unlimited, &refused);
    QVERIFY(!refused);
    QCOMPARE(rs.dataRows(), int(rows.count(';')));
}

void TestProtocol::recordSetCells()
{
    QFETCH(QString, payload);
    QFETCH(int, columns);
    QFETCH(qint64, cells);
    QFETCH(bool, fits);
    QCOMPARE(RecordSetCells(payload, ';', columns), cells);
    QCOMPARE(RecordSetFits(payload, ';', 1000, columns), fits);
    // The reader of the frame's bytes refuses exactly what does not fit.
    if (columns == 0) {
        bool refused = false;
        const Agent::RecordSet rs = DecodeRecordSetBytes(Cp950::encode(payload), ';', 1000, &refused);
        QCOMPARE(refused, !fits);
        QCOMPARE(rs.rows.isEmpty(), refused || payload.isEmpty());
    }
    // A set that fits decodes into exactly that many cells.
    if (fits && columns == 0 && !payload.isEmpty()) {
        const Agent::RecordSet rs = DecodeRecordSet(payload, ';');
        qint64 decoded = 0;
        for (const QStringList& row : rs.rows)
            decoded += row.size();
        QVERIFY(decoded <= cells);
    }
}

QTEST_GUILESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
