/*
 * Compares a store's tables and fields with those of a sample database and offers the differences
 * as a list, a repair script or a report. ShowForm takes the store's side and blocks while the
 * form is open; cmdOK_Click then reads the sample and goes straight on to the comparison. The
 * script and the report are both built from m_result, so each needs a comparison that found
 * something. Reading, comparing and script building are done by the CompDb functions, while this
 * class keeps the lists and decides when they are replaced.
 */
#include "sqlconsole/fmCompDB.h"

#include "app/Globals.h"
#include "core/ConnText.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ErrorLog.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/MainForm.h"
#include "dialogs/RealUi.h"
#include "dialogs/StatusLine.h"
#include "dialogs/frmMsg.h"
#include "printing/ReportPrinter.h"
#include "printing/frmPrint.h"
#include "sqlconsole/fmSampleConn.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace CompDb;

namespace {

// The yellow of the report's column titles (&H0000FFFF).
constexpr long kYellow = 0x0000FFFF;

// The static local runs its initializer once, so repeated calls register the handler a single
// time. The handler looks the form up when it is called, so it still works after the form has been
// destroyed and made anew.
void registerModalShows()
{
    static const bool done = [] {
        RealUi::registerHandler(QStringLiteral("fmCompDB"), [](const UiRequest&) {
            fmCompDB::instance()->exec();
            return UiAnswer{true, {}};
        });
        return true;
    }();
    Q_UNUSED(done);
}


} // namespace

fmCompDB* fmCompDB::instance()
{
    // The pointer turns null when the main form deletes this child, and the next call then builds
    // and loads a new form.
    static QPointer<fmCompDB> form;
    if (!form) {
        registerModalShows();
        form = new fmCompDB(gMainForm);
        form->Form_Load();
    }
    return form.data();
}

// Builds the controls and connects their buttons. The grid has no columns until Form_Load, which
// instance() calls right after, so a form must be obtained through instance().
fmCompDB::fmCompDB(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmCompDB"));
    setWindowTitle(QStringLiteral("資料庫比較"));
    setModal(true);

    lblHead1 = new QLabel(QStringLiteral("資料庫比較"), this);
    lblHead1->setObjectName(QStringLiteral("lblHead1"));
    QFont hf = lblHead1->font();
    hf.setPointSizeF(hf.pointSizeF() * 1.5);
    hf.setBold(true);
    lblHead1->setFont(hf);
    lblHead1->setAlignment(Qt::AlignCenter);
    Label1 = new QLabel(QStringLiteral("選擇樣本資料庫"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtCntStr = new QPlainTextEdit(this);
    txtCntStr->setObjectName(QStringLiteral("txtCntStr"));
    txtCntStr->setMaximumHeight(80);
    cmdBuiltCntStr = NamedButton(this, "cmdBuiltCntStr", QStringLiteral("設定精靈"));
    cmdOK = NamedButton(this, "cmdOK", QStringLiteral("連線"));
    cmdCompDB = NamedButton(this, "cmdCompDB", QStringLiteral("比較差異"));
    cmdCompDB->setVisible(false);
    cmdFixed = NamedButton(this, "cmdFixed", QStringLiteral("修正"));
    cmdPrint = NamedButton(this, "cmdPrint", QStringLiteral("列印"));
    cmdCancel = NamedButton(this, "cmdCancel", QStringLiteral("離開"));
    fgResult = NamedGrid(this, "fgResult");
    elaMsg = new ElasticPanel(this);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setMinimumHeight(28);

    auto* connRow = new QHBoxLayout;
    connRow->addWidget(txtCntStr, 1);
    auto* connButtons = new QVBoxLayout;
    connButtons->addWidget(cmdBuiltCntStr);
    connButtons->addWidget(cmdOK);
    connButtons->addStretch();
    connRow->addLayout(connButtons);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCompDB);
    buttons->addWidget(cmdFixed);
    buttons->addWidget(cmdPrint);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblHead1);
    v->addWidget(Label1);
    v->addLayout(connRow);
    v->addWidget(fgResult, 1);
    v->addLayout(buttons);
    v->addWidget(elaMsg);
    resize(820, 560);

    connect(cmdBuiltCntStr, &QPushButton::clicked, this, &fmCompDB::cmdBuiltCntStr_Click);
    connect(cmdOK, &QPushButton::clicked, this, &fmCompDB::cmdOK_Click);
    connect(cmdCompDB, &QPushButton::clicked, this, &fmCompDB::cmdCompDB_Click);
    connect(cmdFixed, &QPushButton::clicked, this, &fmCompDB::cmdFixed_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &fmCompDB::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fmCompDB::cmdCancel_Click);
}

