/*
 * Pins the exact bytes, text and side effects of error and log reporting. Some tests call the
 * ErrorLog formatters directly, with a fixed time where one is needed, so the output is
 * repeatable. Others go through ErrMsg, ErrLog, ErrMsgBox and WriteLog, then read back the files
 * named by the globals gErrFile and gLogFile. A ScriptedUi built first in a test records the beeps
 * and warning boxes. The tests share one temporary folder, so the globals are reset before each of
 * them.
 */
#include "app/Cp950.h"
#include "app/Globals.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "ScriptedUi.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

// The error file, the log file and the reporter's screen side.
class TestErrorLog : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // A file that cannot be opened gives an empty array, so a missing file reads the same as an
    // empty one.
    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Truncating makes the size exact whatever the file held before. A failed QVERIFY marks the
    // test as failed but returns from this helper alone, so the calling test goes on.
    static void writeBytes(const QString& path, qint64 size)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(f.write(QByteArray(size, 'x')) == size);
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. Setting both paths again
    // undoes a test that repointed gErrFile, and removing the files lets the line counts start
    // from nothing. Clearing Err() keeps a failure raised in one test from reaching the next.
    void init()
    {
        gErrFile = m_dir.filePath(QStringLiteral("TOV.ERR"));
        gLogFile = m_dir.filePath(QStringLiteral("TOV.LOG"));
        QFile::remove(gErrFile);
        QFile::remove(gLogFile);
        Err().clear();
    }

    // Bytes as the files must hold them: code page 950, CR LF, blank before
    // a number of zero or more, blank at the end of the time line.
    void recordBytes_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("description");
        // The expected side is written as hex so that it does not pass through Cp950, whose
        // mistakes would otherwise appear on both sides and cancel out.
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("positive") << QStringLiteral("fmOrder_Form_Load") << 5L << QStringLiteral("找不到")
                                  << QByteArray::fromHex(
                                         "2a2ab04fbffdaec9b6a1202d2032342f30352f30312c2031333a34353a3037200d0ab342b27ab5"
                                         "7ba7c73a2028666d4f726465725f466f726d5f4c6f6164290d0ab0f5a6e6bff9bb7e2c20a54ebd"
                                         "583a2020350d0ab054aea73a200d0a2020202020a7e4a4a3a8ec0d0a0d0a");
        // A two-line tag and a description with a bare LF: every line end CR LF.
        QTest::newRow("negative, two lines") << QStringLiteral("fgLoad\r\npvSQL: SELECT 1") << -2147217900L
                                             << QStringLiteral("line1\nline2")
                                             << QByteArray::fromHex(
                                                    "2a2ab04fbffdaec9b6a1202d2032342f30352f30312c2031333a34353a3037200d"
                                                    "0ab342b27ab57ba7c73a202866674c6f61640d0a707653514c3a2053454c454354"
                                                    "2031290d0ab0f5a6e6bff9bb7e2c20a54ebd583a202d323134373231373930300d"
                                                    "0ab054aea73a200d0a20202020206c696e65310d0a6c696e65320d0a0d0a");
    }
    void recordBytes()
    {
        QFETCH(QString, tag);
        QFETCH(long, number);
        QFETCH(QString, description);
        QFETCH(QByteArray, expected);
        const QDateTime at(QDate(2024, 5, 1), QTime(13, 45, 7));
        QCOMPARE(ErrorLog::errorRecord(tag, number, description, at), expected);
    }

    // The sign has its own column: 5 follows the colon after two blanks, -2147217900 after one,
    // because the minus sign takes the place of the second blank. Zero counts as unsigned.
    void numberColumn_data()
    {
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("line");
        QTest::newRow("5") << 5L << QStringLiteral("執行錯誤, 代碼:  5");
        QTest::newRow("0") << 0L << QStringLiteral("執行錯誤, 代碼:  0");
        QTest::newRow("3021") << 3021L << QStringLiteral("執行錯誤, 代碼:  3021");
        QTest::newRow("-2147217900") << -2147217900L << QStringLiteral("執行錯誤, 代碼: -2147217900");
    }
    void numberColumn()
    {
        QFETCH(long, number);
        QFETCH(QString, line);
        const QStringList lines = ErrorLog::reportText(QStringLiteral("t"), number, QStringLiteral("d"))
                                      .split(QStringLiteral("\r\n"));
        // The number is on the second line of this text, one place earlier than in the file
        // record, which opens with the time line.
        QCOMPARE(lines.value(1), line);
    }

    void logLineBytes()
    {
        const QDateTime at(QDate(2024, 5, 1), QTime(13, 45, 7));
        QCOMPARE(ErrorLog::logLine(QStringLiteral("abc"), at), QByteArray("2024-05-01 13:45:07 => abc\r\n"));
        QCOMPARE(ErrorLog::logLine(QStringLiteral("中"), at),
                 QByteArray("2024-05-01 13:45:07 => ") + Cp950::encode(QStringLiteral("中")) + "\r\n");
        // Raw bytes pin the encoder itself; the comparison above calls Cp950::encode on its
        // expected side and would not notice a wrong result.
        QCOMPARE(Cp950::encode(QStringLiteral("中")), QByteArray("\xa4\xa4"));
    }

    // ErrMsg reads the failure in hand, beeps, appends, shows the warning box
    // with the application's title; ErrLog only appends.
    void reportersAppendAndShow()
    {
        ScriptedUi ui;
        // The failure must be raised before ErrMsg runs, because a call with a tag alone takes 5
        // and "first" from Err(). ErrLog is handed its own number and text.
        Err().raise(5, QStringLiteral("first"));
        ErrMsg(QStringLiteral("A_B"));
        ErrLog(QStringLiteral("C_D"), -1, QStringLiteral("second"));
        QCOMPARE(ui.count(QStringLiteral("beep")), 1);
        const auto boxes = ui.requestsOf(QStringLiteral("warning"));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].args.value(QStringLiteral("title")).toString(), gAppTitle);
        QCOMPARE(boxes[0].args.value(QStringLiteral("text")).toString(),
                 ErrorLog::reportText(QStringLiteral("A_B"), 5, QStringLiteral("first")));
        QCOMPARE(ui.requests.first().dialog, QStringLiteral("beep")); // beep before the box

        const QString text = Cp950::decode(readAll(gErrFile));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 13); // two records of six lines, then the final empty piece
        // The record carries the real time here, so the line is matched by shape. The blank before
        // the end anchor belongs to the format.
        QVERIFY(QRegularExpression(QStringLiteral("^\\*\\*記錄時間 - \\d\\d/\\d\\d/\\d\\d, \\d\\d:\\d\\d:\\d\\d $"))
                    .match(lines[0]).hasMatch());
        QCOMPARE(lines[1], QStringLiteral("處理程序: (A_B)"));
        QCOMPARE(lines[2], QStringLiteral("執行錯誤, 代碼:  5"));
        QCOMPARE(lines[4], QStringLiteral("     first"));
        // Index 7 is 6 + 1, the tag line of the second record, which shows that ErrLog appended
        // and did not overwrite.
        QCOMPARE(lines[7], QStringLiteral("處理程序: (C_D)"));
        QCOMPARE(lines[8], QStringLiteral("執行錯誤, 代碼: -1"));
        // Finds a line feed that follows a character other than a carriage return.
        QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))));
    }

    void errMsgBoxAnswers()
    {
        ScriptedUi ui;
        // The scripted answer 1 must come back as the return value of ErrMsgBox.
        ui.answer(QStringLiteral("warning"), true, {{QStringLiteral("answer"), 1}});
        QCOMPARE(ErrMsgBox(QStringLiteral("cmdFirst_Click"), 9, QStringLiteral("x")), 1);
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
    }

    void pointerBackToArrowOnlyWithBox()
    {
        ScriptedUi ui;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        ErrLog(QStringLiteral("quiet"), 1, QStringLiteral("x"));
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(ui.requests.size(), 0);
        // Override cursors stack, and the first one is still in place, so there are now two.
        // ErrMsg has to remove both: a single restore would leave one behind and overrideCursor()
        // would not be null.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        ErrMsg(QStringLiteral("loud"), 1, QStringLiteral("x"));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // An error file that cannot be written loses the record; the box still shows.
    void unwritableErrorFileStillShowsBox()
    {
        ScriptedUi ui;
        // The parent folders do not exist, and opening a file for writing does not create them.
        gErrFile = m_dir.filePath(QStringLiteral("no/such/folder/TOV.ERR"));
        ErrMsg(QStringLiteral("x"), 1, QStringLiteral("y"));
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        QVERIFY(!QFile::exists(gErrFile));
    }

    void writeLogAppends()
    {
        ScriptedUi ui;
        WriteLog(QStringLiteral("abc"));
        WriteLog(QStringLiteral("第二"));
        const QString other = m_dir.filePath(QStringLiteral("SendMsg.log"));
        WriteLog(QStringLiteral("sms"), other);
        const QStringList lines = Cp950::decode(readAll(gLogFile)).split(QStringLiteral("\r\n"));
        // Two appended lines plus the empty piece after the last CR LF. The third message went to
        // its own path; had it landed here too, there would be four pieces.
        QCOMPARE(lines.size(), 3);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d => abc$")).match(lines[0]).hasMatch());
        QVERIFY(lines[1].endsWith(QStringLiteral(" => 第二")));
        QVERIFY(readAll(other).endsWith(" => sms\r\n"));
        // A log that cannot be written leaves an error record, no box.
        WriteLog(QStringLiteral("lost"), m_dir.filePath(QStringLiteral("missing/x.log")));
        // The error file was removed before this test, so a record in it must come from a WriteLog
        // call made here.
        QVERIFY(Cp950::decode(readAll(gErrFile)).contains(QStringLiteral("處理程序: (WriteLog)")));
        QCOMPARE(ui.requests.size(), 0);
    }

    void sizeTrimming_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<double>("limitKB");
        QTest::addColumn<bool>("kept");
        // The limit is counted in units of 1024 bytes and is itself allowed: 100 * 1024 = 102400
        // stays, one byte more is deleted. Likewise 1025 exceeds 1 * 1024. The qint64 casts are
        // needed because the value type must match the column type.
        QTest::newRow("102400 stays") << qint64(102400) << 100.0 << true;
        QTest::newRow("102401 deleted") << qint64(102401) << 100.0 << false;
        QTest::newRow("1 KB limit") << qint64(1025) << 1.0 << false;
    }
    void sizeTrimming()
    {
        QFETCH(qint64, size);
        QFETCH(double, limitKB);
        QFETCH(bool, kept);
        writeBytes(gErrFile, size);
        writeBytes(gLogFile, size);
        CheckErrSize(limitKB);
        CheckLogSize(limitKB);
        QCOMPARE(QFile::exists(gErrFile), kept);
        QCOMPARE(QFile::exists(gLogFile), kept);
    }

    void trimmingDefaultsTo100KB()
    {
        // The two sizes lie on either side of 102400, so the error file goes and the log file,
        // exactly at the default limit, stays.
        writeBytes(gErrFile, 102401);
        writeBytes(gLogFile, 102400);
        CheckErrSize();
        CheckLogSize();
        QVERIFY(!QFile::exists(gErrFile));
        QVERIFY(QFile::exists(gLogFile));
        // A missing file is left alone.
        CheckErrSize();
        // The second call ran with the file already gone and must not have created it.
        QVERIFY(!QFile::exists(gErrFile));
    }
};

// The cursor test needs a QGuiApplication, which the guiless main would not provide.
QTEST_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
