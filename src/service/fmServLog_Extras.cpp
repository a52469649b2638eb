// The service-log window's further tools: the history panel, copy, repair
// slip and remote help.
#include "service/fmServLog.h"

#include "app/Globals.h"
#include "core/AskInput.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/ErrorLog.h"
#include "core/ExtProgram.h"
#include "core/FileUtil.h"
#include "core/FormOpeners.h"
#include "core/GridModel.h"
#include "core/ViewerLaunch.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/MainForm.h"
#include "printing/frmVSPBlank.h"
#include "records/fdServiceLog.h"
#include "service/RepairSlip.h"
#include "service/ServLogExtras.h"
#include "dialogs/NamedWidgets.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Read-only, as the history panel only displays stored logs: GetRecData fills the boxes and
// nothing here writes an edit back.
QLineEdit* detailBox(QWidget* parent, const char* name)
{
    auto* b = NamedBox(parent, name);
    b->setReadOnly(true);
    return b;
}

// The multi-line counterpart of detailBox, for the two long texts. It is a plain QPlainTextEdit,
// so its object name is set by hand.
QPlainTextEdit* detailText(QWidget* parent, const char* name)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setReadOnly(true);
    return t;
}
} // namespace

// Builds the detail half of the history panel and connects the extra buttons. It dereferences
// vsElastic2, fgList and the buttons, so they must exist by now. It must run once per window: a
// second call would add a second detail panel and connect every slot again, so one click would act
// twice.
void fmServLog::wireExtras()
{
    // The history panel: the list above, the selected log's texts below.
    auto* details = new QWidget(vsElastic2);
    auto* g = new QGridLayout(details);
    g->setContentsMargins(0, 0, 0, 0);
    txtRecDate2 = detailBox(details, "txtRecDate2");
    txtCloseDate2 = detailBox(details, "txtCloseDate2");
    txtUserID2 = detailBox(details, "txtUserID2");
    txtPMark = detailText(details, "txtPMark");
    txtFMark = detailText(details, "txtFMark");
    txtNote = detailBox(details, "txtNote");
    g->addWidget(new QLabel(QStringLiteral("處理日期"), details), 0, 0);
    g->addWidget(txtRecDate2, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("完成日期"), details), 0, 2);
    g->addWidget(txtCloseDate2, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("登錄人員"), details), 0, 4);
    g->addWidget(txtUserID2, 0, 5);
    // The long texts and the note span all six columns, the width of the three label and box pairs
    // in row 0.
    g->addWidget(txtPMark, 1, 0, 1, 6);
    g->addWidget(txtFMark, 2, 0, 1, 6);
    g->addWidget(txtNote, 3, 0, 1, 6);
    // Only a box layout takes the panel here. With another layout, or none, the details stay a
    // child of vsElastic2 that no layout places.
    if (auto* box = qobject_cast<QBoxLayout*>(vsElastic2->layout()))
        box->addWidget(details);

    // Made once and kept for the window, since cmdVNC_Click uses it without a null check.
    viewers = new ViewerLauncher(this);

    // The index is captured by value, so each button keeps its own 0 or 1 after the loop has
    // ended.
    for (int i = 0; i < 2; ++i)
        connect(cmdSwitchByType[i], &QPushButton::clicked, this, [this, i] { cmdSwitchByType_Click(i); });
    connect(fgList, &FlexGrid::afterRowColChange, this, &fmServLog::fgList_AfterRowColChange);
    connect(cmdCopy, &QPushButton::clicked, this, &fmServLog::cmdCopy_Click);
    connect(cmdPrint1, &QPushButton::clicked, this, &fmServLog::cmdPrint1_Click);
    connect(cmdVNC, &QPushButton::clicked, this, &fmServLog::cmdVNC_Click);
    connect(cmdRemark, &QPushButton::clicked, this, &fmServLog::cmdRemark_Click);
    connect(cmdPic, &QPushButton::clicked, this, &fmServLog::cmdPic_Click);
    connect(cmdSMS, &QPushButton::clicked, this, &fmServLog::cmdSMS_Click);
}

// ---- history ---------------------------------------------------------------------

namespace {
// The panel swap towards the history list, without loading it.
void toHistory(fmServLog& w)
{
    w.cmdSwith->setText(QStringLiteral("客服記錄"));
    w.cmdSwith->setProperty("Tag", QStringLiteral("VIEW"));
    // Both switch handlers decide by mvViewMode, not by the Tag, so it must change together with
    // the visible panel.
    w.mvViewMode = QStringLiteral("VIEW");
    w.vsElastic2->setVisible(true);
    w.vsElastic1->setVisible(false);
    w.cmdNext->setVisible(false);
    w.cmdPrev->setVisible(false);
}
} // namespace

