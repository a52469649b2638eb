/*
 * Shows a laid-out report page by page in a maximized dialog and sends it, whole or in part, to a
 * printer or a file. The ReportPrinter holds the pages, zoom and current page; the toolbar changes
 * it, and its previewChanged signal makes the page widget measure and paint itself again. Print
 * and page set-up dialogs run as handlers registered with RealUi, which take a request's values
 * and hand back the clerk's choices as named values. Forms built with the Mirror feature also keep
 * the report's lines in a hidden grid, from which the CSV files are written. ShowPreview opens a
 * form through a Ui request under the form's own name.
 */
#include "printing/PreviewForm.h"

#include "app/Globals.h"
#include "core/CsvWriter.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/FileUtil.h"
#include "core/GridModel.h"
#include "core/Ui.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormWindows.h"
#include "dialogs/RealUi.h"
#include "printing/Fonts.h"
#include "printing/ReportPrinter.h"
#include "printing/Spooler.h"
#include "printing/TableString.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QComboBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

// ------------------------------------------------------------------ dialogs

namespace {

// The paper a request names (millimetres, upright), turned as it asks.
void setUpPaper(QPrinter& p, const UiRequest& r)
{
    // A missing width or height reads as 0, and the paper is then A4.
    const double w = r.args.value(QStringLiteral("paperWidth")).toDouble();
    const double h = r.args.value(QStringLiteral("paperHeight")).toDouble();
    // The page set-up works on a plain paper; the print dialog starts from
    // the printer's own paper when it has the page's.
    QPageSize paper = w > 0 && h > 0 ? QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch)
                                     : QPageSize(QPageSize::A4);
    // Only a real printer has papers to match. Sizes are compared in whole millimetres, so a paper
    // listed as 209.9 x 297.0 still matches 210 x 297, and the printer's own entry replaces the
    // plain size.
    if (p.outputFormat() == QPrinter::NativeFormat) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(p.printerName());
        for (const QPageSize& s : info.supportedPageSizes())
            if (s.size(QPageSize::Millimeter).toSize() == paper.size(QPageSize::Millimeter).toSize()) {
                paper = s;
                break;
            }
    }
    p.setPageSize(paper);
    p.setPageOrientation(r.args.value(QStringLiteral("orientation")).toInt() == 1 ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait);
}

// The size is the upright one whatever the orientation: A4 turned sideways goes back as 210 x 297
// with orientation 1, the same form in which setUpPaper reads a request.
void answerPaper(UiAnswer& a, const QPrinter& p)
{
    const QPageLayout layout = p.pageLayout();
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    a.values.insert(QStringLiteral("paperWidth"), mm.width());
    a.values.insert(QStringLiteral("paperHeight"), mm.height());
    a.values.insert(QStringLiteral("paperName"), layout.pageSize().name());
    a.values.insert(QStringLiteral("orientation"), layout.orientation() == QPageLayout::Landscape ? 1 : 0);
}

// The Qt print dialog's own setting of the spooler's options (its job
// options: pages per sheet, odd or even pages, banners, priority, holding).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The pages the clerk asked for, as written; none for every page. Qt reads
// its page line itself and makes an empty range of what it cannot read,
// which its printer then takes for every page: the text is read here.
std::optional<QString> pageRangeAsked(const QWidget& dlg, const QPrinter& p, const UiRequest& r)
{
    // These are children of Qt's own dialog, looked up by object name. When either is not found,
    // the range held by the printer decides instead.
    const auto* pagesChosen = dlg.findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
    const auto* pagesLine = dlg.findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
    if (pagesChosen && pagesLine && pagesChosen->isChecked())
        return pagesLine->text();
    // The printer knows that the current page was chosen but not its number, which comes from the
    // request.
    switch (p.printRange()) {
    case QPrinter::CurrentPage:
        return QString::number(r.args.value(QStringLiteral("currentPage")).toInt());
    case QPrinter::PageRange:
        return p.pageRanges().toString();
    default:
        return std::nullopt;
    }
}

