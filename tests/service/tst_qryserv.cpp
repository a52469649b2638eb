// The service-log query window: picker lists on SQLite and PostgreSQL, the
// date check of its four date boxes, the presets of an opening, the list
// layout, the leave checks and keys, and opening a listed log.
#include "app/Globals.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/SqlText.h"
#include "core/UserSettings.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "service/QryServRules.h"
#include "service/ServiceOpeners.h"
#include "service/fmQryServ.h"
#include "service/fmServLog.h"
#include "ActingUi.h"
#include "QueuedClicks.h"
#include "TestEnv.h"
#include "WindowSystemKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList column0(const QVariantList& rows)
{
    QStringList out;
    for (const QVariant& r : rows)
        out << r.toList().value(0).toString();
    return out;
}

struct CalendarScope {
    QString calendar = gCalendar, sep = gDateSep;
    CalendarScope(const QString& c)
    {
        gCalendar = c;
        gDateSep = QStringLiteral("/");
    }
    ~CalendarScope()
    {
        gCalendar = calendar;
        gDateSep = sep;
    }
};

} // namespace

class TestQryServ : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;

    // A central database with two companies, codes and two logs with remarks.
    bool openCentral(int kind, bool withRemarks = true)
    {
        if (!m_env->openCentral(ScratchDb::Kind(kind), TestDb::centralSchema(kind)))
            return false;
        DbConnection* c = m_env->central();
        const QStringList rows = {
            "INSERT INTO CustData (CorpName, CustName) VALUES ('全家', '台北店')",
            "INSERT INTO CustData (CorpName, CustName) VALUES ('全家', '台中店')",
            "INSERT INTO CustData (CorpName, CustName) VALUES ('O''Neil', '一店')",
            "INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('APID', 'POS', '收銀系統')",
            "INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('APID', 'ERP', '後台')",
            "INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('ServType', '601', '裝機')",
            "INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('ProcessType', 'T', '電話')",
            "INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('UserID', '02', 'amy')",
            "INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('UserID', '01', 'bob')",
        };
        for (const QString& sql : rows)
            if (!c->execute(sql))
                return false;
        if (withRemarks) {
            for (const char* r : {"VIP", "", "ABC", "VIP"})
                if (!c->execute(QStringLiteral("INSERT INTO ServiceLog (CorpName, CustName, Remark) VALUES ('全家', "
                                               "'台北店', %1)")
                                    .arg(Quot(QString::fromUtf8(r)))))
                    return false;
        }
        return true;
    }

    static fmQryServ* openWindow(const QString& corp = QString(), const QString& cust = QString())
    {
        fmQryServ::ShowForm(corp, cust, QString(), !fmQryServ::existing());
        fmQryServ* f = fmQryServ::existing();
        if (f && QTest::qWaitForWindowExposed(f)) {
            f->activateWindow();
            (void)QTest::qWaitForWindowActive(f);
        }
        return f;
    }

    static void focusOn(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w);
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        gAppName = QStringLiteral("TOV");
        gCalendar = QStringLiteral("YYYY/MM/DD");
        gDateSep = QStringLiteral("/");
    }
    void cleanup()
    {
        delete fmQryServ::existing();
        FormOpeners::clear();
        m_env.reset();
        gConn = nullptr;
    }

    void pickerTexts()
    {
        QCOMPARE(QryServRules::corpListSql(), QStringLiteral(" Select Distinct CorpName From CustData "));
        QCOMPARE(QryServRules::custListSql(QStringLiteral(" O'Neil ")),
                 QStringLiteral("Select Distinct CustName From CustData  Where CorpName = 'O''Neil'"));
        QCOMPARE(QryServRules::apidListSql(),
                 QStringLiteral("Select Code , dscp From xxcode  Where codetype = 'APID'  Order by Code "));
        QCOMPARE(QryServRules::servTypeListSql(),
                 QStringLiteral("Select Code , dscp From xxcode  Where codetype = 'ServType'  Order by Code "));
        QCOMPARE(QryServRules::processTypeListSql(),
                 QStringLiteral("Select Code , dscp From xxcode  Where codetype = 'ProcessType'  order by code "));
        QCOMPARE(QryServRules::userListSql(),
                 QStringLiteral("Select  dscp From xxcode  Where codetype = 'UserID'    Order by Code "));
        QCOMPARE(QryServRules::remarkListSql(),
                 QStringLiteral("Select distinct Remark From Servicelog   Where Remark <> ''  Order by Remark "));
    }

    // Every picker list on both databases, through the window's pickers.
    void pickerLists_data() { TestDb::addDatabaseRows(); }
    void pickerLists()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        QVERIFY2(openCentral(kind), qPrintable(m_env->error()));
        ScriptedUi& ui = m_env->ui();
        fmQryServ* f = openWindow();
        QVERIFY(f);

        ui.answer(QStringLiteral("frmCombo"), true, {{QStringLiteral("item"), QStringLiteral("O'Neil")}});
        f->txtCorpName_DblClick();
        QCOMPARE(f->txtCorpName->text(), QStringLiteral("O'Neil"));
        QStringList corps = column0(ui.requests.last().args.value("rows").toList());
        corps.sort();
        QCOMPARE(corps, QStringList({"O'Neil", "全家"}));

        f->txtCorpName->setText(QStringLiteral("全家"));
        ui.answer(QStringLiteral("frmCombo"), true, {{QStringLiteral("item"), QStringLiteral("台中店")}});
        f->txtCustName_DblClick();
        QCOMPARE(f->txtCustName->text(), QStringLiteral("台中店"));
        QStringList stores = column0(ui.requests.last().args.value("rows").toList());
        stores.sort();
        QCOMPARE(stores, QStringList({"台中店", "台北店"}));

        ui.answer(QStringLiteral("frmCode"), true, {{"code", "POS"}, {"dscp", "收銀系統"}});
        f->txtAPID_DblClick();
        QCOMPARE(column0(ui.requests.last().args.value("rows").toList()), QStringList({"ERP", "POS"}));
        QCOMPARE(f->txtAPID->text(), QStringLiteral("POS"));
        QCOMPARE(f->txtAPName->text(), QStringLiteral("收銀系統"));

        ui.answer(QStringLiteral("frmCode"), true, {{"code", "601"}, {"dscp", "裝機"}});
        f->txtServType_DblClick();
        QVERIFY(ui.requests.last().args.value("height").toInt() > 0); // as tall as the window
        QCOMPARE(f->txtServTypeD->text(), QStringLiteral("裝機"));

        ui.answer(QStringLiteral("frmCode"), true, {{"code", "T"}, {"dscp", "電話"}});
        f->txtProcessTypeD_DblClick();
        QCOMPARE(f->txtProcessType->text(), QStringLiteral("T"));
        QCOMPARE(f->txtProcessTypeD->text(), QStringLiteral("電話"));

        ui.answer(QStringLiteral("frmCombo"), false);
        f->txtUser_DblClick();
        QCOMPARE(column0(ui.requests.last().args.value("rows").toList()), QStringList({"bob", "amy"}));
        QCOMPARE(f->txtUser->text(), QString()); // nothing picked, box kept

        // Remarks in use, blank ones left out; the label "類型".
        ui.answer(QStringLiteral("frmCombo"), true, {{QStringLiteral("item"), QStringLiteral("VIP")}});
        f->txtRemark_DblClick();
        QCOMPARE(ui.requests.last().args.value("op").toString(), QStringLiteral("PickRST"));
        QCOMPARE(column0(ui.requests.last().args.value("rows").toList()), QStringList({"ABC", "VIP"}));
        QCOMPARE(f->txtRemark->text(), QStringLiteral("VIP"));
        // An empty pick leaves the remark.
        ui.answer(QStringLiteral("frmCombo"), true, {{QStringLiteral("item"), QString()}});
        f->txtRemark_DblClick();
        QCOMPARE(f->txtRemark->text(), QStringLiteral("VIP"));
    }

    // A date the window refuses as another field is clicked, and the close
    // box within a fifth of a second: the refusal is said first, then the
    // window closes and goes.
    void closedWhileADateIsRefused()
    {
        QVERIFY2(openCentral(ScratchDb::SQLite, false), qPrintable(m_env->error()));
        fmQryServ* f = openWindow();
        QVERIFY(f);
        const QPointer<fmQryServ> alive(f);
        focusOn(f->txtRecDateE);
        QTest::keyClick(f->txtRecDateE, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f->txtRecDateE, QStringLiteral("2026/13/45"));
        // Another field clicked, and the close box within a fifth of a
        // second, while the refusal is said.
        ClickIn(0, f->txtRemark);
        CloseBoxIn(60, f);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(m_env->ui().count(QStringLiteral("beep")) >= 2);
        QVERIFY(!fmQryServ::existing());
    }

    // Pickers that open nothing: the stores of a blank company, the remarks
    // when no log has one, F8 where the field has no F8.
    void pickersThatOpenNothing()
    {
        QVERIFY2(openCentral(ScratchDb::SQLite, false), qPrintable(m_env->error()));
        ScriptedUi& ui = m_env->ui();
        fmQryServ* f = openWindow();
        QVERIFY(f);
        ui.clear();
        f->txtCorpName->setText(QStringLiteral("  "));
        f->txtCustName_DblClick();
        f->txtRemark_DblClick();
        QCOMPARE(ui.requests.size(), 0);

        for (QLineEdit* box : {f->txtRecDateE, f->txtCloseDateE, f->txtRemark, f->txtText, f->txtAPName}) {
            focusOn(box);
            QTest::keyClick(box, Qt::Key_F8);
        }
        QCOMPARE(ui.requests.size(), 0);
        // F8 does open the first-date calendars and the code pickers.
        focusOn(f->txtRecDateB);
        QTest::keyClick(f->txtRecDateB, Qt::Key_F8);
        QCOMPARE(ui.count(QStringLiteral("frmFgDate")), 1);
        focusOn(f->txtAPID);
        QTest::keyClick(f->txtAPID, Qt::Key_F8);
        QCOMPARE(ui.count(QStringLiteral("frmCode")), 1);
        // A double click on the second date opens the calendar; a pick fills
        // the box and moves on.
        ui.answer(QStringLiteral("frmFgDate"), true, {{"date", QDate(2024, 3, 15)}, {"text", "2024/03/15"}});
        focusOn(f->txtRecDateE);
        QTest::mouseDClick(f->txtRecDateE, Qt::LeftButton);
        QCOMPARE(f->txtRecDateE->text(), QStringLiteral("2024/03/15"));
        QTRY_VERIFY(QApplication::focusWidget() != f->txtRecDateE);
        // Under Republic-of-China years the pick for the first processing
        // date is stored in its Western form at once.
        CalendarScope roc(QStringLiteral("CC/MM/DD"));
        ui.answer(QStringLiteral("frmFgDate"), true, {{"date", QDate(2010, 1, 15)}});
        f->dateBox_DblClick(f->txtRecDateB);
        QCOMPARE(f->txtRecDateB->text(), QStringLiteral("2010/01/15"));
    }

    void dateCheck_data()
    {
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("strictOk");
        QTest::addColumn<QString>("strictText");
        QTest::addColumn<bool>("otherOk");
        QTest::addColumn<QString>("otherText");
        const QString ymd = QStringLiteral("YYYY/MM/DD");
        QTest::newRow("blank") << ymd << "" << true << "" << true << "";
        QTest::newRow("spaces") << ymd << "  " << true << "  " << true << "  ";
        QTest::newRow("8 digits") << ymd << "20240315" << true << "2024/03/15" << true << "2024/03/15";
        QTest::newRow("6 digits") << ymd << "240315" << false << "" << true << "24/03/15";
        QTest::newRow("short parts") << ymd << "2024/3/5" << false << "" << true << "2024/3/5";
        QTest::newRow("7 digits") << ymd << "2024031" << false << "" << false << "";
        QTest::newRow("letters") << ymd << "abc" << false << "" << false << "";
        QTest::newRow("no such day") << ymd << "20240230" << false << "" << false << "";
        QTest::newRow("calendar pick") << ymd << "2024/12/31" << true << "2024/12/31" << true << "2024/12/31";
        QTest::newRow("ROC 6 digits") << "CC/MM/DD"
                                      << "990115" << true << "2010/01/15" << true << "99/01/15";
        // The first processing date keeps what its own check left in it
        // when the field is left again, whatever the calendar setting.
        QTest::newRow("ROC stored form left again") << "CC/MM/DD"
                                                    << "2010/01/15" << true << "2010/01/15" << true << "2010/01/15";
        QTest::newRow("two-digit years, stored form left again")
            << "YY/MM/DD"
            << "2024/03/15" << true << "2024/03/15" << true << "2024/03/15";
        QTest::newRow("ROC short parts") << "CC/MM/DD"
                                         << "2024/3/5" << false << "" << true << "2024/3/5";
    }
    void dateCheck()
    {
        QFETCH(QString, calendar);
        QFETCH(QString, typed);
        QFETCH(bool, strictOk);
        QFETCH(QString, strictText);
        QFETCH(bool, otherOk);
        QFETCH(QString, otherText);
        CalendarScope scope(calendar);
        const QryServRules::DateCheck s = QryServRules::checkDate(typed, true);
        QCOMPARE(s.ok, strictOk);
        if (strictOk)
            QCOMPARE(s.text, strictText);
        const QryServRules::DateCheck o = QryServRules::checkDate(typed, false);
        QCOMPARE(o.ok, otherOk);
        if (otherOk)
            QCOMPARE(o.text, otherText);
    }

    // A day picked from the calendar lands in every date box as a date the
    // box accepts and the query reads as that same day, whatever the
    // calendar's display form.
    void calendarPick_data()
    {
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        const QDate d2024(2024, 3, 15), d2010(2010, 1, 15);
        for (const char* box : {"txtRecDateB", "txtRecDateE", "txtCloseDateB", "txtCloseDateE"}) {
            const QString b = QString::fromLatin1(box);
            QTest::addRow("%s western", box) << "YYYY/MM/DD" << d2024 << b << "2024/03/15";
            QTest::addRow("%s ROC three-digit year", box) << "CC/MM/DD" << d2024 << b << "2024/03/15";
            QTest::addRow("%s ROC two-digit year", box) << "CC/MM/DD" << d2010 << b << "2010/01/15";
        }
        QTest::newRow("two-digit year kept") << "YY/MM/DD" << d2024 << QStringLiteral("txtRecDateE") << "24/03/15";
    }
    void calendarPick()
    {
        QFETCH(QString, calendar);
        QFETCH(QDate, day);
        QFETCH(QString, box);
        QFETCH(QString, text);
        fmQryServ* f = openWindow();
        QVERIFY(f);
        auto* edit = f->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        CalendarScope scope(calendar);
        f->elaMsg->setCaption(QString());
        m_env->ui().answer(QStringLiteral("frmFgDate"), true, {{"date", day}});
        f->dateBox_DblClick(edit);
        QCOMPARE(edit->text(), text);
        QCOMPARE(f->elaMsg->caption(), QString());
        // Left again, the box keeps the day.
        QVERIFY(f->dateBox_Validate(edit));
        QCOMPARE(edit->text(), text);
    }

    // The date boxes on the window: an accepted text is rewritten as the
    // focus leaves; a refused one keeps the focus, shows the message and
    // takes no click on another box or a button.
    void dateBoxesKeepTheFocus()
    {
        fmQryServ* f = openWindow();
        QVERIFY(f);
        QSignalSpy query(f->cmdQry, &QPushButton::clicked);
        for (QLineEdit* box : {f->txtRecDateB, f->txtRecDateE, f->txtCloseDateB, f->txtCloseDateE}) {
            focusOn(box);
            box->setText(QStringLiteral("20240315"));
            QTest::keyClick(box, Qt::Key_Tab);
            QCOMPARE(box->text(), QStringLiteral("2024/03/15"));
            QVERIFY(QApplication::focusWidget() != box);

            f->elaMsg->setCaption(QString());
            focusOn(box);
            box->setText(QStringLiteral("2024031"));
            QTest::keyClick(box, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), box);
            QCOMPARE(box->selectedText(), QStringLiteral("2024031"));
            QCOMPARE(f->elaMsg->caption(), QStringLiteral("日期格式錯誤"));
            QTest::mouseClick(f->txtUser, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), box);
            QTest::mouseClick(f->cmdQry, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), box);
            QCOMPARE(query.count(), 0);
            box->clear();
        }
        // Six digits: kept with separators in the three other boxes, refused
        // in the first processing date.
        focusOn(f->txtRecDateE);
        f->txtRecDateE->setText(QStringLiteral("240315"));
        QTest::keyClick(f->txtRecDateE, Qt::Key_Tab);
        QCOMPARE(f->txtRecDateE->text(), QStringLiteral("24/03/15"));
        focusOn(f->txtRecDateB);
        f->txtRecDateB->setText(QStringLiteral("240315"));
        QTest::keyClick(f->txtRecDateB, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f->txtRecDateB);
        QCOMPARE(f->txtRecDateB->text(), QStringLiteral("240315"));
    }

    // The name boxes follow the codes as the fields are left; the remark is
    // upper-cased; a blank processing kind drops its code.
    void leaveChecks()
    {
        QVERIFY2(openCentral(ScratchDb::SQLite), qPrintable(m_env->error()));
        fmQryServ* f = openWindow();
        QVERIFY(f);
        struct Step {
            QLineEdit* box;
            QString typed;
            QLineEdit* name;
            QString expected;
        };
        const QList<Step> steps = {
            {f->txtAPID, "POS", f->txtAPName, "收銀系統"},    {f->txtAPID, "XYZ", f->txtAPName, ""},
            {f->txtServType, "601", f->txtServTypeD, "裝機"}, {f->txtServType, "999", f->txtServTypeD, ""},
            {f->txtServType, "", f->txtServTypeD, ""},
        };
        for (const Step& s : steps) {
            s.name->setText(QStringLiteral("old"));
            focusOn(s.box);
            s.box->setText(s.typed);
            QTest::keyClick(s.box, Qt::Key_Tab);
            QCOMPARE(s.box->text(), s.typed); // the code stays
            QCOMPARE(s.name->text(), s.expected);
        }
        QVERIFY(f->elaMsg->caption().isEmpty()); // no message
        QCOMPARE(m_env->ui().count(QStringLiteral("warning")), 0);

        focusOn(f->txtRemark);
        f->txtRemark->setText(QStringLiteral("vip 客"));
        QTest::keyClick(f->txtRemark, Qt::Key_Tab);
        QCOMPARE(f->txtRemark->text(), QStringLiteral("VIP 客"));

        f->txtProcessType->setText(QStringLiteral("T"));
        focusOn(f->txtProcessTypeD);
        f->txtProcessTypeD->setText(QStringLiteral("電話"));
        QTest::keyClick(f->txtProcessTypeD, Qt::Key_Tab);
        QCOMPARE(f->txtProcessType->text(), QStringLiteral("T"));
        focusOn(f->txtProcessTypeD);
        f->txtProcessTypeD->setText(QStringLiteral(" "));
        QTest::keyClick(f->txtProcessTypeD, Qt::Key_Tab);
        QCOMPARE(f->txtProcessType->text(), QString());

        // A lookup that fails is reported (by the lookup) and changes nothing.
        QVERIFY(m_env->central()->execute(QStringLiteral("DROP TABLE xxCODE")));
        f->txtAPName->setText(QStringLiteral("收銀系統"));
        focusOn(f->txtAPID);
        f->txtAPID->setText(QStringLiteral("POS"));
        QTest::keyClick(f->txtAPID, Qt::Key_Tab);
        QCOMPARE(m_env->ui().count(QStringLiteral("warning")), 1);
        QCOMPARE(f->txtAPName->text(), QStringLiteral("收銀系統"));
        QVERIFY(QApplication::focusWidget() != f->txtAPID);
    }

    // Enter moves on from every box but the free text, where it stays; the
    // text is selected on entry.
    void fieldKeys()
    {
        fmQryServ* f = openWindow();
        QVERIFY(f);
        focusOn(f->txtCorpName);
        f->txtCustName->setText(QStringLiteral("台北店"));
        QTest::keyClick(f->txtCorpName, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), f->txtCustName);
        QTRY_COMPARE(f->txtCustName->selectedText(), QStringLiteral("台北店"));
        focusOn(f->txtUser);
        QTest::keyClick(f->txtUser, Qt::Key_Up);
        QTRY_COMPARE(QApplication::focusWidget(), f->txtRemark);
        focusOn(f->txtText);
        f->txtText->setText(QStringLiteral("abc"));
        QTest::keyClick(f->txtText, Qt::Key_Return);
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), f->txtText);
        QCOMPARE(f->txtText->text(), QStringLiteral("abc"));
    }

    // Tab (and so Enter) walks the fields and buttons in the window's order.
    void focusOrder()
    {
        fmQryServ* f = openWindow();
        QVERIFY(f);
        const QList<QWidget*> order
            = {f->txtCorpName,   f->txtCustName,   f->chkFollowFlag,   f->chkNotClosed, f->txtAPID,
               f->txtAPName,     f->txtRecDateB,   f->txtRecDateE,     f->txtServType,  f->txtServTypeD,
               f->txtCloseDateB, f->txtCloseDateE, f->txtProcessTypeD, f->txtRemark,    f->txtUser,
               f->chkOrder,      f->cmdQry,        f->cmdClear,        f->cmdPrint,     f->fgList,
               f->cmdCancel,     f->chkToday,      f->chkCaseFlag,     f->cmdRpt,       f->txtText};
        for (int i = 0; i + 1 < order.size(); ++i) {
            if (order[i] == f->fgList) // Tab moves between the list's cells
                continue;
            focusOn(order[i]);
            QTest::keyClick(order[i], Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() == order[i + 1], qPrintable(order[i]->objectName()));
        }
    }

    // One window across openings: the reset happens on the first opening,
    // when the store changes, and whenever a system code is passed.
    void presets()
    {
        // The operator's font goes on at the first opening only.
        UserSettings::setValue(QStringLiteral("TOV"), QStringLiteral("txtSQL"), QStringLiteral("FontSize"), 13);
        fmQryServ* f = openWindow(QStringLiteral("全家"), QStringLiteral("台北店"));
        QVERIFY(f);
        QCOMPARE(f->txtUser->font().pointSize(), 13);
        QVERIFY(f->isMaximized());
        QCOMPARE(f->txtCorpName->text(), QStringLiteral("全家"));
        QCOMPARE(f->txtCustName->text(), QStringLiteral("台北店"));
        for (QLineEdit* e : f->findChildren<QLineEdit*>())
            if (e != f->txtCorpName && e != f->txtCustName)
                QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        for (QCheckBox* c : f->findChildren<QCheckBox*>())
            QVERIFY2(!c->isChecked(), qPrintable(c->objectName()));
        QCOMPARE(f->fgList->rows(), 1);
        QVERIFY(!f->chkNoQry1->isVisible());
        QVERIFY(!f->txtProcessType->isVisible());

        auto dirty = [f] {
            f->txtUser->setText(QStringLiteral("amy"));
            f->txtAPID->setText(QString());
            for (QCheckBox* c : f->findChildren<QCheckBox*>())
                c->setChecked(true);
            f->fgList->grid()->setRows(3);
            f->elaMsg->setCaption(QStringLiteral("筆數: 2"));
        };
        // The same store, no system code: nothing touched.
        dirty();
        fmQryServ::ShowForm(QStringLiteral("全家"), QStringLiteral("台北店"), QString(), false);
        QCOMPARE(fmQryServ::existing(), f);
        QCOMPARE(f->txtUser->text(), QStringLiteral("amy"));
        QCOMPARE(f->fgList->rows(), 3);
        QVERIFY(f->chkToday->isChecked());
        // Blanks count: " 全家" is another company.
        fmQryServ::ShowForm(QStringLiteral(" 全家"), QStringLiteral("台北店"), QString(), false);
        QCOMPARE(f->txtUser->text(), QString());

        // A system code: reset, and the code is not preset.
        struct Call {
            QString corp, cust, apid;
        };
        for (const Call& c : {Call{"全家", "台北店", "POS"}, Call{"全家", "台中店", ""}}) {
            dirty();
            fmQryServ::ShowForm(c.corp, c.cust, c.apid, false);
            QCOMPARE(f->txtCorpName->text(), c.corp);
            QCOMPARE(f->txtCustName->text(), c.cust);
            QCOMPARE(f->txtAPID->text(), QString());
            QCOMPARE(f->txtUser->text(), QString());
            QCOMPARE(f->fgList->rows(), 1);
            QVERIFY(!f->chkFollowFlag->isChecked());
            QVERIFY(!f->chkToday->isChecked());
            QVERIFY(f->chkNotClosed->isChecked());
            QVERIFY(f->chkCaseFlag->isChecked());
            QVERIFY(f->chkOrder->isChecked());
            QVERIFY(f->chkNoQry1->isChecked());
            QCOMPARE(f->elaMsg->caption(), QStringLiteral("筆數: 2"));
        }

        // "離開" hides and keeps; the close box ends the window and the next
        // opening makes and loads it anew.
        f->cmdCancel->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(fmQryServ::existing(), f);
        QPointer<fmQryServ> old(f);
        UserSettings::setText(UserSettings::kGAVODB, QStringLiteral("DSN=gavo"));
        f->close();
        QTRY_VERIFY(old.isNull());
        QVERIFY(!fmQryServ::existing());
        fmQryServ::ShowForm(QStringLiteral("全家"), QStringLiteral("台北店"), QString(), false);
        f = fmQryServ::existing();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->mvGAVOConnStr, QStringLiteral("DSN=gavo"));
        QCOMPARE(f->txtCustName->text(), QStringLiteral("台北店"));
        QVERIFY(!f->chkNotClosed->isChecked());
        QCOMPARE(f->txtUser->font().pointSize(), 12);
    }

    void listLayout_data()
    {
        QTest::addColumn<QString>("gavo");
        QTest::newRow("no back office") << QString();
        QTest::newRow("back office") << QStringLiteral("DSN=gavo;UID=a");
    }
    void listLayout()
    {
        QFETCH(QString, gavo);
        UserSettings::setText(UserSettings::kGAVODB, gavo);
        fmQryServ* f = fmQryServ::instance();
        QCOMPARE(f->mvGAVOConnStr, gavo);
        const GridModel& m = *f->fgList->grid();
        QCOMPARE(m.cols(), 20);
        QCOMPARE(m.rows(), 1);
        QCOMPARE(m.fixedRows(), 1);
        QCOMPARE(m.textMatrix(0, 0), QStringLiteral("RNO"));
        QCOMPARE(m.textMatrix(0, 11), QString());
        QCOMPARE(m.textMatrix(0, 18), QStringLiteral("業務"));
        QCOMPARE(m.textMatrix(0, 19), QStringLiteral("裝機日期"));
        QList<int> hidden;
        for (int c = 0; c < m.cols(); ++c) {
            QCOMPARE(m.fixedAlignment(c), int(GridModel::AlignCenter));
            if (m.colHidden(c))
                hidden << c;
        }
        QList<int> expected = {0, 1, 5, 8, 9, 10};
        if (gavo.isEmpty())
            expected << 18;
        QCOMPARE(hidden, expected);
    }

    // A double click opens the current data row's log in the service-log
    // window, with the list and the row; the heading row and an empty list
    // open nothing.
    void openListedLog()
    {
        Service::registerOpeners();
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("openForm"), true);
        fmQryServ* f = fmQryServ::instance();
        GridModel& m = *f->fgList->grid();
        f->fgList_DblClick();
        QCOMPARE(ui.count(QStringLiteral("openForm")), 0);
        m.addItem(QStringLiteral("11\tS1\t全家"));
        m.addItem(QStringLiteral("12\tS2\t全家"));
        m.addItem(QStringLiteral("13\tS3\t全家"));
        f->fgList->setRow(0);
        f->fgList_DblClick();
        QCOMPARE(ui.count(QStringLiteral("openForm")), 0);
        f->fgList->setRow(2);
        f->fgList_DblClick();
        QCOMPARE(ui.count(QStringLiteral("openForm")), 1);
        const QVariantMap a = ui.requestsOf(QStringLiteral("openForm")).last().args;
        QCOMPARE(a.value("form").toString(), QStringLiteral("fmServLog.ShowFormUPD"));
        QCOMPARE(a.value("servNo").toString(), QStringLiteral("12"));
        QCOMPARE(a.value("row").toInt(), 2);
        QCOMPARE(a.value("list").toStringList(), QStringList({"11", "12", "13"}));
        QCOMPARE(m.rows(), 4); // no reload
        // A new log being entered: the log window only comes forward, and
        // the status panel says why the listed log did not open.
        {
            QPointer<fmServLog> entry = fmServLog::instance();
            entry->show();
            f->fgList_DblClick();
            QCOMPARE(f->elaMsg->caption(),
                     QStringLiteral("新增中的客服記錄尚未存檔或關閉，請先存檔或關閉後再開啟此記錄"));
            delete entry.data();
        }
        f->elaMsg->setCaption(QString());
        f->fgList_DblClick();
        QCOMPARE(f->elaMsg->caption(), QString());
        // Without the log window the handler reports with its tag.
        ui.answer(QStringLiteral("openForm"), false);
        f->fgList_DblClick();
        QCOMPARE(ui.count(QStringLiteral("warning")), 1);
        QVERIFY(ui.requestsOf(QStringLiteral("warning"))
                    .last()
                    .args.value("text")
                    .toString()
                    .contains(QStringLiteral("fmQryServ_fgList_DblClick")));
    }

    // The keyboard clerk opens the listed log the arrow keys moved to with
    // Enter (or F8), as with a double click.
    void openListedLogByKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("F8") << int(Qt::Key_F8);
    }
    void openListedLogByKeys()
    {
        QFETCH(int, key);
        Service::registerOpeners();
        ScriptedUi& ui = m_env->ui();
        ui.setDefault(QStringLiteral("openForm"), true);
        fmQryServ* f = openWindow();
        QVERIFY(f);
        GridModel& m = *f->fgList->grid();
        m.addItem(QStringLiteral("11\tS1\t全家"));
        m.addItem(QStringLiteral("12\tS2\t全家"));
        m.addItem(QStringLiteral("13\tS3\t全家"));
        f->fgList->setRow(1);
        focusOn(f->fgList);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(m.row(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTRY_COMPARE(ui.count(QStringLiteral("openForm")), 1);
        const QVariantMap a = ui.requestsOf(QStringLiteral("openForm")).last().args;
        QCOMPARE(a.value("form").toString(), QStringLiteral("fmServLog.ShowFormUPD"));
        QCOMPARE(a.value("servNo").toString(), QStringLiteral("12"));
        QCOMPARE(a.value("row").toInt(), 2);
    }

    // Enter or F8 opens the listed log once per press: a second press that
    // comes before the first one's opening has run (a busy console queued
    // both) opens nothing more, and while the log window it opened is up,
    // the key (the query window in front again) opens nothing either; once
    // the log window has closed, the key opens the log again.
    void keysOpenTheLogOncePerPress_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("F8") << int(Qt::Key_F8);
    }
    void keysOpenTheLogOncePerPress()
    {
        QFETCH(int, key);
        Service::registerOpeners();
        ActingUi ui;
        QDialog logWindow; // stands for the service-log window
        ui.actions[QStringLiteral("openForm")] = [&logWindow](const UiRequest&) {
            logWindow.show();
            return UiAnswer{true, {}};
        };
        fmQryServ* f = openWindow();
        QVERIFY(f);
        GridModel& m = *f->fgList->grid();
        m.addItem(QStringLiteral("11\tS1\t全家"));
        m.addItem(QStringLiteral("12\tS2\t全家"));
        f->fgList->setRow(2);
        focusOn(f->fgList);
        const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QString();
        WindowKeyClick(f, Qt::Key(key), {}, text);
        WindowKeyClick(f, Qt::Key(key), {}, text);
        QTRY_COMPARE(ui.count(QStringLiteral("openForm")), 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(ui.count(QStringLiteral("openForm")), 1);
        QVERIFY(logWindow.isVisible());

        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        focusOn(f->fgList);
        WindowKeyClick(f, Qt::Key(key), {}, text);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(ui.count(QStringLiteral("openForm")), 1);

        logWindow.hide();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        WindowKeyClick(f, Qt::Key(key), {}, text);
        QTRY_COMPARE(ui.count(QStringLiteral("openForm")), 2);
        QCOMPARE(ui.requests.last().args.value("servNo").toString(), QStringLiteral("12"));
    }

    // The main window's opener: the store and the first-time flag.
    void opener()
    {
        Service::registerOpeners();
        QVERIFY(FormOpeners::has(QStringLiteral("fmQryServ.ShowForm")));
        CurrentStore s;
        s.corpName = QStringLiteral("全家");
        s.custName = QStringLiteral("台北店");
        const UiAnswer a
            = FormOpeners::serve({QStringLiteral("openForm"), [&] {
                                      QVariantMap args = s.toArgs();
                                      args.insert(QStringLiteral("form"), QStringLiteral("fmQryServ.ShowForm"));
                                      args.insert(QStringLiteral("firstTime"), true);
                                      return args;
                                  }()});
        QVERIFY(a.ok);
        fmQryServ* f = fmQryServ::existing();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->txtCustName->text(), QStringLiteral("台北店"));
    }
};

QTEST_MAIN(TestQryServ)
#include "tst_qryserv.moc"
