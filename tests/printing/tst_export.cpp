// CSV and Excel saves of the mirrored report rows, read back by independent
// readers (the bytes for CSV, Python's openpyxl for workbooks).
#include "ScriptedUi.h"
#include "app/Globals.h"
#include "core/CsvWriter.h"
#include "core/GridModel.h"
#include "printing/ReportPrinter.h"
#include "printing/XlsxExport.h"
#include "printing/frmPrint.h"
#include "printing/frmVSPBlank.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Saves report rows as CSV and Excel files and checks what landed on disk. The button tests put
// rows in a preview form's mirror grid with AddFGLine, queue a path in ScriptedUi for the save
// dialog, click and read the file back; the others call Csv, Xlsx or a Save method directly.
// Workbooks are read by a Python child process that prints JSON, and tests that need openpyxl skip
// when it is absent. One temporary folder serves the whole run, so files of earlier tests can
// still be there.
static const char* kPython = "/usr/bin/python3";

// Every sheet of a workbook as {sheet: [[cell, ...], ...]}, None as "".
static QJsonObject readWorkbook(const QString& path, QString* error = nullptr)
{
    // A value that is not a string gets a # in front, so the number 42 arrives as "#42" and cannot
    // be mistaken for the text "42". Formulas arrive as their source, such as "=A1*2", because the
    // workbook is loaded without asking for computed values. Rows are padded to the width of the
    // sheet, so short rows end in empty strings. The extra key __types__ lists the Python types of
    // the non-empty cells.
    static const char* script =
        "import sys, json, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "out = {}\n"
        "for ws in wb.worksheets:\n"
        "    out[ws.title] = [[('' if c is None else (c if isinstance(c, str) else '#' + str(c))) for c in row]\n"
        "                     for row in ws.iter_rows(values_only=True)]\n"
        "out['__types__'] = sorted({type(c.value).__name__ for ws in wb.worksheets for row in ws.iter_rows() for c in row if c.value is not None})\n"
        "print(json.dumps(out))\n";
    QProcess p;
    p.start(QString::fromLatin1(kPython), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    p.waitForFinished(60000);
    // A workbook openpyxl cannot load ends the script with an exception and a non-zero exit code.
    // The traceback then goes to the caller's error text, and the empty object makes the caller's
    // check for a sheet fail with that text.
    if (p.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Tries the import in a child process, so a missing interpreter, a crash and a missing module all
// give false. Tests call it first and skip, since a machine without the module says nothing about
// the export.
static bool haveOpenpyxl()
{
    QProcess p;
    p.start(QString::fromLatin1(kPython), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A row's cells as Excel reads them: a character the file holds as _xHHHH_
// (a carriage return, a control character) is that character.
static QStringList rowOf(const QJsonArray& a)
{
    // Exactly four hex digits are matched, so the conversion to a 16-bit character below cannot
    // overflow.
    static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QStringList out;
    for (const QJsonValue& v : a) {
        const QString text = v.toString();
        QString cell;
        qsizetype at = 0;
        // Copies the text between matches and puts one character in place of each match. For
        // "a_x000D_b" the match covers positions 1 to 7: "a" is copied, a carriage return is
        // added, at becomes 8, and the tail "b" follows the loop. Decoded characters are not
        // scanned again, so "_x005F_x000D_" gives the literal text "_x000D_".
        for (auto m = escaped.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch one = m.next();
            cell += QStringView(text).sliced(at, one.capturedStart() - at);
            cell += QChar(one.captured(1).toUShort(nullptr, 16));
            at = one.capturedEnd();
        }
        cell += QStringView(text).sliced(at);
        out.append(cell);
    }
    return out;
}

// A workbook as a zip of stored parts, small enough to damage by hand: one
// sheet REPORT whose XML is given. A claimed size overrides the unpacked
// size the zip directory gives the sheet; a method other than 0 (stored)
// is only claimed, the bytes stay as they are.
static QByteArray tinyWorkbook(const QByteArray& sheetXml, quint32 claimedSheetSize = 0, quint16 sheetMethod = 0)
{
    // A reader reaches the sheet in two hops: the name REPORT gives rId1 in workbook.xml, and the
    // relationship of that id gives the target, which is relative to xl/. The id and the target
    // must match the entries here, or the sheet cannot be found.
    const QList<QPair<QByteArray, QByteArray>> parts{
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"REPORT\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheetXml}};
    // Zip fields are little-endian, so the low byte goes first: 0x04034b50 becomes the bytes 50 4B
    // 03 04, the "PK" mark a zip starts with. put32 is built from two put16 calls, low half first.
    auto put16 = [](QByteArray& b, quint32 v) { b.append(char(v & 0xFF)); b.append(char((v >> 8) & 0xFF)); };
    auto put32 = [&](QByteArray& b, quint32 v) { put16(b, v & 0xFFFF); put16(b, v >> 16); };
    // The directory is collected apart while the parts are written, because it has to follow the
    // last part and needs each part's offset.
    QByteArray zip, dir;
    for (const auto& [name, data] : parts) {
        // Taken before the header is appended, since the directory entry has to point at the start
        // of the part's header and not at its data.
        const quint32 offset = quint32(zip.size());
        const bool sheet = name.endsWith("sheet1.xml");
        // Zero means no claim, and then the true size is used. A claim touches the sheet part
        // alone and goes into both its header and its directory entry, while the packed size stays
        // true. With a claim of 100000 the archive can still be walked part by part, but the sheet
        // promises more than it holds.
        const quint32 usize = sheet && claimedSheetSize ? claimedSheetSize : quint32(data.size());
        const quint16 method = sheet ? sheetMethod : 0;
        put32(zip, 0x04034b50); put16(zip, 20); put16(zip, 0); put16(zip, method); put16(zip, 0); put16(zip, 0);
        // The first field is the checksum, left at zero here and in the directory. A reader that
        // verifies checksums, such as Python's zipfile, would refuse this archive, so it suits
        // only the code under test.
        put32(zip, 0); put32(zip, quint32(data.size())); put32(zip, usize);
        put16(zip, quint32(name.size())); put16(zip, 0);
        zip += name + data;
        put32(dir, 0x02014b50); put16(dir, 20); put16(dir, 20); put16(dir, 0); put16(dir, method); put16(dir, 0); put16(dir, 0);
        put32(dir, 0); put32(dir, quint32(data.size())); put32(dir, usize);
        put16(dir, quint32(name.size())); put16(dir, 0); put16(dir, 0); put16(dir, 0); put16(dir, 0); put32(dir, 0);
        put32(dir, offset);
        dir += name;
    }
    // The end record needs the place where the directory starts, so the size is read before the
    // directory is appended. The part count is written twice, once for this disk and once for the
    // whole archive.
    const quint32 dirAt = quint32(zip.size());
    zip += dir;
    put32(zip, 0x06054b50); put16(zip, 0); put16(zip, 0); put16(zip, quint32(parts.size())); put16(zip, quint32(parts.size()));
    put32(zip, quint32(dir.size())); put32(zip, dirAt); put16(zip, 0);
    return zip;
}

// The dimension is given apart from the rows so that a test can make the two disagree. Both
// strings go in as they are, without escaping, which lets a test pass broken references and row
// numbers.
static QByteArray sheetXml(const QByteArray& dimension, const QByteArray& rows)
{
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><dimension ref=\"" + dimension
        + "\"/><sheetData>" + rows + "</sheetData></worksheet>";
}

// A file that cannot be opened gives a marker instead of empty bytes, so a comparison that fails
// shows whether the file was absent or merely empty.
static QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces what the file held. A failed check here returns from this helper only: the test is
// marked as failed, but the calling code runs on.
static void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Qt Test finds the slots by name: a slot ending in _data supplies the rows for the test of the
// same name, initTestCase runs once before the tests, and cleanup runs after each test or data
// row. A new test has to be declared among the private slots to be run.
class TstExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void csvFields_data();
    void csvFields();
    void csvFileHasBomAndCrLf();
    void saveCsvIntoFolder();
    void saveCsvNothingWithoutFolderOrName();
    void csvButtonWritesChosenFile();
    void csvButtonCancelledWritesNothing();
    void saveButtonsPutTheChosenTypesExtension_data();
    void saveButtonsPutTheChosenTypesExtension();
    void newWorkbookTenColumns();
    void sampleKeepsOtherSheetsAndGetsRowsAfterItsOwn();
    void sampleWithoutReportSheetIsReported();
    void xlsButtonUsesFreshSampleCopyEveryTime();
    void columnNames();
    void damagedSampleIsRefused_data();
    void damagedSampleIsRefused();
    void tinySampleTakesRows();
    void longCellStopsTheExportThere_data();
    void longCellStopsTheExportThere();
    void cellsKeepWhatTheCsvKeeps_data();
    void cellsKeepWhatTheCsvKeeps();

private:
    // Lives as long as the test object and deletes its folder with it. Tests that reuse a file
    // name must expect the file of an earlier data row.
    QTemporaryDir m_dir;
};

void TstExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Both globals are set before the first form is built. The name shows up in the file name the
    // save dialog proposes, and the Excel button test expects the current directory to end up at
    // this path.
    gAppPath = m_dir.path();
    gAppName = QStringLiteral("TOV");
}

// No sample workbook outlives the test that placed it.
void TstExport::cleanup()
{
    // Runs even when a failed check has left the test early, so the next test does not take the
    // sample branch by accident. Removing a file that is not there simply returns false.
    QFile::remove(frmVSPBlank::samplePath());
}

// A field is quoted when it holds a comma, a double quote or a line end, and inner double quotes
// are doubled: 5" disk becomes "5"" disk". An apostrophe needs no quoting, and an empty last field
// leaves a comma at the end of the line. Csv::row adds no line end of its own.
void TstExport::csvFields_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << QStringList{"a", "客戶", ""} << "a,客戶,";
    QTest::newRow("comma") << QStringList{"1,200", "x"} << "\"1,200\",x";
    QTest::newRow("quote") << QStringList{"5\" disk"} << "\"5\"\" disk\"";
    QTest::newRow("line end") << QStringList{"one\r\ntwo", "z"} << "\"one\r\ntwo\",z";
    QTest::newRow("single quote untouched") << QStringList{"O'Neil"} << "O'Neil";
}

void TstExport::csvFields()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, line);
    QCOMPARE(Csv::row(fields), line);
}

void TstExport::csvFileHasBomAndCrLf()
{
    const QByteArray bytes = Csv::text({{"a", "b"}, {"中文", "x,y"}});
    // The byte order mark is a literal of its own because a hex escape takes in as many hex digits
    // as follow, and the "a" of "a,b" would become part of it. The last row ends in a carriage
    // return and line feed as well.
    QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF" "a,b\r\n") + QStringLiteral("中文,\"x,y\"\r\n").toUtf8());
}