// Collects the accepted dialog's choices. The answer names either an output file or a printer, not
// both, and the spooler options stay empty for a file.
UiAnswer printDialogAnswer(const QWidget& dlg, const QPrinter& p, const UiRequest& r)
{
    UiAnswer a;
    a.ok = true;
    const bool toFile = p.outputFormat() == QPrinter::PdfFormat;
    if (toFile)
        a.values.insert(QStringLiteral("outputFile"), p.outputFileName());
    else
        a.values.insert(QStringLiteral("printer"), p.printerName());
    answerPaper(a, p);
    a.values.insert(QStringLiteral("copies"), p.copyCount());
    a.values.insert(QStringLiteral("collate"), p.collateCopies());
    a.values.insert(QStringLiteral("reverse"), p.pageOrder() == QPrinter::LastPageFirst);
    // A missing pageRange key means every page. A range chosen but left blank still sets the key,
    // with an empty text, so the two cases can be told apart.
    if (const std::optional<QString> range = pageRangeAsked(dlg, p, r))
        a.values.insert(QStringLiteral("pageRange"), *range);
    // A flat list of name and value in turn, so entries must be added two at a time.
    QStringList options;
    if (!toFile) {
        switch (p.duplex()) {
        case QPrinter::DuplexLongSide:
            options << QStringLiteral("sides") << QStringLiteral("two-sided-long-edge");
            break;
        case QPrinter::DuplexShortSide:
            options << QStringLiteral("sides") << QStringLiteral("two-sided-short-edge");
            break;
        default:
            break;
        }
        options << QStringLiteral("print-color-mode")
                << (p.colorMode() == QPrinter::Color ? QStringLiteral("color") : QStringLiteral("monochrome"));
        // The pages chosen are the ones sent: the spooler is not to choose
        // among them again.
        if (QPrintEngine* engine = p.printEngine()) {
            // The engine's list has the same name and value pairs; stopping at i + 1 leaves out a
            // last name without a value. From number-up, 2, page-ranges, 1-3 only number-up and 2
            // are taken.
            const QStringList cups = engine->property(kCupsOptions).toStringList();
            for (int i = 0; i + 1 < cups.size(); i += 2)
                if (cups.at(i) != QLatin1String("page-ranges"))
                    options << cups.at(i) << cups.at(i + 1);
        }
    }
    a.values.insert(QStringLiteral("options"), options);
    return a;
}

// The page set-up inside the print dialog offers the sheet's margins; a
// document laid out already keeps its own, so they are not offered.
class NoSheetMargins : public QObject {
protected:
    // Installed on the application, so it sees the events of every object and picks the page
    // set-up window by its class name as it is shown. Returning false lets the event go on to its
    // receiver.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->inherits("QPrintPropertiesDialog"))
            for (const char* name : {"topMargin", "leftMargin", "rightMargin", "bottomMargin"})
                if (auto* box = o->findChild<QWidget*>(QLatin1String(name)))
                    box->setEnabled(false);
        return false;
    }
};

} // namespace