// Toggles between the log and its history. Only the mode SERVLOG leads to the history; any other
// value leads back to the log. The list is queried anew at each switch to the history, and going
// back leaves it as it was.
void fmServLog::cmdSwith_Click()
{
    if (mvViewMode == QLatin1String("SERVLOG")) {
        toHistory(*this);
        QueryLog();
        return;
    }
    // The caption names where the next click leads, not what is shown now.
    cmdSwith->setText(QStringLiteral("檢視過往記錄"));
    cmdSwith->setProperty("Tag", QStringLiteral("SERVLOG"));
    mvViewMode = QStringLiteral("SERVLOG");
    vsElastic2->setVisible(false);
    vsElastic1->setVisible(true);
    // A new log has no browsing.
    if (windowTitle() != QStringLiteral("新增客服記錄")) {
        cmdPrev->setVisible(true);
        cmdNext->setVisible(true);
    }
}

void fmServLog::cmdSwitchByType_Click(int index)
{
    DisabledWindow off(this);
    // An empty type means this button has nothing to filter by for the current service type. The
    // click then changes neither the panel nor the list.
    const QString t = ServLogHistory::typeFor(index, txtServType->text());
    if (!t.isEmpty()) {
        if (mvViewMode != QLatin1String("VIEW"))
            toHistory(*this);
        // Runs in either mode: with the history already open, the click only replaces the list by
        // the one of this type.
        QueryLog(t);
    }
}

// Loads the history of the store named in the corporation and customer boxes, narrowed by type,
// and shows the details of its first log.
void fmServLog::QueryLog(const QString& type)
{
    txtPMark->clear();
    txtFMark->clear();
    GridModel& list = *fgList->grid();
    // The rows are coloured from the model in one pass, so a list of every
    // store and year needs no turn of the event loop per row.
    const QSignalBlocker quiet(fgList);
    // The blocker also holds back afterRowColChange, so filling the list does not reach GetRecData
    // through the grid. That is why the first row is loaded by hand afterwards.
    const bool any = ServLogHistory::queryLog(list, type, NameIn(txtCorpName), NameIn(txtCustName));
    if (any)
        GetRecData(1);
}

// Shows one log from two sources: the long texts and the note are read from the database by the
// row's number in ColRNo, while the user and both dates are taken from the grid cells as listed.
void fmServLog::GetRecData(int row)
{
    GridModel& list = *fgList->grid();
    // Every detail box is emptied first, so a log that is gone leaves
    // nothing of the row shown before.
    for (QLineEdit* b : {txtUserID2, txtRecDate2, txtCloseDate2, txtNote})
        b->clear();
    txtPMark->clear();
    txtFMark->clear();
    // Rows run from fixedRows() to rows() - 1. With one fixed row and rows() at 4, rows 1 to 3 are
    // read, while -1, 0 and 4 end here with the boxes empty.
    if (!gConn || row < list.fixedRows() || row >= list.rows())
        return;
    const ServLogHistory::RecData d = ServLogHistory::getRecData(*gConn, list.textMatrix(row, ServLogHistory::ColRNo));
    if (!d.found)
        return;
    txtPMark->setPlainText(d.processRmk);
    txtFMark->setPlainText(d.followRmk);
    txtUserID2->setText(list.textMatrix(row, ServLogHistory::ColServiceUser));
    txtRecDate2->setText(list.textMatrix(row, ServLogHistory::ColRecDate));
    txtCloseDate2->setText(list.textMatrix(row, ServLogHistory::ColCloseDate));
    txtNote->setText(ServLogHistory::noteText(d.remark, d.contact));
}

// Column moves are ignored; the row count with the old and new row decides whether the details are
// read again.
void fmServLog::fgList_AfterRowColChange(int oldRow, int, int newRow, int)
{
    if (ServLogHistory::showsOtherRow(fgList->grid()->rows(), oldRow, newRow))
        GetRecData(newRow);
}

// ---- copy ------------------------------------------------------------------------

