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
#include "printing/TableString.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// ------------------------------------------------------------------ dialogs

void RegisterPrintDialogs()
{
    if (RealUi::hasHandler(QStringLiteral("printDialog")))
        return;
    auto setUp = [](QPrinter& p, const UiRequest& r) {
        const QString name = r.args.value(QStringLiteral("printer")).toString();
        if (!name.isEmpty())
            p.setPrinterName(name);
        p.setPageSize(QPageSize(QPageSize::PageSizeId(r.args.value(QStringLiteral("paper"), int(QPageSize::A4)).toInt())));
        p.setPageOrientation(r.args.value(QStringLiteral("orientation")).toInt() == 1 ? QPageLayout::Landscape
                                                                                        : QPageLayout::Portrait);
    };
    auto answerOf = [](const QPrinter& p) {
        UiAnswer a;
        a.ok = true;
        a.values.insert(QStringLiteral("printer"), p.printerName());
        a.values.insert(QStringLiteral("orientation"), p.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0);
        a.values.insert(QStringLiteral("paper"), int(p.pageLayout().pageSize().id()));
        if (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty())
            a.values.insert(QStringLiteral("outputFile"), p.outputFileName());
        return a;
    };
    RealUi::registerHandler(QStringLiteral("printDialog"), [setUp, answerOf](const UiRequest& r) {
        QPrinter p;
        setUp(p, r);
        const AskedBy asker;
        QPrintDialog dlg(&p, asker.window());
        return dlg.exec() == QDialog::Accepted ? answerOf(p) : UiAnswer{};
    });
    RealUi::registerHandler(QStringLiteral("pageSetup"), [setUp, answerOf](const UiRequest& r) {
        QPrinter p;
        setUp(p, r);
        const AskedBy asker;
        QPageSetupDialog dlg(&p, asker.window());
        return dlg.exec() == QDialog::Accepted ? answerOf(p) : UiAnswer{};
    });
}

// ------------------------------------------------------------------ page preview

PagePreview::PagePreview(ReportPrinter* printer, QWidget* parent)
    : QWidget(parent), m_printer(printer)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double PagePreview::scale() const
{
    const double twipsToPx = logicalDpiX() / 1440.0;
    if (m_printer->DisplayMode() == 0 && m_viewport.isValid() && m_printer->PageCount() > 0) {
        const QSizeF page = m_printer->page(m_printer->PreviewPage()).size;
        const double fit = qMin((m_viewport.width() - 20) / page.width(), (m_viewport.height() - 20) / page.height());
        return qMax(0.01, fit);
    }
    if (m_printer->DisplayMode() == 1 && m_viewport.isValid() && m_printer->PageCount() > 0) {
        const QSizeF page = m_printer->page(m_printer->PreviewPage()).size;
        return qMax(0.01, (m_viewport.width() - 20) / page.width());
    }
    return twipsToPx * m_printer->Zoom() / 100.0;
}

QSize PagePreview::sizeHint() const
{
    QSizeF page(m_printer->PageWidth(), m_printer->PageHeight());
    if (m_printer->PageCount() > 0)
        page = m_printer->page(m_printer->PreviewPage()).size;
    return (page * scale()).toSize() + QSize(20, 20);
}

void PagePreview::refresh()
{
    resize(sizeHint());
    update();
}

void PagePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    if (m_printer->PageCount() == 0)
        return;
    const double s = scale();
    const QSizeF page = m_printer->page(m_printer->PreviewPage()).size * s;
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
    auto button = [&](const char* name, const QString& caption, const QString& tip = QString()) {
        auto* b = new QPushButton(caption, vsFrame);
        b->setObjectName(QString::fromLatin1(name));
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
        cmdSaveXLS->hide();
    }
    if (features & Mirror) {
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
    m_preview = new PagePreview(vsp);
    m_scroll->setWidget(m_preview);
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

bool PreviewForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == vsFrame && e->type() == QEvent::MouseButtonPress) {
        // A click on the strip between the buttons switches between the set
        // zoom and the whole page.
        vsp->setDisplayMode(vsp->DisplayMode() == 3 ? 0 : 3);
        return true;
    }
    if (m_scroll && o == m_scroll->viewport() && e->type() == QEvent::Resize)
        m_preview->setViewport(m_scroll->viewport()->size());
    return QDialog::eventFilter(o, e);
}

void PreviewForm::syncPaging()
{
    m_preview->refresh();
}

int PreviewForm::ShowModal()
{
    m_preview->refresh();
    return exec();
}

// ------------------------------------------------------------------ toolbar

void PreviewForm::cmdFirst_Click() { vsp->setPreviewPage(1); }

void PreviewForm::cmdPrevious_Click()
{
    if (vsp->PreviewPage() > 1)
        vsp->setPreviewPage(vsp->PreviewPage() - 1);
}

void PreviewForm::cmdNext_Click()
{
    if (vsp->PreviewPage() < vsp->PageCount())
        vsp->setPreviewPage(vsp->PreviewPage() + 1);
}