// Each PreviewForm calls this when it is built, so it has to bear repeating. A printDialog handler
// that is already there, whoever registered it, keeps both handlers below from being registered.
void RegisterPrintDialogs()
{
    if (RealUi::hasHandler(QStringLiteral("printDialog")))
        return;
    RealUi::registerHandler(QStringLiteral("printDialog"), [](const UiRequest& r) {
        QPrinter p;
        const QString name = r.args.value(QStringLiteral("printer")).toString();
        // A name that is empty or not among the installed printers leaves the printer QPrinter
        // picked by default.
        if (!name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name))
            p.setPrinterName(name);
        // Comes after the printer is named, because the paper is matched against that printer's
        // supported sizes.
        setUpPaper(p, r);
        // A request without copies, or with 0, starts at one copy.
        p.setCopyCount(qMax(1, r.args.value(QStringLiteral("copies"), 1).toInt()));
        const AskedBy asker;
        QPrintDialog dlg(&p, asker.window());
        // What it offers is what the print does: the pages of the document
        // (all, a range, the page on screen), copies, the sheet; there is no
        // selection to print.
        dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                       | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize
                       | QAbstractPrintDialog::PrintCurrentPage);
        // A count that is missing or 0 is raised to 1, so that the range offered is never 1 to 0.
        const int count = qMax(1, r.args.value(QStringLiteral("pageCount")).toInt());
        dlg.setMinMax(1, count);
        p.setFromTo(1, count);
        // Another queue chosen in the dialog shows its own default copies (an
        // lpoptions instance that prints two).
        auto* printers = dlg.findChild<QComboBox*>(QStringLiteral("printers"));
        // Both boxes are found by name inside Qt's dialog; if one is missing, the copies simply do
        // not follow the queue.
        auto* copies = dlg.findChild<QSpinBox*>(QStringLiteral("copies"));
        if (printers && copies)
            QObject::connect(printers, &QComboBox::currentTextChanged, copies, [copies](const QString& queue) {
                if (Spooler::hasQueue(queue))
                    copies->setValue(Spooler::defaultCopies(queue));
            });
        NoSheetMargins noMargins;
        // The page set-up window opens from within exec, so the filter must be on the application
        // before that call. It is taken off again straight after, while the object still exists.
        qApp->installEventFilter(&noMargins);
        const bool printed = dlg.exec() == QDialog::Accepted;
        qApp->removeEventFilter(&noMargins);
        // The answer is read while dlg and p still exist, since the page choice is partly taken
        // from the dialog's own widgets. A cancelled dialog gives a default answer in which ok was
        // not set here.
        return printed ? printDialogAnswer(dlg, p, r) : UiAnswer{};
    });
    RealUi::registerHandler(QStringLiteral("pageSetup"), [](const UiRequest& r) {
        QPrinter p;
        const QString name = r.args.value(QStringLiteral("printer")).toString();
        if (!name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name))
            p.setPrinterName(name);
        setUpPaper(p, r);
        const AskedBy asker;
        // Accepting changes p itself, so the answer is read back from p, and holds only the
        // paper's size, name and orientation.
        QPageSetupDialog dlg(&p, asker.window());
        if (dlg.exec() != QDialog::Accepted)
            return UiAnswer{};
        UiAnswer a;
        a.ok = true;
        answerPaper(a, p);
        return a;
    });
}

// ------------------------------------------------------------------ page preview