fmCompDB::~fmCompDB() = default;

void fmCompDB::Form_Load()
{
    ApplyFont(this, false);
    GridModel& g = *fgResult->grid();
    // This single row becomes the fixed caption row; wherever the list is emptied later,
    // setRows(1) cuts it back to this row.
    g.setRows(1);
    g.setCols(ResultCols);
    g.setFixedRows(1);
    g.setFixedCols(3);
    g.setFormatString(ResultFormat());
    for (int c = 0; c < ResultCols; ++c) {
        g.setFixedAlignment(c, GridModel::AlignCenter);
        // The two size columns are aligned right so that their digits line up.
        g.setColAlignment(c, c == ColRSize || c == ColLSize ? GridModel::AlignRight : GridModel::AlignLeft);
    }
    g.setColHidden(ColKey, true);
}

// ---- the connection text ------------------------------------------------------------

QString fmCompDB::CntStr() const
{
    // The box holds masked passwords, so its text alone cannot open a connection; m_cntStr
    // supplies the real ones, also after the user has edited other parts.
    return UnmaskedText(txtCntStr->toPlainText(), m_cntStr);
}

void fmCompDB::setCntStr(const QString& text)
{
    // Both copies must change together: CntStr restores the passwords in the box from m_cntStr, so
    // setting the box alone would pair it with an older text.
    m_cntStr = text;
    txtCntStr->setPlainText(MaskConnText(text));
}

// ---- showing ----------------------------------------------------------------------------

void fmCompDB::ShowForm(const GridModel& pFG, const QString& pvTableName, const QStringList& pfgTbl,
                        const QString& pvFormCaption, const QString& pvAPID)
{
    CenterForm(this);
    setWindowTitle(pvFormCaption);
    // Emptied at each showing, so a caller that finds text here afterwards knows the script was
    // made this time.
    mBufferSQL.clear();
    mvCompAPID = pvAPID;
    // Only the lists read from the sample are dropped. m_sample, m_sampleText and the connection
    // text stay, but a new comparison still needs cmdOK_Click to read the sample again.
    m_localTbl.clear();
    m_localDB.clear();
    m_result.clear();
    fgResult->grid()->setRows(1);
    m_remoteDB = RemoteRows(pFG);
    m_remoteTbl.clear();
    m_remoteTbl.reserve(pfgTbl.size());
    for (const QString& name : pfgTbl)
        m_remoteTbl.append({name, Mark::None});
    mvCompTable = pvTableName;
    elaMsg->setCaption(QString());
    registerModalShows();
    // With the registered handler this returns only when hide() ends the form's exec(), so the
    // caller can read mBufferSQL straight after ShowForm.
    Ui::instance().run({QStringLiteral("fmCompDB"), {}});
}

// ---- buttons ------------------------------------------------------------------------------

void fmCompDB::cmdBuiltCntStr_Click()
{
    // The current text is the fallback: when the wizard gives no answer, it is kept and the
    // connection is still tried with it.
    QString text = CntStr();
    QString built;
    if (fmSampleConn::Ask(&built))
        text = built;
    setCntStr(WithPasswordPiece(text));
    cmdOK_Click();
}

void fmCompDB::cmdOK_Click()
{
    // The previous comparison stays whole until a new sample has been read.
    const QString text = CntStr().trimmed();
    if (text.isEmpty()) {
        DispElaMsg(*elaMsg, QStringLiteral("請指定連線字串"));
        return;
    }
    // Held locally until the sample has been read: each early return below closes this new
    // connection and leaves m_sample and its lists as they were.
    std::unique_ptr<DbConnection> conn;
    if (!ConnectADO(TextToOpen(text), conn, 0)) {
        DispElaMsg(*elaMsg, QStringLiteral("連線失敗"));
        return;
    }
    DispElaMsg(*elaMsg, QStringLiteral("成功連線"));
    Sample sample;
    // A failed read is reported from the error state, while a sample without the wanted table is a
    // normal answer with its own message.
    switch (ReadSample(*conn, mvCompTable, &sample)) {
    case ReadResult::Failed:
        ErrMsg(QStringLiteral("fmCompDB_cmdOK_Click"));
        return;
    case ReadResult::NoTable:
        frmMsg::SHOWMSG(NoTableMessage(mvCompTable));
        return;
    case ReadResult::Read:
        break;
    }
    // Lists, connection and text are replaced together, so they describe the same sample.
    // Assigning m_sample closes the previous connection.
    m_localTbl = std::move(sample.tables);
    m_localDB = std::move(sample.fields);
    m_sample = std::move(conn);
    // Kept apart from the box, which the user may edit later; the report names its source from
    // this text and so matches the data compared.
    m_sampleText = text;
    cmdCompDB_Click();
}