// Call it after ResetPage, which puts the separators back and empties the grid. The three rows
// take the three ways in: a string with the row-end mark, a list of cells, and a string without
// the mark. The comma in the second row's name forces quotes in the CSV.
static void mirrorRows(PreviewForm& f)
{
    f.vsp->setTableSep(QStringLiteral("|;"));
    f.AddFGLine(QStringLiteral("客服單號|客戶名|金額;"));
    f.AddFGLine(QStringList{"S001", "新光, 台北", "1,200"});
    f.AddFGLine(QStringLiteral("S002|遠東|300"));
}

void TstExport::saveCsvIntoFolder()
{
    ScriptedUi ui;
    frmPrint f;
    f.ResetPage(3);
    // With only a folder given, SaveCSV takes the file name from fvHeader and adds .CSV in
    // capitals.
    f.fvHeader = QStringLiteral("客服記錄表");
    mirrorRows(f);
    QTemporaryDir out;
    // The folder is given once without and once with a slash at its end, and both must lead to the
    // same file. The file is removed first, so the second pass cannot succeed on what the first
    // one wrote.
    for (const QString& folder : {out.path(), out.path() + QStringLiteral("/")}) {
        QFile::remove(out.filePath(QStringLiteral("客服記錄表.CSV")));
        f.SaveCSV(folder);
        QFile file(out.filePath(QStringLiteral("客服記錄表.CSV")));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(folder));
        QCOMPARE(file.readAll(), Csv::text({{"客服單號", "客戶名", "金額"},
                                           {"S001", "新光, 台北", "1,200"},
                                           {"S002", "遠東", "300"}}));
    }
    // A name given by the caller takes the place of fvHeader, which is still set here.
    f.SaveCSV(out.path(), QStringLiteral("other"));
    QVERIFY(QFile::exists(out.filePath(QStringLiteral("other.CSV"))));
}