PagePreview::PagePreview(ReportPrinter* printer, QWidget* parent)
    : QWidget(parent), m_printer(printer)
{
    // Tells Qt not to clear the background first. That holds only because paintEvent fills its
    // whole rectangle before anything else; without that fill, old pixels would stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Gives pixels per twip. Mode 0 fits the whole page and mode 1 its width, each leaving 20 pixels
// for the margins; other modes use the zoom. At 96 dpi and zoom 100 this is 96 / 1440, so a page
// 12240 twips wide takes 816 pixels.
double PagePreview::scale() const
{
    const double twipsToPx = logicalDpiX() / 1440.0;
    if (m_printer->DisplayMode() == 0 && m_viewport.isValid() && m_printer->PageCount() > 0) {
        const QSizeF page = m_printer->page(m_printer->PreviewPage()).size;
        // The smaller ratio wins so that both sides fit. For a page of 12000 x 16000 twips in a
        // viewport of 820 x 820, the ratios are 0.0667 and 0.05, and 0.05 is used.
        const double fit = qMin((m_viewport.width() - 20) / page.width(), (m_viewport.height() - 20) / page.height());
        // A viewport of 20 pixels or less would give a scale of zero or below; the floor keeps it
        // positive.
        return qMax(0.01, fit);
    }
    if (m_printer->DisplayMode() == 1 && m_viewport.isValid() && m_printer->PageCount() > 0) {
        const QSizeF page = m_printer->page(m_printer->PreviewPage()).size;
        return qMax(0.01, (m_viewport.width() - 20) / page.width());
    }
    // Modes 0 and 1 also end here while the viewport's size is unknown or there are no pages.
    return twipsToPx * m_printer->Zoom() / 100.0;
}

QSize PagePreview::sizeHint() const
{
    // Without pages the printer's page setting stands in for a page. The 20 pixels added below are
    // the 10 pixel border that paintEvent leaves on each side.
    QSizeF page(m_printer->PageWidth(), m_printer->PageHeight());
    if (m_printer->PageCount() > 0)
        page = m_printer->page(m_printer->PreviewPage()).size;
    return (page * scale()).toSize() + QSize(20, 20);
}

// The size depends on the page shown and on the scale, so it is set anew each time. A resize to
// the same size paints nothing, hence the update as well.
void PagePreview::refresh()
{
    resize(sizeHint());
    update();
}

void PagePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    // An empty report shows as plain grey; asking for a page beyond this point needs at least one.
    if (m_printer->PageCount() == 0)
        return;
    const double s = scale();
    const QSizeF page = m_printer->page(m_printer->PreviewPage()).size * s;
    // Moves the origin to the sheet's corner, so the white sheet and the report's contents share
    // the same border offset.
    p.translate(10, 10);
    p.fillRect(QRectF(QPointF(0, 0), page), Qt::white);
    p.setRenderHint(QPainter::TextAntialiasing);
    m_printer->renderPage(&p, m_printer->PreviewPage(), s);
}

// ------------------------------------------------------------------ the form

PreviewForm::PreviewForm(const QString& formName, int features, QWidget* parent)
    : QDialog(parent), m_formName(formName)
{
    GiveEscapeRole(this);
    RegisterPrintDialogs();
    static const bool fontsMapped = (InstallFontSubstitutions(), true);
    Q_UNUSED(fontsMapped);
    // Needed before buildUi, which hands it to the page widget. The signal is connected only after
    // buildUi, because syncPaging uses that widget.
    vsp = new ReportPrinter(this);
    buildUi(features);
    connect(vsp, &ReportPrinter::previewChanged, this, &PreviewForm::syncPaging);
    setWindowTitle(QStringLiteral("報表預覽畫面"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setTabOrder(cmdExit, vsFrame);
    setWindowState(Qt::WindowMaximized);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));   // &H00800000
    setPalette(pal);
    setAutoFillBackground(true);
}

PreviewForm::~PreviewForm() = default;