void fmCompDB::cmdCompDB_Click()
{
    cmdCompDB->setEnabled(false);
    // The store's lists come first and the sample's second. The last argument is true when no
    // single table was named, that is, when whole databases are compared.
    m_result = Compare(m_remoteTbl, m_remoteDB, m_localTbl, m_localDB, mvCompTable.isEmpty());
    showResult();
    DispElaMsg(*elaMsg, QStringLiteral("完成比對"));
    cmdCompDB->setEnabled(true);
}

// Rebuilds the grid from m_result. Redrawing is off while rows are added, and the columns are
// sized once at the end when all the texts are in.
void fmCompDB::showResult()
{
    GridModel& g = *fgResult->grid();
    g.setRedraw(false);
    g.setRows(1);
    for (const ResultRow& r : m_result)
        g.addRow(r.cells, r.fix ? 1 : 0);
    g.setRedraw(true);
    fgResult->autoSize(0, ResultCols - 1);
    // Row 0 is the caption, so no difference is left chosen after a comparison.
    fgResult->setRow(0);
}

void fmCompDB::cmdFixed_Click()
{
    // Without differences the form stays open and mBufferSQL stays empty.
    if (m_result.isEmpty())
        return;
    // Built whole before it is handed over: nothing partial reaches the console.
    mBufferSQL = FixScript(m_result, m_localTbl, m_localDB, mvCompTable.isEmpty());
    // Hiding ends the modal loop, which hands control and the finished script back to the caller
    // of ShowForm.
    hide();
}

void fmCompDB::cmdPrint_Click()
{
    elaMsg->setCaption(QString());
    frmPrint* form = frmPrint::instance();
    if (m_result.isEmpty())
        return;
    // A fresh preview: nothing of an earlier report (its rows for the save
    // included) carries over into this one.
    form->ResetPage();
    form->fvHeader = QStringLiteral("資料庫差異比較表");
    form->fvProgID = gAppName + QStringLiteral("(B)");
    elaMsg->setCaption(QStringLiteral("列印中，請稍後"));
    // The report is built in this same call without returning to the event loop, so the caption is
    // painted now to be seen while the work runs.
    PaintPending();

    ReportPrinter* vsp = form->vsp;
    vsp->setOrientation(0);
    vsp->StartDoc();
    vsp->setFontSize(12);
    vsp->setTextAlign(6);
    // The window title is the caption given to ShowForm, so the heading names the store as the
    // caller did.
    vsp->Paragraph(QStringLiteral("比較對象：") + windowTitle() + QLatin1Char('(') + mvCompAPID + QLatin1Char(')'));
    vsp->Paragraph(QStringLiteral("樣本來源：") + DataSourceOf(m_sampleText) + QLatin1Char('(')
                   + DatabaseOf(m_sampleText) + QLatin1Char(')'));
    vsp->setCurrentY(vsp->CurrentY() + 300);
    vsp->setTableBorder(7);
    vsp->setFontSize(10);
    vsp->setTableSep(QStringLiteral("|;"));
    vsp->setTextAlign(7);
    const TableRows titles{ReportTitles()};
    vsp->AddTable(ReportFormat(), TableRows(), titles, 0, kYellow);
    // The rows come from m_result and not from the grid, so the report does not depend on how the
    // list is shown.
    TableRows body;
    body.reserve(m_result.size());
    for (const ResultRow& r : m_result)
        body.append(ReportCells(r));
    vsp->AddTable(ReportFormat(), titles, body, kYellow, 0, true);
    vsp->EndDoc();
    elaMsg->setCaption(QStringLiteral("列印完成"));
    // Shown last, once EndDoc has closed the document.
    ShowPrintPreview();
}

void fmCompDB::cmdCancel_Click()
{
    // mBufferSQL is still empty from ShowForm at this point, so leaving this way hands back no
    // script.
    hide();
}

void fmCompDB::closeEvent(QCloseEvent* e)
{
    // The frame hides the form like 離開: it is kept for the next use.
    e->ignore();
    hide();
}
