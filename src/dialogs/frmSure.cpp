/*
 * Asks the operator to confirm a message, with an optional small grid under it, and reports
 * whether OK was pressed. Callers may first build the grid with ClearMsgFrom, AddLine and SetList;
 * SHOWMSG then runs prepare, which fills, lays out and places the box, shows it modally and
 * returns m_answer. The flag m_loaded links one use to the next: the title bar's close box clears
 * it, and whichever of these calls comes next empties the box before doing its own work. After a
 * button press the grid keeps its rows until they are cleared or replaced.
 */
#include "dialogs/frmSure.h"

#include "app/Globals.h"
#include "core/Db.h"
#include "core/Ui.h"
#include "dialogs/Twips.h"
#include "dialogs/FormConventions.h"
#include "dialogs/MainForm.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

namespace {
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

QFrame* panel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setGeometry(geometry);
    return f;
}

QPushButton* button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("新細明體"));
    f.setPointSizeF(14.25);
    f.setBold(true);
    b->setFont(f);
    b->resize(TwipsToPx(frmSure::kButtonWidth), TwipsToPx(frmSure::kButtonHeight));
    // Enter presses the button that has the focus, never a default one.
    b->setAutoDefault(true);
    b->setDefault(false);
    return b;
}
}

frmSure::ButtonLayout frmSure::layoutButtons(int panelWidth, int okWidth, int cancelWidth, const QString& pvReturn)
{
    ButtonLayout l;
    // In twips, with the panel at 6195 and each button at 1875: alone, OK starts at (6195 - 1875)
    // / 2 = 2160. With both shown, the leftover 2445 splits into three gaps of 815, so OK starts
    // at 815 and Cancel at 2 * 815 + 1875 = 3505, which leaves 815 on the right.
    if (pvReturn.toUpper() == QLatin1String("N")) {
        l.cancelShown = false;
        l.okLeft = (panelWidth - okWidth) / 2.0;
    } else {
        l.cancelShown = true;
        l.okLeft = double(panelWidth - okWidth - cancelWidth) / 3.0;
        l.cancelLeft = 2 * l.okLeft + okWidth;
    }
    return l;
}

frmSure* frmSure::instance()
{
    static QPointer<frmSure> box;
    if (!box)
        box = new frmSure(gMainForm);
    return box;
}

frmSure::frmSure(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSure"));
    setModal(true);

    m_upper = panel(this, "vsElastic2", twipsRect(0, 0, kWidth, 4605));
    m_upper->setFrameShape(QFrame::NoFrame);
    m_ela1 = panel(m_upper, "ela1", twipsRect(90, 90, 6015, 4425));
    // A message taller than its place scrolls from its first line (see
    // fitMessage).
    m_msgArea = new QScrollArea(m_ela1);
    m_msgArea->setObjectName(QStringLiteral("elaMsgArea"));
    m_msgArea->setGeometry(twipsRect(90, 135, 5850, 4080));
    m_msgArea->setFrameShape(QFrame::NoFrame);
    m_msgArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_msgArea->setFocusPolicy(Qt::NoFocus);
    m_msgArea->viewport()->setAutoFillBackground(false);
    m_elaMsg = new QLabel;
    m_elaMsg->setObjectName(QStringLiteral("elaMsg"));
    m_msgArea->setWidget(m_elaMsg);
    // This has to follow setWidget, which switches the label's background filling on.
    m_elaMsg->setAutoFillBackground(false); // the panel's own background, as before
    m_elaMsg->setTextFormat(Qt::PlainText);
    m_elaMsg->setWordWrap(true);
    m_elaMsg->setAlignment(Qt::AlignCenter);
    QFont msgFont = m_elaMsg->font();
    msgFont.setPointSize(12);
    m_elaMsg->setFont(msgFont);

    // The list shares space with the message panel: ela1 spans 90 to 4515 twips from the top, the
    // list 2940 to 4530. Being created later, the list lies on top when shown.
    m_elaList = panel(m_upper, "elaList", twipsRect(90, 2940, 6015, 1590));
    m_grid = new QTableWidget(m_elaList);
    m_grid->setObjectName(QStringLiteral("fgList"));
    m_grid->setGeometry(twipsRect(120, 90, 5790, 1410));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_elaSure = panel(this, "elaSure", twipsRect(0, 4605, kWidth, 795));
    m_cancel = button(m_elaSure, "cmdCancel");
    m_ok = button(m_elaSure, "cmdOK");
    m_ok->setText(QStringLiteral("確定"));
    m_cancel->setText(QStringLiteral("取消"));
    m_upper->setFocusPolicy(Qt::NoFocus);
    setTabOrder(m_cancel, m_ok);
    setTabOrder(m_ok, m_grid);

    // The answer is set before done ends exec, because SHOWMSG reads it straight afterwards.
    // m_loaded stays true, so the list and its fixed counts survive a button press.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_answer = true;
        done(QDialog::Accepted);
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_answer = false;
        done(QDialog::Rejected);
    });

    applyHeight(kTallHeight);
    load();
}