void PreviewForm::buildUi(int features)
{
    // Builds the button strip on top and the page area below it, which takes all the remaining
    // height. The features bits decide whether the save buttons and the mirror grid exist, so
    // later code tests those pointers before use.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    vsFrame = new QFrame(this);
    vsFrame->setObjectName(QStringLiteral("vsFrame"));
    vsFrame->setFixedHeight(40);   // 600 twips
    vsFrame->setAutoFillBackground(true);
    vsFrame->setPalette(QApplication::palette());
    vsFrame->installEventFilter(this);
    auto* bar = new QHBoxLayout(vsFrame);
    bar->setContentsMargins(4, 4, 4, 4);
    // Adds a button at the end of the strip, so the order of the calls below is the order on
    // screen.
    auto button = [&](const char* name, const QString& caption, const QString& tip = QString()) {
        auto* b = new QPushButton(caption, vsFrame);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        b->setAutoDefault(false);
        if (!tip.isEmpty())
            b->setToolTip(tip);
        bar->addWidget(b);
        return b;
    };
    cmdSetupPrinter = button("cmdSetupPrinter", QStringLiteral("指定印表機"));
    cmdFirst = button("cmdFirst", QStringLiteral("|◀"), QStringLiteral("第一頁"));
    cmdPrevious = button("cmdPrevious", QStringLiteral("◀"), QStringLiteral("上一頁"));
    cmdNext = button("cmdNext", QStringLiteral("▶"), QStringLiteral("下一頁"));
    cmdLast = button("cmdLast", QStringLiteral("▶|"), QStringLiteral("最後一頁"));
    if (features & ExcelSave) {
        cmdSaveXLS = button("cmdSaveXLS", QStringLiteral("存檔XLS"));
        // Stays hidden until resetMirror is given a column count.
        cmdSaveXLS->hide();
    }
    if (features & Mirror) {
        // The caption names the CSV format only when an XLS button stands beside it.
        cmdSaveDoc = button("cmdSaveDoc", (features & ExcelSave) ? QStringLiteral("存檔CSV") : QStringLiteral("存檔"));
        cmdSaveDoc->hide();
    }
    cmdPrintPage = button("cmdPrintPage", QStringLiteral("列印本頁"));
    cmdPrint = button("cmdPrint", QStringLiteral("&P 列印"));
    cmdExit = button("cmdExit", QStringLiteral("離開"));
    bar->addStretch();
    outer->addWidget(vsFrame);
    // The strip's click (the zoom) by the keys too, after the buttons (the
    // order is set once the window's flags are: setting them remakes it).
    GiveClickKeys(vsFrame, false);

    auto* elaMin = new QWidget(this);
    elaMin->setObjectName(QStringLiteral("elaMin"));
    auto* body = new QVBoxLayout(elaMin);
    body->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(elaMin);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Made without a parent, because setWidget on the scroll area takes ownership of it.
    m_preview = new PagePreview(vsp);
    m_scroll->setWidget(m_preview);
    // The viewport's size, not the form's, is what the fitted scales work from; its resize events
    // reach the page widget through eventFilter.
    m_scroll->viewport()->installEventFilter(this);
    body->addWidget(m_scroll);
    if (features & Mirror) {
        fgList = new FlexGrid(elaMin);
        fgList->setObjectName(QStringLiteral("fgList"));
        fgList->hide();
        body->addWidget(fgList);
    }
    outer->addWidget(elaMin, 1);

    connect(cmdFirst, &QPushButton::clicked, this, &PreviewForm::cmdFirst_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &PreviewForm::cmdPrevious_Click);
    connect(cmdNext, &QPushButton::clicked, this, &PreviewForm::cmdNext_Click);
    connect(cmdLast, &QPushButton::clicked, this, &PreviewForm::cmdLast_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &PreviewForm::cmdPrint_Click);
    connect(cmdPrintPage, &QPushButton::clicked, this, &PreviewForm::cmdPrintPage_Click);
    connect(cmdSetupPrinter, &QPushButton::clicked, this, &PreviewForm::cmdSetupPrinter_Click);
    connect(cmdExit, &QPushButton::clicked, this, &PreviewForm::cmdExit_Click);
    if (cmdSaveDoc)
        connect(cmdSaveDoc, &QPushButton::clicked, this, &PreviewForm::cmdSaveDoc_Click);
}

// Watches two objects: mouse presses on the button strip, which are consumed, and size changes of
// the scroll viewport, which are passed on. Presses on the buttons go to the buttons themselves
// and do not switch the display.
bool PreviewForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == vsFrame && e->type() == QEvent::MouseButtonPress) {
        // A click on the strip between the buttons switches between the set
        // zoom and the whole page.
        vsp->setDisplayMode(vsp->DisplayMode() == 3 ? 0 : 3);
        return true;
    }
    // The strip's filter is installed before the scroll area is made, so events can arrive here
    // while m_scroll is not yet set.
    if (m_scroll && o == m_scroll->viewport() && e->type() == QEvent::Resize)
        m_preview->setViewport(m_scroll->viewport()->size());
    return QDialog::eventFilter(o, e);
}