// Both incomplete calls must return quietly: no file appears and no dialog is requested. The rows
// are in place, so an empty grid cannot be the reason that nothing is written.
void TstExport::saveCsvNothingWithoutFolderOrName()
{
    ScriptedUi ui;
    frmPrint f;
    f.ResetPage(3);
    mirrorRows(f);
    QTemporaryDir out;
    f.fvHeader.clear();
    f.SaveCSV(out.path());                                   // no name
    f.SaveCSV(out.filePath(QStringLiteral("missing")), "x"); // no folder
    QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 0);
    QCOMPARE(ui.requests.size(), 0);
}

void TstExport::csvButtonWritesChosenFile()
{
    ScriptedUi ui;
    frmPrint f;
    f.ResetPage(3);
    // The form is never shown, so isVisible would be false whatever the button's state. isHidden
    // tells whether the button itself was hidden.
    QVERIFY(!f.cmdSaveDoc->isHidden());
    mirrorRows(f);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("chosen.csv"));
    ui.answer(QStringLiteral("saveFile"), true, {{QStringLiteral("path"), path}});
    f.cmdSaveDoc->click();
    const UiRequest req = ui.requestsOf(QStringLiteral("saveFile")).first();
    // The proposed file name travels in the dialog's "dir" argument and ends in gAppName.
    QCOMPARE(req.args.value(QStringLiteral("dir")).toString(), QStringLiteral("報表輸出TOV"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(QStringLiteral("\"新光, 台北\"").toUtf8()));
}