void PreviewForm::cmdLast_Click() { vsp->setPreviewPage(vsp->PageCount()); }

static void raisePrintFailure(ReportPrinter* vsp)
{
    QString why = vsp->PrintError();
    if (why.isEmpty())
        why = vsp->OutputFileName().isEmpty() ? vsp->Device() : vsp->OutputFileName();
    // Without a printer the printer choice still offers a PDF file.
    if (vsp->PrinterMissing())
        why += QStringLiteral("。請按「指定印表機」，選擇印表機或「列印到檔案（PDF）」存成PDF檔");
    Err().raise(482, QStringLiteral("列印失敗: ") + why);
}

void PreviewForm::cmdPrint_Click()
{
    cmdPrint->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = vsp->PrintDoc();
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
    if (!vsp->PrintDoc(vsp->PreviewPage(), vsp->PreviewPage())) {
        raisePrintFailure(vsp);
        ErrMsg(QStringLiteral("cmdPrintPage_Click"));
    }
}

void PreviewForm::cmdSetupPrinter_Click()
{
    if (vsp->PageCount() < 1)
        return;
    if (vsp->PrintDialog(2) && !vsp->PrintDoc()) {
        raisePrintFailure(vsp);
        ErrMsg(QStringLiteral("cmdSetupPrinter_Click"));
    }
}

void PreviewForm::cmdSetupPage_Click() { vsp->PrintDialog(1); }

void PreviewForm::cmdExit_Click() { reject(); }

// ------------------------------------------------------------------ mirror grid

GridModel* PreviewForm::mirror() const { return fgList ? fgList->grid() : nullptr; }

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

QString PreviewForm::AddFGLine(const QString& pvLine)
{
    return AddFGLine(TableString::splitLine(pvLine, vsp->colSep(), vsp->rowSep()));
}

QString PreviewForm::AddFGLine(const QStringList& cells)
{
    GridModel* g = mirror();
    if (!g)
        return QString();
    // The grid's separators follow the engine's, so a report that switched to
    // "|;" after its reset is mirrored at "|".
    g->setClipSeparators(QString(vsp->colSep()), QString(vsp->rowSep()));
    g->addRow(cells);
    return QString();
}

QString PreviewForm::proposedName() const
{
    QString name = fvHeader.isEmpty() ? QStringLiteral("報表輸出") + gAppName : fvHeader;
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    for (QChar& ch : name)
        if (bad.contains(ch) || ch.unicode() < 0x20)
            ch = QLatin1Char('_');
    return name;
}

static QList<QStringList> gridRows(const GridModel* g)
{
    QList<QStringList> rows;
    rows.reserve(g->rows());
    for (int r = 0; r < g->rows(); ++r)
        rows.append(g->rowTexts(r));
    return rows;
}

QString PreviewForm::SaveCSV(const QString& pvPath, const QString& pvFileName)
{
    GridModel* g = mirror();
    if (!g || !DirExists(pvPath))
        return QString();
    QString name = pvFileName.isEmpty() ? fvHeader : pvFileName;
    if (name.isEmpty())
        return QString();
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
    for (const QString& n : names)
        if (n == pvPrinter)
            return true;
    return false;
}

void PreviewForm::PrintTXT(QObject* pTxtCtrl, const QString& pvPaperType)
{
    if (!pTxtCtrl)
        return;
    QVariant v = pTxtCtrl->property("plainText");
    if (!v.isValid())
        v = pTxtCtrl->property("text");
    PrintTXT(v.toString(), pvPaperType);
}

void PreviewForm::PrintTXT(const QString& text, const QString& pvPaperType)
{
    vsp->setOrientation(pvPaperType == QLatin1String("Landscape") ? 1 : 0);
    vsp->setFontName(QStringLiteral("標楷體"));
    vsp->setFontSize(10);
    vsp->StartDoc();
    vsp->Text(text);
    vsp->EndDoc();
    show();
}

void PreviewForm::PrintFile(const QString& pvFileName, const QString& pvPaperType)
{
    vsp->setOrientation(pvPaperType == QLatin1String("Landscape") ? 1 : 0);
    vsp->setFontName(QStringLiteral("標楷體"));
    vsp->setFontSize(10);
    if (!vsp->PrintFile(pvFileName)) {
        Err().raise(53, QStringLiteral("檔案無法開啟: ") + pvFileName);
        ErrMsg(QStringLiteral("PrintFile"));
        return;
    }
    show();
}

void ShowPreview(PreviewForm& form)
{
    static const bool registered = [] {
        for (const char* name : {"frmPrint", "frmVSPBlank", "frmVSPTOV"})
            RealUi::registerHandler(QString::fromLatin1(name), [](const UiRequest& r) {
                auto* f = qobject_cast<PreviewForm*>(r.args.value(QStringLiteral("form")).value<QObject*>());
                if (f) {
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