void PreviewForm::syncPaging()
{
    m_preview->refresh();
}

// Measures the page widget for the current page before the dialog opens, then blocks until it is
// closed.
int PreviewForm::ShowModal()
{
    m_preview->refresh();
    return exec();
}

// ------------------------------------------------------------------ toolbar

void PreviewForm::cmdFirst_Click() { vsp->setPreviewPage(1); }

void PreviewForm::cmdPrevious_Click()
{
    // Page numbers start at 1; on the first page the click does nothing.
    if (vsp->PreviewPage() > 1)
        vsp->setPreviewPage(vsp->PreviewPage() - 1);
}

void PreviewForm::cmdNext_Click()
{
    // On the last page, or with no pages at all, the click does nothing.
    if (vsp->PreviewPage() < vsp->PageCount())
        vsp->setPreviewPage(vsp->PreviewPage() + 1);
}

void PreviewForm::cmdLast_Click() { vsp->setPreviewPage(vsp->PageCount()); }

// Raises the error for a failed print; the caller must then show it with ErrMsg or ErrMsgBox. The
// text uses the first of these that is not empty: the printer's own reason, the file passed in,
// the output file set on the printer, and last the device name.
static void raisePrintFailure(ReportPrinter* vsp, const QString& file = QString())
{
    QString why = vsp->PrintError();
    if (why.isEmpty())
        why = !file.isEmpty() ? file : vsp->OutputFileName().isEmpty() ? vsp->Device() : vsp->OutputFileName();
    // Without a printer the printer choice still offers a PDF file.
    if (vsp->PrinterMissing())
        why += QStringLiteral("。請按「指定印表機」，選擇印表機或「列印到檔案（PDF）」存成PDF檔");
    Err().raise(482, QStringLiteral("列印失敗: ") + why);
}

// Without a warning from the printer the job goes ahead unasked; with one, the clerk's reply
// decides.
bool PreviewForm::sheetsConfirmed(const PrintJobSetup& job)
{
    const QString warning = vsp->SheetWarning(job);
    return warning.isEmpty() || SureMsg(warning, QStringLiteral("訊息視窗"));
}

void PreviewForm::cmdPrint_Click()
{
    PrintJobSetup job;
    job.outputFile = vsp->OutputFileName();
    // With no pages the sheet question is skipped, and a failure further down is not reported
    // either.
    if (vsp->PageCount() > 0 && !sheetsConfirmed(job))
        return;
    cmdPrint->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = vsp->Print(job);
    // Cursor and button are restored before a failure is reported, so the message box does not
    // come up under the wait cursor.
    QApplication::restoreOverrideCursor();
    cmdPrint->setEnabled(true);
    if (!ok && vsp->PageCount() > 0) {
        raisePrintFailure(vsp);
        ErrMsgBox(QStringLiteral("cmdPrint_Click"));
    }
}

void PreviewForm::cmdPrintPage_Click()
{
    if (vsp->PageCount() == 0)
        return;
    PrintJobSetup job;
    job.outputFile = vsp->OutputFileName();
    // The job is limited to the page on screen; cmdPrint_Click leaves this list untouched.
    job.pages = QList<int>{vsp->PreviewPage()};
    if (!sheetsConfirmed(job))
        return;
    if (!vsp->Print(job)) {
        raisePrintFailure(vsp);
        ErrMsg(QStringLiteral("cmdPrintPage_Click"));
    }
}

void PreviewForm::cmdSetupPrinter_Click()
{
    if (vsp->PageCount() < 1)
        return;
    PrintJobSetup job;
    // The dialog fills in the job, so it must run before the sheet warning, which is worked out
    // from that job. Cancelling either one prints nothing.
    if (!vsp->PrintDialog(2, &job) || !sheetsConfirmed(job))
        return;
    if (!vsp->Print(job)) {
        // The file chosen in the dialog is in the job, so it is passed along to be named in the
        // message.
        raisePrintFailure(vsp, job.outputFile);
        ErrMsg(QStringLiteral("cmdSetupPrinter_Click"));
    }
}