frmSure::~frmSure() = default;

void frmSure::load()
{
    m_elaMsg->clear();
    m_message.clear();
    // clear removes the cells but keeps the table's dimensions, so both counts are set to zero
    // separately.
    m_grid->clear();
    m_grid->setRowCount(0);
    m_grid->setColumnCount(0);
    m_fixedRows = 0;
    m_fixedCols = 0;
    fvFormSize.clear();
    m_elaList->hide();
    m_loaded = true;
}

void frmSure::applyHeight(int twips)
{
    m_heightTwips = twips;
    // The designed height counts the title bar; the panel with the buttons
    // stays along the bottom of what is left.
    const int client = twips - kFrameHeight;
    // The tall box has 5910 - 510 = 5400 twips inside, with the button panel at 4605; the short
    // one has 3690, with the panel at 2895.
    setFixedSize(TwipsToPx(kWidth), TwipsToPx(client));
    m_elaSure->move(0, TwipsToPx(client - 795));
}

QString frmSure::message() const
{
    return m_message;
}
int frmSure::gridRows() const { return m_grid->rowCount(); }
int frmSure::gridCols() const { return m_grid->columnCount(); }

QString frmSure::cell(int row, int col) const
{
    const QTableWidgetItem* it = m_grid->item(row, col);
    return it ? it->text() : QString();
}

// A message that fits fills its place and stays centred in it. A taller
// one, centred in a place too small, lost its beginning and its end alike:
// it is laid out whole beside the scroll bar and shows from its first line.
void frmSure::fitMessage()
{
    const QSize place = m_msgArea->size();
    int width = place.width();
    int height = m_elaMsg->heightForWidth(width);
    if (height > place.height()) {
        // The scroll bar takes some width, and narrower text may wrap into more lines, so the
        // height is worked out again.
        width -= m_msgArea->verticalScrollBar()->sizeHint().width();
        height = m_elaMsg->heightForWidth(width);
    }
    // The label is never shorter than its place: in a place of 270 pixels, a text of 40 gets a
    // label of 270 and is centred in it, while one of 500 gets 500 and scrolls.
    m_elaMsg->resize(width, qMax(height, place.height()));
    m_msgArea->verticalScrollBar()->setValue(0);
}

void frmSure::restyleGrid()
{
    const QBrush fixedBack = palette().brush(QPalette::Button);
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            QTableWidgetItem* it = m_grid->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                m_grid->setItem(r, c, it);
            }
            // A cell is fixed when it lies in either band: with one fixed row and one fixed
            // column, (0,3) and (2,0) are shaded and (1,1) is not. The empty brush takes the
            // shading off cells that are no longer fixed.
            const bool fixed = r < m_fixedRows || c < m_fixedCols;
            it->setBackground(fixed ? fixedBack : QBrush());
        }
}

void frmSure::fitColumns()
{
    m_grid->resizeColumnsToContents();
}

void frmSure::AddLine(const QString& pvLine)
{
    // After the close box the box is loaded afresh before the line goes
    // in, so the next show does not wipe it.
    if (!m_loaded)
        load();
    const QStringList cells = pvLine.split(QLatin1Char('\t'));
    // The newest line sets the column count for the whole table, so one with fewer tabs also cuts
    // the surplus columns of earlier rows. Lines of one list need the same number of tabs.
    m_grid->setColumnCount(int(cells.size()));
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    for (int c = 0; c < cells.size(); ++c)
        m_grid->setItem(row, c, new QTableWidgetItem(cells[c]));
    restyleGrid();
    fitColumns();
}

void frmSure::ClearMsgFrom()
{
    if (!m_loaded)
        load();
    m_elaMsg->clear();
    m_message.clear();
    m_grid->clear();
    m_grid->setRowCount(0);
    m_grid->setColumnCount(0);
    m_fixedCols = 0;
    m_fixedRows = 0;
    // SetList may have changed the font size and load does not reset it, so it returns to 12 here.
    QFont f = m_grid->font();
    f.setPointSize(12);
    m_grid->setFont(f);
}