void TstExport::csvButtonCancelledWritesNothing()
{
    ScriptedUi ui;
    frmVSPBlank f;
    f.ResetPage(3);
    mirrorRows(f);
    const QString before = QDir::currentPath();
    f.cmdSaveDoc->click(); // the scripted dialog answers "cancelled"
    QCOMPARE(ui.count(QStringLiteral("saveFile")), 1);
    // An answer serves one dialog, so this click needs its own; the click above found none and
    // counted as cancelled.
    ui.answer(QStringLiteral("saveFile"), true, {{QStringLiteral("path"), QStringLiteral("報表輸出TOV")}});
    f.cmdSaveDoc->click(); // the proposed name handed back, no folder
    // A bare name would be resolved against the current directory, so that is where a file would
    // turn up if the click had written one.
    QVERIFY(!QFile::exists(QStringLiteral("報表輸出TOV")));
    QCOMPARE(QDir::currentPath(), before);
}

// A name typed without an extension takes the one of the chosen type, so "report" becomes
// "report.csv" or "report.xlsx". When the dialog does not say which type was chosen, the CSV
// button still gives .csv. The all-files type adds nothing, and a typed extension such as .txt is
// kept.
void TstExport::saveButtonsPutTheChosenTypesExtension_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("type"); // the type the dialog says was chosen; "" says none
    QTest::addColumn<QString>("written");
    QTest::newRow("preview, csv type") << "frmPrint"
                                       << "csv"
                                       << "report"
                                       << "csv檔案(*.csv)"
                                       << "report.csv";
    QTest::newRow("preview, type not said") << "frmPrint"
                                            << "csv"
                                            << "report"
                                            << ""
                                            << "report.csv";
    QTest::newRow("preview, all files") << "frmPrint"
                                        << "csv"
                                        << "report"
                                        << "所有檔案(*)"
                                        << "report";
    QTest::newRow("preview, own extension") << "frmPrint"
                                            << "csv"
                                            << "report.txt"
                                            << "csv檔案(*.csv)"
                                            << "report.txt";
    QTest::newRow("plain preview, csv type") << "frmVSPBlank"
                                             << "csv"
                                             << "report"
                                             << "csv檔案(*.csv)"
                                             << "report.csv";
    QTest::newRow("plain preview, Excel type") << "frmVSPBlank"
                                               << "xls"
                                               << "report"
                                               << "xlsx檔案(*.xlsx)"
                                               << "report.xlsx";
}

// 存檔 with a name typed without an extension writes the file with the
// extension of the type chosen in the save dialog.
void TstExport::saveButtonsPutTheChosenTypesExtension()
{
    QFETCH(QString, form);
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, type);
    QFETCH(QString, written);
    ScriptedUi ui;
    // Held through the base class so that the steps after the reset are the same for both forms.
    std::unique_ptr<PreviewForm> f;
    if (form == QLatin1String("frmPrint")) {
        auto print = std::make_unique<frmPrint>();
        print->ResetPage(3);
        f = std::move(print);
    } else {
        auto blank = std::make_unique<frmVSPBlank>();
        blank->ResetPage(3);
        f = std::move(blank);
    }
    mirrorRows(*f);
    f->show();
    // The test sends a real mouse click and checks isVisible, and both need the window to be on
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QTemporaryDir out;
    QVariantMap answer{{QStringLiteral("path"), out.filePath(typed)}};
    // Leaving the key out, rather than sending an empty string, stands for a dialog that does not
    // report the chosen type.
    if (!type.isEmpty())
        answer.insert(QStringLiteral("filter"), type);
    ui.answer(QStringLiteral("saveFile"), true, answer);
    QPushButton* b = f->cmdSaveDoc;
    if (button == QLatin1String("xls"))
        b = f->cmdSaveXLS;
    QVERIFY(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(ui.count(QStringLiteral("saveFile")), 1);
    // Compares the whole folder listing, so a second file, such as a bare "report" beside
    // "report.csv", also fails the test.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{written});
    QVERIFY(QFileInfo(out.filePath(written)).size() > 0);
}