void PreviewForm::cmdSetupPage_Click() { vsp->PrintDialog(1); }

// Ends the exec started by ShowModal with the Rejected result.
void PreviewForm::cmdExit_Click() { reject(); }

// ------------------------------------------------------------------ mirror grid

GridModel* PreviewForm::mirror() const { return fgList ? fgList->grid() : nullptr; }

// Empties the mirror grid for a new report. A count of 5 gives five columns and shows the save
// buttons; 0 or less gives 100 columns and hides them, though AddFGLine still adds rows. Does
// nothing on a form without the mirror.
void PreviewForm::resetMirror(int pvFGCols)
{
    GridModel* g = mirror();
    if (!g)
        return;
    g->setClipSeparators(QString(vsp->colSep()), QString(vsp->rowSep()));
    g->setFixedRows(0);
    g->setFixedCols(0);
    g->setRows(0);
    const bool counted = pvFGCols > 0;
    g->setCols(counted ? pvFGCols : 100);
    if (cmdSaveDoc)
        cmdSaveDoc->setVisible(counted);
    if (cmdSaveXLS)
        cmdSaveXLS->setVisible(counted);
}

// Cuts the line at the engine's current separators and leaves the adding to the overload for
// cells.
QString PreviewForm::AddFGLine(const QString& pvLine)
{
    return AddFGLine(TableString::splitLine(pvLine, vsp->colSep(), vsp->rowSep()));
}

QString PreviewForm::AddFGLine(const QStringList& cells)
{
    GridModel* g = mirror();
    // Reports can call this on any form: without a mirror grid the line is dropped. The returned
    // text is empty in both cases.
    if (!g)
        return QString();
    // The grid's separators follow the engine's, so a report that switched to
    // "|;" after its reset is mirrored at "|".
    g->setClipSeparators(QString(vsp->colSep()), QString(vsp->rowSep()));
    g->addRow(cells);
    return QString();
}

// Suggests a file name from the report's header, or from a fixed text and the application's name
// when there is none. Characters not allowed in Windows file names, and control characters, become
// underscores: A/B:1 gives A_B_1.
QString PreviewForm::proposedName() const
{
    QString name = fvHeader.isEmpty() ? QStringLiteral("報表輸出") + gAppName : fvHeader;
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    for (QChar& ch : name)
        if (bad.contains(ch) || ch.unicode() < 0x20)
            ch = QLatin1Char('_');
    return name;
}

// Copies the text of every row, in grid order, into the form Csv::write takes.
static QList<QStringList> gridRows(const GridModel* g)
{
    QList<QStringList> rows;
    rows.reserve(g->rows());
    for (int r = 0; r < g->rows(); ++r)
        rows.append(g->rowTexts(r));
    return rows;
}

// Writes the mirror grid into an existing folder without asking. Nothing is written when there is
// no grid, no such folder, or neither a file name nor a header. The result is empty on each path,
// so it tells the caller nothing; a failed write is shown by ErrMsg.
QString PreviewForm::SaveCSV(const QString& pvPath, const QString& pvFileName)
{
    GridModel* g = mirror();
    if (!g || !DirExists(pvPath))
        return QString();
    QString name = pvFileName.isEmpty() ? fvHeader : pvFileName;
    if (name.isEmpty())
        return QString();
    // Both kinds of slash are replaced so that the name cannot lead into another folder: 3/5 is
    // saved as 3_5.CSV. The extension is added without a check, so the name should come without
    // one.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    QString why;
    if (!Csv::write(QDir(pvPath).filePath(name + QStringLiteral(".CSV")), gridRows(g), &why)) {
        Err().raise(75, why);
        ErrMsg(m_formName + QStringLiteral("_SaveCSV"));
    }
    return QString();
}

void PreviewForm::cmdSaveDoc_Click()
{
    saveDocAs();
}