void frmSure::SetList(int pvFixedCols, int pvFixedRows, double pvFontSize)
{
    if (!m_loaded)
        load();
    m_fixedCols = qMax(0, pvFixedCols);
    m_fixedRows = qMax(0, pvFixedRows);
    // The grid only grows here, to make room for the fixed cells; existing lines stay. A font size
    // of 0 or less keeps the present one.
    if (m_grid->columnCount() < m_fixedCols)
        m_grid->setColumnCount(m_fixedCols);
    if (m_grid->rowCount() < m_fixedRows)
        m_grid->setRowCount(m_fixedRows);
    if (pvFontSize > 0) {
        QFont f = m_grid->font();
        f.setPointSizeF(pvFontSize);
        m_grid->setFont(f);
    }
    restyleGrid();
}

// The table is turned on its side: field names go down column 0 and each record adds a column, so
// two records of three fields give three rows and three columns. Reading starts at the record
// set's current position and leaves it at the end.
bool frmSure::PickRST(RecordSet& pRST)
{
    if (!m_loaded)
        load();
    m_grid->clear();
    m_grid->setColumnCount(1);
    m_grid->setRowCount(0);
    // An empty set leaves one column and no rows, which prepare treats as no list.
    if (pRST.eof())
        return false;
    const int fields = pRST.fieldCount();
    m_grid->setRowCount(fields);
    for (int i = 0; i < fields; ++i)
        m_grid->setItem(i, 0, new QTableWidgetItem(pRST.fieldName(i)));
    m_fixedCols = 1;
    while (!pRST.eof()) {
        const int col = m_grid->columnCount();
        m_grid->setColumnCount(col + 1);
        for (int i = 0; i < fields; ++i) {
            auto* it = new QTableWidgetItem(pRST.text(i));
            it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            m_grid->setItem(i, col, it);
        }
        pRST.moveNext();
    }
    restyleGrid();
    fitColumns();
    return false;
}

void frmSure::prepare(const QString& pvMsg, const QString& pvTitle, const QString& pvReturn, RecordSet* pRST,
                      const QString& pvButtonOKTitle, const QString& pvButtonCancelTitle, bool pbShortSize)
{
    // Pending repaints of the caller's window come first (and nothing else:
    // a box may be asked in the middle of a check or a cell's commit).
    PaintPending();
    if (!m_loaded)
        load();

    QString shown = pvMsg;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_message = shown;
    m_elaMsg->setText(BreakableText(shown));
    fitMessage();
    if (pRST)
        PickRST(*pRST);
    // The table itself shows whether there is a list, since PickRST returns false either way. At
    // least one row is needed, and a table of a single column stays hidden.
    m_elaList->setVisible(!(m_grid->rowCount() == 0 || m_grid->columnCount() == 1));
    m_ela1->setVisible(!pvMsg.trimmed().isEmpty());

    m_ok->setText(pvButtonOKTitle);
    m_cancel->setText(pvButtonCancelTitle);
    setWindowTitle(pvTitle);

    m_layout = layoutButtons(kWidth, kButtonWidth, kButtonWidth, pvReturn);
    m_cancel->setVisible(m_layout.cancelShown);
    const int top = TwipsToPx(90);
    m_ok->move(TwipsToPx(m_layout.okLeft), top);
    if (m_layout.cancelShown)
        m_cancel->move(TwipsToPx(m_layout.cancelLeft), top);

    // Any list row forces the tall form: in the short one the button panel starts at 2895 twips
    // and would cover the list, which starts at 2940.
    applyHeight(m_grid->rowCount() == 0 && pbShortSize ? kShortHeight : kTallHeight);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    // The answer of an earlier use must not answer this one.
    m_answer = false;
}

bool frmSure::SHOWMSG(const QString& pvMsg, const QString& pvTitle, const QString& pvReturn, RecordSet* pRST,
                      const QString& pvButtonOKTitle, const QString& pvButtonCancelTitle, bool pbShortSize)
{
    // prepare decides whether Cancel is shown, which the choice of focus depends on. isVisibleTo
    // is asked because the box is not on screen yet, and isVisible would give false for both
    // buttons.
    prepare(pvMsg, pvTitle, pvReturn, pRST, pvButtonOKTitle, pvButtonCancelTitle, pbShortSize);
    // Safe first focus: Cancel when it shows, so a stray Enter never confirms.
    (m_cancel->isVisibleTo(this) ? m_cancel : m_ok)->setFocus();
    exec();
    return m_answer;
}

void frmSure::reject()
{
    // Only the title bar's close box gets here (Escape is swallowed): it
    // answers Cancel, and the next use starts from a freshly loaded box.
    m_answer = false;
    m_loaded = false;
    QDialog::reject();
}

void frmSure::keyPressEvent(QKeyEvent* e)
{
    // QDialog's own handler turns Escape into reject, which would answer Cancel and mark the box
    // for reloading. Accepting the event here ends it without effect.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
