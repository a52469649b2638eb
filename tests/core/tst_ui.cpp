#include "app/Cp950.h"
#include "app/Globals.h"
#include "core/ErrorLog.h"
#include "core/Ui.h"
#include "ScriptedUi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// What the seam hands a box to show: a text from outside (a store's reply,
// a database's message) of any length is held to what a person can read,
// and the error file keeps it whole.
class TestUi : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    static QString errorFileText()
    {
        QFile f(gErrFile);
        return f.open(QIODevice::ReadOnly) ? Cp950::decode(f.readAll()) : QString();
    }
    static QString mark() { return QStringLiteral("……(以下省略，全文記在錯誤檔 TOV.ERR)"); }
    static QString lines(int count, const QString& end = QStringLiteral("\r\n"))
    {
        QStringList out;
        for (int i = 1; i <= count; ++i)
            out << QStringLiteral("第%1行").arg(i);
        return out.join(end);
    }
    // A store's refusal of 2 MB: lines of Chinese and ASCII.
    static QString storeText()
    {
        QString text;
        for (int i = 0; text.size() < 2 * 1024 * 1024; ++i)
            text += QStringLiteral("第%1行：資料表 PRODUCT 的欄位 PRODNO 不可為 NULL (SQLState 23000)\r\n").arg(i);
        return text;
    }

private Q_SLOTS:
    void init()
    {
        gErrFile = m_dir.filePath(QStringLiteral("TOV.ERR"));
        QFile::remove(gErrFile);
    }

    void boxText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString line600(600, QChar(0x9577)); // 長
        QTest::newRow("short") << QStringLiteral("資料表不存在") << QStringLiteral("資料表不存在");
        QTest::newRow("20 lines and a last line end")
            << lines(20) + QStringLiteral("\r\n") << lines(20) + QStringLiteral("\r\n");
        QTest::newRow("21 lines") << lines(21) << lines(19) + QStringLiteral("\r\n") + mark();
        QTest::newRow("21 lines, bare LF")
            << lines(21, QStringLiteral("\n")) << lines(19, QStringLiteral("\n")) + QStringLiteral("\r\n") + mark();
        QTest::newRow("600 characters") << line600 << line600;
        QTest::newRow("601 characters") << line600 + QStringLiteral("x")
                                        << line600.left(600 - mark().size()) + QStringLiteral("\r\n") + mark();
        // The cut would fall between the halves of a character beyond the BMP.
        const QString as(600 - mark().size() - 1, QLatin1Char('a'));
        QTest::newRow("character beyond the BMP")
            << as + QStringLiteral("𠀋").repeated(mark().size()) << as + QStringLiteral("\r\n") + mark();
    }
    // Held at 20 lines and 600 characters, the mark counted; what is shown
    // is held as it stands.
    void boxText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        bool cut = true;
        QCOMPARE(BoxText(text, &cut), shown);
        QCOMPARE(cut, text != shown);
        QCOMPARE(BoxText(shown), shown);
    }

    // Every box the seam serves gets the text held, whichever way program
    // code asks for it, and the error file gets the text whole, once.
    void everyBoxHeld_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("key");
        QTest::newRow("warning") << "warning"
                                 << "text";
        QTest::newRow("critical") << "critical"
                                  << "text";
        QTest::newRow("information") << "information"
                                     << "text";
        QTest::newRow("question") << "question"
                                  << "text";
        QTest::newRow("frmSure") << "frmSure"
                                 << "msg";
        QTest::newRow("frmMsg") << "frmMsg"
                                << "msg";
    }
    void everyBoxHeld()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, key);
        const QString text = storeText();
        ScriptedUi ui;
        ui.answer(dialog, true);
        const QString title = QStringLiteral("TOV");
        bool ok = false;
        if (dialog == QLatin1String("warning"))
            ok = WarningBox(title, text) == 1;
        else if (dialog == QLatin1String("critical"))
            ok = CriticalBox(title, text) == 1;
        else if (dialog == QLatin1String("question"))
            ok = YesNoBox(title, text);
        else if (dialog == QLatin1String("frmSure"))
            ok = SureMsg(text, title, QStringLiteral("N"));
        else
            ok = Ui::instance().run({dialog, {{QStringLiteral("title"), title}, {key, text}}}).ok;
        QVERIFY(ok);
        QCOMPARE(ui.requests.size(), 1);
        const UiRequest r = ui.requests[0];
        QCOMPARE(r.dialog, dialog);
        QCOMPARE(r.args.value(QStringLiteral("title")).toString(), title);
        const QString shown = r.args.value(key).toString();
        QVERIFY(shown.startsWith(QStringLiteral("第0行：資料表 PRODUCT")));
        QVERIFY(shown.endsWith(mark()));
        QVERIFY(shown.count(QLatin1Char('\n')) < kBoxLines);
        QVERIFY(shown.size() <= kBoxChars + 2 * kBoxLines);
        const QString file = errorFileText();
        QCOMPARE(file.count(QStringLiteral("**記錄時間")), 1);
        QVERIFY(file.contains(QStringLiteral("\r\n     ") + text));
    }

    // A text a person can read goes to the box as it is, and nothing is
    // written.
    void shortTextAsItIs()
    {
        ScriptedUi ui;
        CriticalBox(QStringLiteral("TOV"), lines(20));
        QCOMPARE(ui.requests.value(0).args.value(QStringLiteral("text")).toString(), lines(20));
        QVERIFY(!QFile::exists(gErrFile));
    }

    // The error reporter's box shows the beginning of its record; the
    // record it wrote holds the whole description, and is the only one.
    void errorReportHeld()
    {
        const QString text = storeText();
        ScriptedUi ui;
        ErrMsg(QStringLiteral("fmTOV_ProcessMsg"), -2147217900L, text);
        const QString shown
            = ui.requestsOf(QStringLiteral("warning")).value(0).args.value(QStringLiteral("text")).toString();
        QVERIFY(shown.startsWith(QStringLiteral("處理程序: (fmTOV_ProcessMsg)\r\n執行錯誤, 代碼: -2147217900\r\n")));
        QVERIFY(shown.endsWith(mark()));
        QVERIFY(shown.size() <= kBoxChars + 2 * kBoxLines);
        const QString file = errorFileText();
        QCOMPARE(file.count(QStringLiteral("**記錄時間")), 1);
        QVERIFY(file.contains(QStringLiteral("處理程序: (fmTOV_ProcessMsg)")));
        QVERIFY(file.contains(QStringLiteral("\r\n     ") + text));
    }
};

QTEST_MAIN(TestUi)
#include "tst_ui.moc"