void TstExport::newWorkbookTenColumns()
{
    if (!haveOpenpyxl())
        QSKIP("python3-openpyxl is not installed");
    ScriptedUi ui;
    frmVSPBlank f;
    f.ResetPage(10);
    QVERIFY(!f.cmdSaveXLS->isHidden());
    f.AddFGLine(QStringLiteral("分區繳費清單"));
    // Nine separators make ten cells: four values, five empty cells and "last". The blanks around
    // 00123 and before "last" must be gone in the workbook.
    f.AddFGLine(QStringLiteral("0001| 00123 |O'Neil|1,200|||||| last;"));
    const QString path = m_dir.filePath(QStringLiteral("new.xlsx"));
    f.Save2XLS(f.mirror(), path);
    QString why;
    const QJsonObject wb = readWorkbook(path, &why);
    QVERIFY2(wb.contains(QStringLiteral("REPORT")), qPrintable(why));
    const QJsonArray rows = wb.value(QStringLiteral("REPORT")).toArray();
    // A new workbook starts with a header row F0 to F9, one name for each column, followed by the
    // two lines added above.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rowOf(rows.at(0).toArray()),
             (QStringList{"F0", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"}));
    QCOMPARE(rowOf(rows.at(1).toArray()).first(), QStringLiteral("分區繳費清單"));
    QCOMPARE(rowOf(rows.at(2).toArray()),
             (QStringList{"0001", "00123", "O'Neil", "1,200", "", "", "", "", "", "last"}));
    // Every cell is text: numbers keep their leading zeros.
    QCOMPARE(wb.value(QStringLiteral("__types__")).toArray(), QJsonArray{QStringLiteral("str")});
}

// A sample workbook as a site would keep it, written by openpyxl.
static bool makeSample(const QString& path, bool withReport = true)
{
    // REPORT is created between Cover and Data, so adding rows to it has a neighbour on either
    // side to disturb. The number and the formula are there to show that content other than text
    // survives. Without the report, %1 is replaced by nothing and the other two sheets stay the
    // same.
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "wb = openpyxl.Workbook()\n"
        "cover = wb.active\n"
        "cover.title = 'Cover'\n"
        "cover['A1'] = '封面'\n"
        "cover['B2'] = 42\n"
        "%1"
        "data = wb.create_sheet('Data')\n"
        "data['A1'] = 1\n"
        "data['A2'] = '=A1*2'\n"
        "wb.save(sys.argv[1])\n")
        .arg(withReport ? QStringLiteral("rep = wb.create_sheet('REPORT')\n"
                                         "rep.append(['報表', '表頭'])\n"
                                         "rep.append(['原有', '資料'])\n")
                        : QString());
    QProcess p;
    p.start(QString::fromLatin1(kPython), {QStringLiteral("-c"), script, path});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

void TstExport::sampleKeepsOtherSheetsAndGetsRowsAfterItsOwn()
{
    if (!haveOpenpyxl())
        QSKIP("python3-openpyxl is not installed");
    const QString sample = m_dir.filePath(QStringLiteral("s1.xlsx"));
    QVERIFY(makeSample(sample));
    GridModel g;
    g.setFixedRows(0);
    g.setRows(0);
    g.setCols(3);
    g.addRow({"S001", " 新光 <&> ", "x"});
    g.addRow({"", "第二列\r\n換行", ""});
    const QString out = m_dir.filePath(QStringLiteral("s1-out.xlsx"));
    // Save2SampleXLS writes into the file it is given, so it gets a copy and the sample stays as
    // it was made.
    QVERIFY(QFile::copy(sample, out));
    ScriptedUi ui;
    frmVSPBlank f;
    f.Save2SampleXLS(&g, out);
    QCOMPARE(ui.count(QStringLiteral("frmSure")), 0);
    QString why;
    const QJsonObject wb = readWorkbook(out, &why);
    QVERIFY2(!wb.isEmpty(), qPrintable(why));
    QCOMPARE(rowOf(wb.value("Cover").toArray().at(0).toArray()).first(), QStringLiteral("封面"));
    QCOMPARE(rowOf(wb.value("Cover").toArray().at(1).toArray()).at(1), QStringLiteral("#42"));
    QCOMPARE(rowOf(wb.value("Data").toArray().at(1).toArray()).first(), QStringLiteral("=A1*2"));
    const QJsonArray rep = wb.value("REPORT").toArray();
    // Two rows of the sample and two of the grid. The grid has three columns, which widens the
    // sheet, so the reader pads the sample's two-cell rows with an empty third cell.
    QCOMPARE(rep.size(), 4);
    QCOMPARE(rowOf(rep.at(0).toArray()), (QStringList{"報表", "表頭", ""}));
    QCOMPARE(rowOf(rep.at(1).toArray()), (QStringList{"原有", "資料", ""}));
    // The blanks at the ends are trimmed, and the XML special characters come back as typed, which
    // shows they were escaped when written.
    QCOMPARE(rowOf(rep.at(2).toArray()), (QStringList{"S001", "新光 <&>", "x"}));
    QCOMPARE(rowOf(rep.at(3).toArray()), (QStringList{"", "第二列\r\n換行", ""}));
}

void TstExport::sampleWithoutReportSheetIsReported()
{
    if (!haveOpenpyxl())
        QSKIP("python3-openpyxl is not installed");
    const QString out = m_dir.filePath(QStringLiteral("s2.xlsx"));
    QVERIFY(makeSample(out, false));
    // The lambda's file object is closed when it returns, so the test holds no open handle while
    // the form works on the file.
    const QByteArray before = [&] { QFile f(out); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    GridModel g;
    g.setFixedRows(0);
    g.setRows(0);
    g.setCols(2);
    g.addRow({"a", "b"});
    ScriptedUi ui;
    frmVSPBlank f;
    f.Save2SampleXLS(&g, out);
    QCOMPARE(ui.count(QStringLiteral("frmSure")), 1);
    const UiRequest r = ui.requestsOf(QStringLiteral("frmSure")).first();
    QCOMPARE(r.args.value("msg").toString(), QStringLiteral("無法開啟輸出檔:") + out);
    QCOMPARE(r.args.value("return").toString(), QStringLiteral("N"));
    QFile f2(out);
    QVERIFY(f2.open(QIODevice::ReadOnly));
    QCOMPARE(f2.readAll(), before); // the file is left as it was
}

void TstExport::xlsButtonUsesFreshSampleCopyEveryTime()
{
    if (!haveOpenpyxl())
        QSKIP("python3-openpyxl is not installed");
    QVERIFY(makeSample(frmVSPBlank::samplePath()));
    ScriptedUi ui;
    frmVSPBlank f;
    f.ResetPage(2);
    f.AddFGLine(QStringLiteral("r1|v1;"));
    const QString path = m_dir.filePath(QStringLiteral("chosen.xlsx"));
    // Both rounds choose the same path. If the second save added to the file of the first, REPORT
    // would have four rows instead of three.
    for (int i = 0; i < 2; ++i) {
        ui.answer(QStringLiteral("saveFile"), true, {{QStringLiteral("path"), path}});
        f.cmdSaveXLS->click();
    }
    const QJsonArray rep = readWorkbook(path).value("REPORT").toArray();
    QCOMPARE(rep.size(), 3); // two sample rows and one grid row, not two
    QCOMPARE(rowOf(rep.at(2).toArray()), (QStringList{"r1", "v1"}));
    // Removed in mid-test to send the next click down the other branch, which builds a new
    // workbook.
    QFile::remove(frmVSPBlank::samplePath());

    // Without the sample: a new workbook with its header row.
    ui.answer(QStringLiteral("saveFile"), true, {{QStringLiteral("path"), path}});
    f.cmdSaveXLS->click();
    const QJsonArray fresh = readWorkbook(path).value("REPORT").toArray();
    QCOMPARE(rowOf(fresh.at(0).toArray()), (QStringList{"F0", "F1"}));
    QCOMPARE(QDir::currentPath(), QDir(gAppPath).absolutePath());
}

// The index counts from zero and there is no zero digit, so Z at 25 is followed by AA at 26. Index
// 99 is 3 times 26 plus 21: the third letter C, then the letter at index 21, V.
void TstExport::columnNames()
{
    QCOMPARE(Xlsx::columnName(0), QStringLiteral("A"));
    QCOMPARE(Xlsx::columnName(25), QStringLiteral("Z"));
    QCOMPARE(Xlsx::columnName(26), QStringLiteral("AA"));
    QCOMPARE(Xlsx::columnName(99), QStringLiteral("CV"));
}

// Each sample breaks one thing the reader relies on. The sizes claim far more than the part holds.
// Row 1048577 is one past Excel's last row, 2147483647 leaves no room in an int for the row after
// it, and the twenty-digit number does not fit in 64 bits. Cutting the archive to 400 bytes loses
// the end record, which a zip keeps at its tail.
void TstExport::damagedSampleIsRefused_data()
{
    QTest::addColumn<QByteArray>("sample");
    const QByteArray oneRow = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
    QTest::newRow("deflated sheet claims 4 GB") << tinyWorkbook(sheetXml("A1", oneRow), 0xFFFFFF00u, 8);
    QTest::newRow("stored sheet claims 4 GB") << tinyWorkbook(sheetXml("A1", oneRow), 0xFFFFFF00u);
    QTest::newRow("stored part claims more than it holds") << tinyWorkbook(sheetXml("A1", oneRow), 100000u);
    QTest::newRow("row at the int limit") << tinyWorkbook(sheetXml("A1", "<row r=\"2147483647\"/>"));
    QTest::newRow("row past the sheet") << tinyWorkbook(sheetXml("A1", "<row r=\"1048577\"/>"));
    QTest::newRow("row number not a number") << tinyWorkbook(sheetXml("A1", "<row r=\"99999999999999999999\"/>"));
    QTest::newRow("negative row") << tinyWorkbook(sheetXml("A1", "<row r=\"-3\"/>"));
    QTest::newRow("dimension past the columns") << tinyWorkbook(sheetXml("A1:ZZZZZZZZZZ9", oneRow));
    QTest::newRow("not a zip") << QByteArray(544, 'P');
    QTest::newRow("directory cut short") << tinyWorkbook(sheetXml("A1", oneRow)).left(400);
}

// A damaged Report.xlsx is refused with a message that names it, and the
// file the operator chose keeps what it held.
void TstExport::damagedSampleIsRefused()
{
    QFETCH(QByteArray, sample);
    writeFile(frmVSPBlank::samplePath(), sample);
    const QString path = m_dir.filePath(QStringLiteral("earlier.xlsx"));
    writeFile(path, "the operator's earlier workbook");
    ScriptedUi ui;
    frmVSPBlank f;
    f.ResetPage(2);
    f.AddFGLine(QStringLiteral("r1|v1;"));
    ui.answer(QStringLiteral("saveFile"), true, {{QStringLiteral("path"), path}});
    f.cmdSaveXLS->click();
    QFile::remove(frmVSPBlank::samplePath());
    QCOMPARE(ui.count(QStringLiteral("frmSure")), 1);
    QCOMPARE(ui.requestsOf(QStringLiteral("frmSure")).first().args.value("msg").toString(),
             QStringLiteral("範本檔無法使用:") + frmVSPBlank::samplePath());
    QCOMPARE(fileBytes(path), QByteArray("the operator's earlier workbook"));
    // The trailing wildcard and the hidden flag also catch a temporary file whose name starts with
    // the chosen one.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("earlier.xlsx*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("earlier.xlsx")}); // no partial file left beside it
}

// The small sample itself is sound: the rows go after its own, and the
// chosen file is replaced whole.
void TstExport::tinySampleTakesRows()
{
    // The only row is number 7, so the added row must become 8. Counting rows instead of reading
    // their numbers would give 2.
    const QByteArray oneRow = "<row r=\"7\"><c r=\"A7\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
    const QString sample = m_dir.filePath(QStringLiteral("tiny.xlsx"));
    writeFile(sample, tinyWorkbook(sheetXml("A7", oneRow)));
    const QString out = m_dir.filePath(QStringLiteral("tiny-out.xlsx"));
    writeFile(out, "old");
    QString why;
    // Starts as true so that the check after the call proves appendToSample cleared it.
    bool bad = true;
    QVERIFY2(Xlsx::appendToSample(sample, out, {{"a", "b"}}, 2, &why, &bad), qPrintable(why));
    QVERIFY(!bad);
    QVERIFY(fileBytes(out).startsWith("PK\x03\x04"));
    // Python's own zip reader checks the sizes and checksums written.
    QProcess p;
    // zipfile belongs to Python's standard library, so this test needs no openpyxl and does not
    // skip. Reading the part verifies its checksum, which the sample left at zero.
    p.start(QString::fromLatin1(kPython),
            {QStringLiteral("-c"),
             QStringLiteral("import zipfile,sys; print(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode())"),
             out});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray xml = p.readAllStandardOutput();
    // The range grows from A7 to the two columns and the new last row. The next check wants the
    // new row directly behind the old one.
    QVERIFY2(xml.contains("<dimension ref=\"A1:B8\"/>"), xml.constData());
    QVERIFY2(xml.contains("</row><row r=\"8\"><c r=\"A8\" t=\"inlineStr\"><is><t xml:space=\"preserve\">a</t></is></c>"), xml.constData());
}

// The two workbooks the Excel button writes: a new one, or a copy of the
// site's sample.
static void workbookKinds()
{
    QTest::addColumn<bool>("withSample");
    QTest::newRow("new workbook") << false;
    QTest::newRow("sample workbook") << true;
}

void TstExport::longCellStopsTheExportThere_data()
{
    workbookKinds();
}

// A cell longer than Excel holds ends the export at its row: the rows before
// it are in the workbook, the clerk is told which cell, nothing is written
// past Excel's limit.
void TstExport::longCellStopsTheExportThere()
{
    QFETCH(bool, withSample);
    if (!haveOpenpyxl())
        QSKIP("python3-openpyxl is not installed");
    if (withSample)
        QVERIFY(makeSample(frmVSPBlank::samplePath()));
    ScriptedUi ui;
    frmVSPBlank f;
    f.ResetPage(2);
    // Excel holds 32,767 characters in a cell.
    const QString most(32767, QLatin1Char('y'));
    // The first row sits exactly at the limit and must be saved whole; the second is one character
    // over. The third is harmless and must still be absent, since the export ends before it.
    f.AddFGLine(QStringList{"r1", most});
    f.AddFGLine(QStringList{"r2", QString(32768, QLatin1Char('x'))});
    f.AddFGLine(QStringList{"r3", "c"});
    const QString path = m_dir.filePath(QStringLiteral("long.xlsx"));
    // The folder is shared by the data rows, so a workbook left by the previous one could hide a
    // save that wrote nothing.
    QFile::remove(path);
    ui.answer(QStringLiteral("saveFile"), true, {{QStringLiteral("path"), path}});
    f.cmdSaveXLS->click();

    QString why;
    const QJsonObject wb = readWorkbook(path, &why);
    QVERIFY2(wb.contains(QStringLiteral("REPORT")), qPrintable(why));
    // The header row (new) or the sample's two rows, and r1.
    const QJsonArray rep = wb.value(QStringLiteral("REPORT")).toArray();
    QCOMPARE(rep.size(), withSample ? 3 : 2);
    QCOMPARE(rowOf(rep.last().toArray()), (QStringList{"r1", most}));
    QCOMPARE(ui.count(QStringLiteral("frmSure")), 0);
    QCOMPARE(ui.count(QStringLiteral("warning")), 1);
    const QString text = ui.requestsOf(QStringLiteral("warning")).first().args.value("text").toString();
    // The address is where the long cell would have gone. In a new workbook the header and r1 take
    // rows 1 and 2, so it is B3; behind the sample's two rows and r1 it is B4.
    const QString cell = withSample ? QStringLiteral("REPORT!B4") : QStringLiteral("REPORT!B3");
    QVERIFY2(text.contains(cell) && text.contains(QStringLiteral("32768")) && text.contains(QStringLiteral("32767")),
             qPrintable(text));
    QVERIFY2(text.contains(withSample ? QStringLiteral("frmVSPBlank_Save2SampleXLS")
                                      : QStringLiteral("frmVSPBlank_Save2XLS")),
             qPrintable(text));
}

void TstExport::cellsKeepWhatTheCsvKeeps_data()
{
    workbookKinds();
}

// The workbook's cells are trimmed as an SQL text literal is, of blanks
// only: a full-width space, a tab or a line end at a cell's ends stays, as
// in the CSV of the same report.
void TstExport::cellsKeepWhatTheCsvKeeps()
{
    QFETCH(bool, withSample);
    if (!haveOpenpyxl())
        QSKIP("python3-openpyxl is not installed");
    if (withSample)
        QVERIFY(makeSample(frmVSPBlank::samplePath()));
    const QStringList cells{QStringLiteral("  blanks  "), QStringLiteral("\u3000全形\u3000"),
                            QStringLiteral("\ttab\t"),    QStringLiteral("end\r\n"),
                            QStringLiteral("\nstart"),    QStringLiteral(" \u3000 mixed \t ")};
    ScriptedUi ui;
    frmVSPBlank f;
    f.ResetPage(int(cells.size()));
    f.AddFGLine(cells);
    const QString xlsx = m_dir.filePath(QStringLiteral("blanks.xlsx"));
    const QString csv = m_dir.filePath(QStringLiteral("blanks.csv"));
    ui.answer(QStringLiteral("saveFile"), true, {{QStringLiteral("path"), xlsx}});
    f.cmdSaveXLS->click();
    // The same form is saved a second time, so both files come from the same mirror rows. The CSV
    // is compared with the untrimmed cells and keeps the plain blanks too.
    ui.answer(QStringLiteral("saveFile"), true, {{QStringLiteral("path"), csv}});
    f.cmdSaveDoc->click();
    QCOMPARE(ui.count(QStringLiteral("warning")), 0);

    QCOMPARE(fileBytes(csv), QByteArray("\xEF\xBB\xBF") + Csv::row(cells).toUtf8() + "\r\n");
    QString why;
    const QJsonArray rep = readWorkbook(xlsx, &why).value(QStringLiteral("REPORT")).toArray();
    QVERIFY2(!rep.isEmpty(), qPrintable(why));
    // The last row is the one to read in both kinds, whether a header or the sample's rows come
    // before it.
    QCOMPARE(rowOf(rep.last().toArray()),
             (QStringList{QStringLiteral("blanks"), QStringLiteral("\u3000全形\u3000"), QStringLiteral("\ttab\t"),
                          QStringLiteral("end\r\n"), QStringLiteral("\nstart"), QStringLiteral("\u3000 mixed \t")}));
}

// Supplies main with an application object, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstExport)
#include "tst_export.moc"