void fmServLog::cmdCopy_Click()
{
    if (!gConn)
        return;
    // copyLog reaches this window's MoveData through the callback, so the copying code needs no
    // knowledge of the form. The lambda holds this window's pointer and serves for this call only.
    const ServLogCopy::Outcome out = ServLogCopy::copyLog(
        *gConn, [this](ServiceLogRec& r) { return MoveData(r); }, QDate::currentDate(), mvStore);
    // An empty text means the outcome needs no message.
    const QString text = ServLogCopy::resultText(out.result);
    if (!text.isEmpty())
        showMessage(text);
}

// ---- repair slip -----------------------------------------------------------------

frmVSPBlank* fmServLog::prepareSlip()
{
    frmVSPBlank* form = frmVSPBlank::instance();
    // The main window's printer box, found by its name: the service folder
    // does not know the main window's pages.
    QString mainPrinter;
    // Without a main window, or without that box, mainPrinter stays empty and the slip is prepared
    // all the same.
    if (gMainForm)
        if (auto* box = gMainForm->findChild<QLineEdit*>(QStringLiteral("txtPrinter")))
            mainPrinter = box->text();
    // Filled by position, so the order here must follow the members of Values; two texts swapped
    // would still compile. The boxes are read as they stand, edits not yet saved included.
    const RepairSlip::Values v{NameIn(txtCorpName),          NameIn(txtCustName),         txtServiceUser->text(),
                               txtProcessRmk->toPlainText(), txtFollowRmk->toPlainText(), txtContact->text(),
                               txtProcessDate->text()};
    RepairSlip::prepare(*form, mainPrinter, v);
    return form;
}

void fmServLog::cmdPrint1_Click()
{
    // The slip must be filled before the preview opens, as ShowPreview is handed only the form.
    frmVSPBlank* form = prepareSlip();
    unsetCursor();
    ShowPreview(*form);
}

// ---- remote help and notice ------------------------------------------------------

void fmServLog::cmdVNC_Click()
{
    QString port;
    // A cancelled question ends here, before anything is checked or started.
    if (!AskInput(&port, QStringLiteral("請輸入連接埠"), QStringLiteral("5901"), QStringLiteral("VNC連線")))
        return;
    // Trimmed before the check, so blanks around the registered address do not count against it.
    const QString address = mvIPAddr.trimmed();
    // The address comes from the register; one that could be taken for an
    // option or split into two arguments is refused.
    if (!ViewerLaunch::IsSafeAddress(address)) {
        showMessage(QStringLiteral("客戶的IP格式不正確"));
        return;
    }
    // Without a stored password this launch's port stands in for it; the
    // window's password stays as the register gave it.
    const ServLogRemote::ViewerStart start = ServLogRemote::viewerStart(address, port, mvVNCPWD);
    // Checked before the start, so a viewer that is not there gets its own message instead of a
    // failed launch.
    if (const QString missing = ViewerLaunch::MissingProgramText(start.command, ViewerLaunch::kViewerCommand);
        !missing.isEmpty()) {
        showMessage(missing);
        return;
    }
    QString error;
    if (!viewers->start(start.command, start.password, &error))
        ErrMsg(QStringLiteral("fmServLog_cmdVNC_Click"), 53, error);
}

void fmServLog::cmdRemark_Click()
{
    TeamViewer(txtRemark->text());
}

void fmServLog::cmdPic_Click()
{
    // A log without a service number has no pictures to link to, so the click does nothing. The
    // host setting is checked after that, and its message appears only for a log that has a
    // number.
    if (txtServNo->text().trimmed().isEmpty())
        return;
    if (UserSettings::text(kPictureHost).trimmed().isEmpty()) {
        showMessage(PictureHostMissingText());
        return;
    }
    ShellOpen(ServLogRemote::pictureLink(txtServNo->text()));
}

void fmServLog::cmdSMS_Click()
{
    // Without a connection the number is empty, and the notice window still opens with its text.
    const QString number = gConn ? ServLogRemote::staffNumber(*gConn, txtUser->text()) : QString();
    const QString text = ServLogRemote::noticeText(NameIn(txtCorpName), NameIn(txtCustName), txtContact->text(),
                                                   txtProcessRmk->toPlainText(), txtServiceUser->text());
    // The store is taken from this window's boxes and handed to the opened form with the call.
    CurrentStore store;
    store.corpName = NameIn(txtCorpName);
    store.custName = NameIn(txtCustName);
    store.systemCode = txtAPID->text();
    // Opened by name, so this code needs no header of the SMS form. The argument keys are plain
    // strings, and a misspelt one would not be caught at compile time.
    OpenForm(QStringLiteral("fmSMS.ShowSMS"), store,
             {{QStringLiteral("numbers"), number}, {QStringLiteral("text"), text}});
}