// Asks for a path and writes the mirror grid there. Returns false when the form has no grid or no
// path was chosen.
bool PreviewForm::saveDocAs()
{
    GridModel* g = mirror();
    if (!g)
        return false;
    const QString path = AskSaveFileName(QString(), proposedName(),
                                         QStringLiteral("csv檔案(*.csv);;所有檔案(*)"));
    // A name without a folder is the proposed name handed back: nothing chosen.
    if (path.isEmpty() || !(path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))))
        return false;
    QString why;
    if (!Csv::write(path, gridRows(g), &why)) {
        Err().raise(75, why);
        ErrMsg(m_formName + QStringLiteral("_cmdSaveDoc_Click"));
    }
    return true;
}

// ------------------------------------------------------------------ printers and texts

bool PreviewForm::IsPrinterInstalled(const QString& pvPrinter)
{
    const QStringList names = ReportPrinter::printerNames();
    // The name must match exactly, letter case included.
    for (const QString& n : names)
        if (n == pvPrinter)
            return true;
    return false;
}

void PreviewForm::PrintTXT(QObject* pTxtCtrl, const QString& pvPaperType)
{
    if (!pTxtCtrl)
        return;
    // Multi-line Qt editors offer plainText, while line edits and labels offer text. Only a
    // missing property leads to the second try, so an empty editor prints as empty; an object with
    // neither also gives an empty text.
    QVariant v = pTxtCtrl->property("plainText");
    if (!v.isValid())
        v = pTxtCtrl->property("text");
    PrintTXT(v.toString(), pvPaperType);
}

void PreviewForm::PrintTXT(const QString& text, const QString& pvPaperType)
{
    // Only the exact word Landscape turns the page; any other value, an empty one included, prints
    // upright.
    vsp->setOrientation(pvPaperType == QLatin1String("Landscape") ? 1 : 0);
    vsp->setFontName(QStringLiteral("標楷體"));
    vsp->setFontSize(10);
    vsp->StartDoc();
    vsp->Text(text);
    vsp->EndDoc();
    // Unlike ShowModal, this returns at once, so the form must outlive the call.
    show();
}

void PreviewForm::PrintFile(const QString& pvFileName, const QString& pvPaperType)
{
    vsp->setOrientation(pvPaperType == QLatin1String("Landscape") ? 1 : 0);
    vsp->setFontName(QStringLiteral("標楷體"));
    vsp->setFontSize(10);
    // A file that cannot be printed is reported, and the preview then stays closed.
    if (!vsp->PrintFile(pvFileName)) {
        Err().raise(53, QStringLiteral("檔案無法開啟: ") + pvFileName);
        ErrMsg(QStringLiteral("PrintFile"));
        return;
    }
    show();
}

// Opens the form by way of Ui instead of calling ShowModal directly. The handlers are registered
// once, at the first call, and only for the three names listed. The request carries a plain
// pointer, so the caller keeps the form and must hold it until run returns.
void ShowPreview(PreviewForm& form)
{
    static const bool registered = [] {
        for (const char* name : {"frmPrint", "frmVSPBlank", "frmVSPTOV"})
            RealUi::registerHandler(QString::fromLatin1(name), [](const UiRequest& r) {
                // Gives null when the argument is missing or is not a PreviewForm; nothing is
                // shown then and the answer's first value is false.
                auto* f = qobject_cast<PreviewForm*>(r.args.value(QStringLiteral("form")).value<QObject*>());
                if (f) {
                    // Declared before ShowModal so that it stays in place for as long as the form
                    // is open.
                    const ShownOverAsker over(f);
                    f->ShowModal();
                }
                return UiAnswer{f != nullptr, {}};
            });
        return true;
    }();
    Q_UNUSED(registered);
    Ui::instance().run({form.formName(), {{QStringLiteral("form"), QVariant::fromValue<QObject*>(&form)}}});
}
