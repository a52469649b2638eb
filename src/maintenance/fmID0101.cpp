/*
 * Fits the table xxPARAM to the maintenance frame. tableSettings names the table, its SQL and its
 * fields, the constructor builds the boxes under those same names, and ExecAddNew and ExecUpdate
 * write what the boxes hold. Both writes take their values from record(), which copies the key and
 * the four texts but not the two dates.
 */
#include "maintenance/fmID0101.h"

#include "app/Globals.h"
#include "dialogs/MainForm.h"
#include "dialogs/Twips.h"
#include "maintenance/MaintData.h"
#include "maintenance/ParamTableSql.h"
#include "records/RecordSql.h"
#include "records/fdxxPARAM.h"

#include <QLineEdit>
#include <QPushButton>

MaintTable fmID0101::tableSettings()
{
    MaintTable t;
    t.formName = QStringLiteral("fmID0101");
    t.formCode = QStringLiteral("ID0101");
    t.title = QStringLiteral("作業參數檔維護");
    t.table = QStringLiteral("xxPARAM");
    t.baseSql = ParamTableSql::baseSql();
    t.orderClause = ParamTableSql::orderClause();
    t.header = ParamTableSql::header();
    // One box name for each grid column, in the order of ParamTableSql::header(); each must be a
    // name given to addField in the constructor.
    t.fields = {QStringLiteral("txtRNo"),        QStringLiteral("txtParamID"), QStringLiteral("txtParamName"),
                QStringLiteral("txtParamValue"), QStringLiteral("txtRemark"),  QStringLiteral("txtFileDate"),
                QStringLiteral("txtUpdDate")};
    t.firstField = QStringLiteral("txtParamID");
    t.editOnlyButtons = {QStringLiteral("cmdClear"), QStringLiteral("cmdSetDefault")};
    return t;
}

bool fmID0101::Show()
{
    // The constructor takes the connection by reference, so without one no form can be built.
    if (!gConn)
        return false;
    fmID0101 form(*gConn, gMainForm);
    form.Form_Load();
    // Blocks until the form is hidden; the form is a local and is destroyed on return.
    form.exec();
    return true;
}

// tableSettings() must be static, as it is called for the base class before this object exists.
fmID0101::fmID0101(DbConnection& conn, QWidget* parent) : MaintFrame(conn, tableSettings(), parent)
{
    txtRNo = addField("txtRNo", QStringLiteral("記錄序號:"), false, 1350, 180, 1200);
    txtParamID = addField("txtParamID", QStringLiteral("參數代號:"), true, 1350, 635, 3285);
    txtParamName = addField("txtParamName", QStringLiteral("參數名稱:"), true, 1350, 1090, 3285);
    txtParamValue = addField("txtParamValue", QStringLiteral("參數設定:"), true, 1350, 1545, 5805);
    txtRemark = addField("txtRemark", QStringLiteral("備註說明:"), true, 1350, 2000, 5790);
    txtFileDate = addField("txtFileDate", QStringLiteral("建檔日期:"), false, 1350, 2455, 2835);
    txtUpdDate = addField("txtUpdDate", QStringLiteral("修改日期:"), false, 5430, 2460, 2835);
    cmdClear = addButton("cmdClear", QStringLiteral("清除"), 7200, 1290, 1020, 630);
    cmdSetDefault = addButton("cmdSetDefault", QStringLiteral("設定"), 8220, 1290, 1020, 630);
    setFieldPageHeight(2900);
    setTabOrder(txtParamID, txtParamName);
    setTabOrder(txtParamName, txtParamValue);
    setTabOrder(txtParamValue, txtRemark);
    QFont f(QStringLiteral("細明體"));
    f.setPointSizeF(11.25);
    setFont(f);
    resize(TwipsToPx(11415), TwipsToPx(8205));
    connect(cmdClear, &QPushButton::clicked, this, &fmID0101::cmdClear_Click);
    connect(cmdSetDefault, &QPushButton::clicked, this, &fmID0101::cmdSetDefault_Click);
}

fmID0101::~fmID0101() = default;

void fmID0101::cmdClear_Click()
{
    txtParamValue->clear();
}

void fmID0101::cmdSetDefault_Click()
{
    // Goes by the code as typed at this moment: "cashdrawertype" gives EPSON, but with a blank
    // after it Y.
    txtParamValue->setText(ParamTableSql::defaultValue(txtParamID->text()));
}

xxPARAMRec fmID0101::record() const
{
    xxPARAMRec r;
    // A key that is no plain number is 0, which names no row.
    qint64 key = 0;
    r.RNo = recordKey(&key) ? key : 0;
    r.ParamID = txtParamID->text();
    r.ParamName = txtParamName->text();
    r.ParamValue = txtParamValue->text();
    r.Remark = txtRemark->text();
    return r;
}

bool fmID0101::ExecAddNew()
{
    if (!DataCheck())
        return false;
    xxPARAMRec r = record();
    if (!ADD_xxPARAM(r, conn()))
        return false;
    // The insert leaves the new key in r. It must reach this box, since recordKey reads the key
    // from there when the row is updated later.
    txtRNo->setText(QString::number(r.RNo));
    return true;
}

Maint::Saved fmID0101::ExecUpdate()
{
    // An empty Saved has kind Failed and no refusal text; a failed check and an unusable key both
    // end this way.
    if (!DataCheck())
        return {};
    // The row to rewrite must be named by a key of digits.
    qint64 key = 0;
    if (!recordKey(&key))
        return {};
    xxPARAMRec r = record();
    // The write is handed over as a callback, together with the row as the list shows it, so that
    // the stored row can be compared before it is rewritten.
    return MaintData::rewriteShownRow(
        conn(), settings().baseSql, key, shownRow(), [&] { return UPD_xxPARAM(r, conn()); },
        QStringLiteral("ExecUpdate"));
}
