/*
 * Fits the code table to the maintenance frame and adds a code-type picker on F1, a check for
 * missing fields and a check of the two date boxes. A save runs DataCheck, builds the record with
 * the two-argument record(), which asks the database whether the code type is a special price, and
 * then writes it. ExecAddNew puts the new key into the key box, from which recordKey reads it for
 * ExecUpdate.
 */
#include "maintenance/fmID0103.h"

#include "app/Globals.h"
#include "core/Err.h"
#include "core/GridModel.h"
#include "core/MsgCatalog.h"
#include "core/Ui.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FormConventions.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/StatusLine.h"
#include "dialogs/Twips.h"
#include "dialogs/frmCode.h"
#include "maintenance/CodeTableSql.h"
#include "records/RecordSql.h"
#include "records/fdxxCODE.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

MaintTable fmID0103::tableSettings()
{
    MaintTable t;
    t.formName = QStringLiteral("fmID0103");
    t.formCode = QStringLiteral("ID0103");
    t.title = QStringLiteral("代碼檔維護");
    t.table = QStringLiteral("xxCode");
    t.baseSql = CodeTableSql::baseSql();
    t.orderClause = CodeTableSql::orderClause();
    t.header = CodeTableSql::header();
    // One box name for each grid column, in the header's order; each must be a name given to
    // addField.
    t.fields = {QStringLiteral("txtRNo"),    QStringLiteral("txtCodeType"), QStringLiteral("txtCode"),
                QStringLiteral("txtDscp"),   QStringLiteral("txtRemark"),   QStringLiteral("txtFileDate"),
                QStringLiteral("txtUpdDate")};
    t.firstField = QStringLiteral("txtCodeType");
    // Columns count from 0, so 2 is txtCode.
    t.leftAlignedCols = {2};
    return t;
}

bool fmID0103::Show()
{
    if (!gConn)
        return false;
    fmID0103 form(*gConn, gMainForm);
    form.Form_Load();
    form.exec();
    return true;
}

fmID0103::fmID0103(DbConnection& conn, QWidget* parent) : MaintFrame(conn, tableSettings(), parent)
{
    txtRNo = addField("txtRNo", QStringLiteral("記錄序號:"), false, 1350, 180, 1200);
    txtCodeType = addField("txtCodeType", QStringLiteral("代碼類別:"), true, 1350, 635, 2500);
    txtCode = addField("txtCode", QStringLiteral("代碼:"), true, 1350, 1090, 2500);
    txtDscp = addField("txtDscp", QStringLiteral("代碼說明:"), true, 1350, 1545, 5000);
    txtRemark = addField("txtRemark", QStringLiteral("備註:"), true, 1350, 2000, 5000);
    txtFileDate = addField("txtFileDate", QStringLiteral("建檔日期:"), false, 1350, 2455, 2835);
    txtUpdDate = addField("txtUpdDate", QStringLiteral("修改日期:"), false, 5430, 2455, 2835);
    setFieldPageHeight(2900);
    setTabOrder(txtCodeType, txtCode);
    setTabOrder(txtCode, txtDscp);
    setTabOrder(txtDscp, txtRemark);
    resize(TwipsToPx(9900), TwipsToPx(7560));
    // The check is attached to line edits only, which is what makes the cast in the lambda valid.
    for (QLineEdit* box : {txtFileDate, txtUpdDate})
        FieldCheck::attach(box, [this](QWidget* w) { return stampCheck(static_cast<QLineEdit*>(w)); });
}

fmID0103::~fmID0103() = default;

// The box takes the text stampAccepted gives back even when the date is refused. It is set only
// when it differs, because setText also resets the cursor and the undo history.
bool fmID0103::stampCheck(QLineEdit* box)
{
    QString shown;
    const bool ok = CodeTableSql::stampAccepted(box->text(), &shown);
    if (shown != box->text())
        box->setText(shown);
    if (!ok)
        DispElaMsg(*elaMsg, IDMSG(QStringLiteral("ErrorDate")));
    return ok;
}

// The query is left in the global gSQL too, so whatever gSQL held before is lost.
void fmID0103::PickCodeType()
{
    gSQL = CodeTableSql::codeTypePickSql();
    frmCode::ShowPick(gSQL, txtCodeType);
}

bool fmID0103::eventFilter(QObject* o, QEvent* e)
{
    // The event type is tested before the cast, as only a key event may be read as QKeyEvent.
    // Returning true swallows F1, so neither the frame nor the box sees it.
    if (o == txtCodeType && e->type() == QEvent::KeyPress && KeyCodeOf(static_cast<QKeyEvent*>(e)) == Key::F1) {
        PickCodeType();
        return true;
    }
    // Everything else must go on to the frame, or its own filtering would stop working for this
    // form.
    return MaintFrame::eventFilter(o, e);
}

bool fmID0103::DataCheck()
{
    clearStatus();
    const CodeTableSql::Missing m = CodeTableSql::missingField(txtCodeType->text(), txtCode->text());
    // An empty field name means that nothing is missing.
    if (m.field.isEmpty())
        return true;
    CriticalBox(gAppTitle, m.message);
    // field() looks the box up by name, so a null result is allowed for; the message has been
    // shown either way.
    if (QLineEdit* box = field(m.field))
        box->setFocus();
    return false;
}

xxCODERec fmID0103::record() const
{
    xxCODERec r;
    // A key that is no plain number is 0, which names no row.
    qint64 key = 0;
    r.RNo = recordKey(&key) ? key : 0;
    r.CodeType = txtCodeType->text();
    r.Code = txtCode->text();
    r.Dscp = txtDscp->text();
    r.Remark = txtRemark->text();
    r.FileDate = txtFileDate->text();
    r.UpdDate = txtUpdDate->text();
    return r;
}

// Starts from the boxes as typed and replaces the two names only for a special price. On false *r
// already holds the typed texts, so the caller must drop it and not save.
bool fmID0103::record(xxCODERec* r, const QString& tag) const
{
    *r = record();
    // A special price's code type and remark are its company's and store's
    // names: written as names are, so that its store finds it and takes it
    // along when renamed. A system code keeps its remark as typed.
    bool special = false;
    if (!CodeTableData::isSpecialPrice(conn(), NameIn(txtCodeType), tag, &special))
        return false;
    if (special) {
        r->CodeType = NameIn(txtCodeType);
        r->Remark = NameIn(txtRemark);
    }
    return true;
}

bool fmID0103::ExecAddNew()
{
    if (!DataCheck())
        return false;
    xxCODERec r;
    // Without an answer about the special price nothing is written, since the names might go in
    // unnormalized.
    if (!record(&r, QStringLiteral("ExecAddNew")))
        return false;
    if (!ADD_xxCODE(r, conn()))
        return false;
    // Shows the key the insert left in r, so that a later update names this row.
    txtRNo->setText(QString::number(r.RNo));
    return true;
}

Maint::Saved fmID0103::ExecUpdate()
{
    // The empty Saved means Failed without a refusal text, here and at the two returns below.
    if (!DataCheck())
        return {};
    // The row to rewrite must be named by a key of digits.
    qint64 key = 0;
    if (!recordKey(&key))
        return {};
    xxCODERec r;
    // After this r.CodeType may differ from the box, so update() is also given the code type as
    // typed.
    if (!record(&r, QStringLiteral("ExecUpdate")))
        return {};
    // Compared with the row as the window read it, not as the boxes hold it now.
    return CodeTableData::update(conn(), r, txtCodeType->text(), shownRow());
}
