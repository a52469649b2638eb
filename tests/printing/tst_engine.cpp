// The print engine's pages, the page stamps of the preview forms, the page
// headings of the titled preview and the PDF output.
#include "ScriptedUi.h"
#include "app/Globals.h"
#include "dialogs/FlexGrid.h"
#include "core/GridModel.h"
#include "printing/Fonts.h"
#include "printing/ReportPrinter.h"
#include "printing/TableString.h"
#include "printing/frmPrint.h"
#include "printing/frmVSPBlank.h"
#include "printing/frmVSPTOV.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Lays out documents in memory with ReportPrinter and checks the resulting PrintItems page by
// page: their texts, fonts and rectangles, all in twips. The preview forms are driven through
// their vsp printer, so their stamps and headings land among the same items. The PDF tests write
// into a temporary directory and read the file back with the pdftotext and pdfinfo programs,
// skipping themselves when the tool is absent. init sets the two globals that the stamps depend on
// before each test, so no test relies on another having run.
class TstEngine : public QObject {
    Q_OBJECT
private slots:
    void init();
    void paragraphsBreakPages();
    void textStaysOnTheLine();
    // Qt Test pairs a slot with the one of the same name plus _data: the data slot fills a table
    // and the test then runs once for each row, reading it with QFETCH. Renaming one of the two
    // breaks the pair.
    void alignmentCodes_data();
    void alignmentCodes();
    void overlayDrawsOnFinishedPage();
    void newPageHookRunsForEveryPage();
    void twoColumnsFillLeftThenRight();
    void stampsOnEveryPage();
    void stampsFooterPositions();
    void noStampsWithoutPages();
    void blankFooterOnlyWhenSwitchedOn();
    void titledHeadingEveryPage_data();
    void titledHeadingEveryPage();
    void pdfHoldsChineseTexts();
    void pdfPlacesTextsAsLaidOut();
    void printRangeToPdf();
    void pageRangeGivesThePagesItNames_data();
    void pageRangeGivesThePagesItNames();
    void landscapePagesPrintLandscape();
    void printFileOneParagraphPerLine();
    void windowsFontsMapToInstalledOnes_data();
    void windowsFontsMapToInstalledOnes();
    void gridPrintsEveryRow();
    void unwrappedLineIsCutAtTheColumn();
    void figuresStayOnOneLine_data();
    void figuresStayOnOneLine();
    void gridDatesStayOnOneLine();
    void wideGridPrintsEveryColumn();
    void tallRowOnPdfInsideTheMargins();
    void code39BarsOrNothing();

private:
    static QString pdfText(const QString& pdf);
    // The words pdftotext finds on each page, with their boxes in points.
    struct PdfWord {
        QString text;
        // Distances from the page's top left corner, like the layout's own, so that dividing twips
        // by 20 makes the two comparable. The right edge is not kept.
        double left, top, bottom;
    };
    // The outer list has one entry per page, in page order, even for a page without words, so its
    // size is the file's page count.
    static QList<QList<PdfWord>> pdfWords(const QString& pdf);
};

// Qt Test calls this slot by its name before every test function and every data row.
void TstEngine::init()
{
    // The stamp tests look for exactly this company name. The empty logo file below makes the
    // stamps fall back to the built-in icon, which stampsOnEveryPage counts.
    gCustName = QStringLiteral("澄岳測試公司");
    gLogoFile.clear();
}

// Prints far more lines than a page holds and lets the printer break the pages by itself; no
// NewPage is called here.
void TstEngine::paragraphsBreakPages()
{
    ReportPrinter p;
    p.setMarginTop(1000);
    p.setMarginBottom(1000);
    p.StartDoc();
    for (int i = 0; i < 300; ++i)
        p.Paragraph(QStringLiteral("第%1行").arg(i));
    p.EndDoc();
    QVERIFY(p.PageCount() > 2);
    QCOMPARE(p.pageTexts(1).first(), QStringLiteral("第0行"));
    const PrintItem* first2 = &p.page(2).items.first();
    // An automatic break must restart at the top margin, not at the paper's edge or at the height
    // where the last page ended.
    QCOMPARE(first2->rect.top(), 1000.0);
    for (int n = 1; n <= p.PageCount(); ++n)
        for (const PrintItem& it : p.page(n).items)
            QVERIFY(it.rect.bottom() <= p.PageHeight() - 1000 + 1);
    // No line may be lost or printed twice at a break. The sum works because each short paragraph
    // gives one item and a bare ReportPrinter adds no texts of its own.
    int total = 0;
    for (int n = 1; n <= p.PageCount(); ++n)
        total += p.pageTexts(n).size();
    QCOMPARE(total, 300);
}

// Text leaves the pen behind its last character on the same line, while Paragraph ends the line
// and returns to the left margin. A form can so print a label and then a value at a chosen X on
// one line.
void TstEngine::textStaysOnTheLine()
{
    ReportPrinter p;
    p.StartDoc();
    p.setCurrentX(1000);
    p.setCurrentY(2000);
    p.Text(QStringLiteral("繳費單號:"));
    const double x = p.CurrentX();
    QVERIFY(x > 1000);
    QCOMPARE(p.CurrentY(), 2000.0);
    // Only X is moved, so the paragraph must still come out at Y 2000, the line that Text left
    // open.
    p.setCurrentX(5000);
    p.Paragraph(QStringLiteral("客戶名稱: 甲"));
    QVERIFY(p.CurrentY() > 2000);
    QCOMPARE(p.CurrentX(), p.MarginLeft());
    QCOMPARE(p.findText(1, QStringLiteral("客戶名稱: 甲"))->rect.left(), 5000.0);
    QCOMPARE(p.findText(1, QStringLiteral("客戶名稱: 甲"))->rect.top(), 2000.0);
}

// In every row the expected place equals the code modulo 3: 5 gives 2 (right), 6 gives 0 (left), 7
// gives 1 (centre). Codes 3 and 4 have no row.
void TstEngine::alignmentCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("where"); // 0 left, 1 centre, 2 right
    QTest::newRow("0 left top") << 0 << 0;
    QTest::newRow("1 centred top") << 1 << 1;
    QTest::newRow("2 right top") << 2 << 2;
    QTest::newRow("5") << 5 << 2;
    QTest::newRow("6 left") << 6 << 0;
    QTest::newRow("7 centred") << 7 << 1;
    QTest::newRow("8 right") << 8 << 2;
}

void TstEngine::alignmentCodes()
{
    QFETCH(int, code);
    QFETCH(int, where);
    ReportPrinter p;
    p.setMarginLeft(1000);
    // The margins differ on purpose. With 1000 and 2000 the middle of the text area lies 500 twips
    // left of the paper's middle, so centring on the paper would fail the check.
    p.setMarginRight(2000);
    p.setTextAlign(code);
    p.StartDoc();
    p.Paragraph(QStringLiteral("標題"));
    const QRectF r = p.findText(1, QStringLiteral("標題"))->rect;
    const double right = p.PageWidth() - 2000;
    if (where == 0)
        QCOMPARE(r.left(), 1000.0);
    else if (where == 2)
        QVERIFY(qAbs(r.right() - right) < 1);
    else
        QVERIFY(qAbs(r.center().x() - (1000 + right) / 2) < 1);
}

// An overlay reopens a finished page for drawing while a later page is the current one. This is
// what lets a text be added to page 1 after page 2 has begun.
void TstEngine::overlayDrawsOnFinishedPage()
{
    ReportPrinter p;
    p.StartDoc();
    p.Paragraph("a");
    p.NewPage();
    p.Paragraph("b");
    // Taken before the overlay moves the pen to Y 100. The last check needs EndOverlay to put the
    // pen back, or the next paragraph would be printed at the stamp's height.
    const double y = p.CurrentY();
    p.StartOverlay(1);
    p.setCurrentY(100);
    p.Text("stamp");
    p.EndOverlay();
    p.EndDoc();
    QCOMPARE(p.pageTexts(1), (QStringList{"a", "stamp"}));
    QCOMPARE(p.pageTexts(2), QStringList{"b"});
    QCOMPARE(p.CurrentY(), y);
}

void TstEngine::newPageHookRunsForEveryPage()
{
    ReportPrinter p;
    int calls = 0;
    // Connected before StartDoc, because the first page raises the signal too: the count must
    // equal PageCount, not one less. The handler prints while the page is being opened, so its
    // text has to come before the paragraph that caused the break.
    connect(&p, &ReportPrinter::newPage, this, [&] {
        ++calls;
        p.Paragraph(QStringLiteral("頁首"));
    });
    p.StartDoc();
    for (int i = 0; i < 200; ++i)
        p.Paragraph("x");
    p.EndDoc();
    QCOMPARE(calls, p.PageCount());
    for (int n = 1; n <= p.PageCount(); ++n)
        QCOMPARE(p.pageTexts(n).first(), QStringLiteral("頁首"));
}

// With two columns a full column continues at the top of the right one, and only a full right
// column starts a new page.
void TstEngine::twoColumnsFillLeftThenRight()
{
    ReportPrinter p;
    p.StartDoc();
    p.setColumns(2);
    for (int i = 0; i < 100; ++i)
        p.Paragraph(QString::number(i));
    p.EndDoc();
    const double mid = p.PageWidth() / 2;
    const PrintItem* first = p.findText(1, "0");
    QVERIFY(first->rect.left() < mid);
    bool rightColumn = false;
    // Items left of the middle are passed over; at least one must lie to the right, and none of
    // those may start above the top margin. Without the flag the loop would also pass when the
    // right column stayed empty.
    for (const PrintItem& it : p.page(1).items)
        if (it.rect.left() > mid) {
            rightColumn = true;
            QCOMPARE(it.rect.top() >= p.MarginTop(), true);
        }
    QVERIFY(rightColumn);
    QVERIFY(p.PageCount() <= 2);
}

// Prints one known text on each of three pages and closes the document. The callers set the form's
// header, margins and switches first, since the stamps are expected to be there once EndDoc has
// returned.
static void threePages(PreviewForm* f)
{
    f->vsp->StartDoc();
    f->vsp->Paragraph(QStringLiteral("第一頁"));
    f->vsp->NewPage();
    f->vsp->Paragraph(QStringLiteral("第二頁"));
    f->vsp->NewPage();
    f->vsp->Paragraph(QStringLiteral("第三頁"));
    f->vsp->EndDoc();
}

void TstEngine::stampsOnEveryPage()
{
    ScriptedUi ui;
    frmPrint f;
    f.ResetPage();
    f.fvHeader = QStringLiteral("客服記錄表");
    f.fvProgID = QStringLiteral("(A)fmQryServ");
    threePages(&f);
    QCOMPARE(f.vsp->PageCount(), 3);
    for (int n = 1; n <= 3; ++n) {
        const QStringList t = f.vsp->pageTexts(n);
        QCOMPARE(t.count(QStringLiteral("澄岳測試公司")), 2);        // top and footer
        QVERIFY(t.contains(QStringLiteral("客服記錄表")));
        QVERIFY(t.contains(QStringLiteral("程式編號:(A)fmQryServ")));
        // The label carries the total as well, for example 頁次:1/3 on the first page, and the total
        // is known only when the last page is finished. The stamps therefore have to go onto pages
        // that are already closed.
        QVERIFY(t.contains(QStringLiteral("頁次:%1/3").arg(n)));
        bool time = false;
        for (const QString& s : t)
            time |= s.startsWith(QStringLiteral("列印時間: "));
        QVERIFY(time);
        int pictures = 0;
        // Every page has one picture with its top left corner at 800, 500. Two pictures would mean
        // that a page was stamped twice.
        for (const PrintItem& it : f.vsp->page(n).items)
            if (it.kind == PrintItem::Picture) {
                ++pictures;
                QCOMPARE(it.rect.topLeft(), QPointF(800, 500));
            }
        QCOMPARE(pictures, 1); // the built-in icon when no logo is set
    }
    QVERIFY(f.vsp->findText(3, QStringLiteral("頁次:3/3")));
    // The report's own font comes back after the stamps.
    QCOMPARE(f.vsp->FontSize(), 10.0);
    QVERIFY(!f.vsp->FontBold());
}

void TstEngine::stampsFooterPositions()
{
    ScriptedUi ui;
    frmPrint f;
    f.ResetPage();
    f.vsp->setMarginLeft(1000);
    f.vsp->setMarginRight(1000);
    f.fvHeader = QStringLiteral("標題");
    threePages(&f);
    ReportPrinter* v = f.vsp;
    // The left and right margins are set by the test, the bottom one is not: 1000 is the distance
    // expected after ResetPage, and the footer line lies 150 twips below that edge, outside the
    // body.
    const double footY = v->PageHeight() - 1000 + 150;
    const double right = v->PageWidth() - 1000;
    // No program number was given to the form, so the stamp is the bare label with nothing after
    // the colon.
    const PrintItem* prog = v->findText(2, QStringLiteral("程式編號:"));
    const PrintItem* page = v->findText(2, QStringLiteral("頁次:2/3"));
    QVERIFY(prog && page);
    QCOMPARE(prog->rect.left(), 1000.0);
    QCOMPARE(prog->rect.top(), footY);
    QCOMPARE(page->rect.top(), footY);
    QVERIFY(qAbs(page->rect.right() - right) < 1);
    QVERIFY(prog->font.bold());
    // Pixel sizes are counted in twips here, 20 to a point, so 160 / 20 = 8 and further down 300 /
    // 20 = 15.
    QCOMPARE(prog->font.pixelSize(), 160); // 8 pt
    const PrintItem* header = v->findText(2, QStringLiteral("標題"));
    QCOMPARE(header->rect.top(), 700.0);
    QVERIFY(qAbs(header->rect.center().x() - (1000 + right) / 2) < 1);
    QCOMPARE(header->font.pixelSize(), 300); // 15 pt
    // The company at the top: y 400, centred, 12 pt regular.
    const PrintItem* company = nullptr;
    // The company name stands on the page twice, at the top and in the footer, so findText could
    // return either. The height of 400 picks the upper one.
    for (const PrintItem& it : v->page(2).items)
        if (it.text == QStringLiteral("澄岳測試公司") && it.rect.top() == 400)
            company = &it;
    QVERIFY(company);
    QVERIFY(!company->font.bold());
    QVERIFY(qAbs(company->rect.center().x() - (1000 + right) / 2) < 1);
    for (const PrintItem& it : v->page(2).items)
        if (it.text.startsWith(QStringLiteral("列印時間: "))) {
            QCOMPARE(it.rect.top(), v->MarginTop() - 300);
            QVERIFY(qAbs(it.rect.right() - right) < 1);
        }
}

// Closing a form's document that was never started must not create a page just to carry the
// stamps.
void TstEngine::noStampsWithoutPages()
{
    ScriptedUi ui;
    frmPrint f;
    QCOMPARE(f.vsp->PageCount(), 0);
    f.vsp->EndDoc();
    QCOMPARE(f.vsp->PageCount(), 0);
}

// Runs the same form twice, first with the footer off, when each page holds nothing but its own
// paragraph, then with it on.
void TstEngine::blankFooterOnlyWhenSwitchedOn()
{
    ScriptedUi ui;
    frmVSPBlank f;
    threePages(&f);
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(f.vsp->pageTexts(n).size(), 1);
    // Has to be set before the pages are printed again; the pages from the first run show that it
    // is off by default.
    f.FOOTER_PAGENO = true;
    f.ResetPage();
    threePages(&f);
    const double y = f.vsp->PageHeight() - f.vsp->MarginBottom() + 150;
    // The total of 3 also shows that a second StartDoc drops the earlier pages; had they been
    // kept, the document would count 6.
    const PrintItem* page = f.vsp->findText(2, QStringLiteral("頁次:2/3"));
    QVERIFY(page);
    QCOMPARE(page->rect.top(), y);
    QVERIFY(qAbs(page->rect.right() - (f.vsp->PageWidth() - f.vsp->MarginRight())) < 1);
    bool time = false;
    for (const PrintItem& it : f.vsp->page(2).items)
        if (it.text.startsWith(QStringLiteral("列印時間: "))) {
            time = true;
            QCOMPARE(it.rect.left(), f.vsp->MarginLeft());
            QCOMPARE(it.rect.top(), y);
        }
    QVERIFY(time);
    // This form's footer has the time and the page number but no program number, unlike that of
    // frmPrint.
    QVERIFY(!f.vsp->findText(2, QStringLiteral("程式編號:")));
}

void TstEngine::titledHeadingEveryPage_data()
{
    QTest::addColumn<QStringList>("heads");
    QTest::addColumn<double>("gap");
    QTest::newRow("no head lines") << QStringList{} << 100.0;
    // The middle entry is empty, so the first and third head lines are filled and the second is
    // not. Two lines must then be shown, and the gap below them is 200 twips instead of 100.
    QTest::newRow("two head lines") << QStringList{"客戶: 甲", "", "期間: 2024/01"} << 200.0;
}

// Checks on each page that the title comes first, that the filled head lines follow, and that the
// body starts at the right distance below the last of them.
void TstEngine::titledHeadingEveryPage()
{
    QFETCH(QStringList, heads);
    QFETCH(double, gap);
    ScriptedUi ui;
    frmVSPTOV f;
    QCOMPARE(f.fvDefMarginTop, 750.0);
    f.fvTitle = QStringLiteral("合約明細表");
    // Pointers to the form's own fields, so that row data can fill them by index. A row may have
    // at most five head lines, or the index runs past this array.
    QString* lines[] = {&f.fvHeadLine1, &f.fvHeadLine2, &f.fvHeadLine3, &f.fvHeadLine4, &f.fvHeadLine5};
    for (int i = 0; i < heads.size(); ++i)
        *lines[i] = heads.at(i);
    // Differs from the default checked above, so a title fixed at 750 would fail. It is set before
    // StartDoc because the first page's heading is already placed then.
    f.fvDefMarginTop = 900;
    f.vsp->StartDoc();
    for (int i = 0; i < 150; ++i)
        f.vsp->Paragraph(QStringLiteral("row%1").arg(i));
    f.vsp->EndDoc();
    QVERIFY(f.vsp->PageCount() >= 2);
    for (int n = 1; n <= f.vsp->PageCount(); ++n) {
        const QList<PrintItem>& items = f.vsp->page(n).items;
        QCOMPARE(items.first().text, QStringLiteral("合約明細表"));
        QCOMPARE(items.first().rect.top(), 900.0);
        QCOMPARE(items.first().font.pixelSize(), 320);
        // Starts at the title, which is the last heading line when there are no head lines, and
        // moves on to each filled head line found on the page.
        const PrintItem* last = &items.first();
        int shown = 0;
        for (const PrintItem& it : items)
            if (heads.contains(it.text) && !it.text.isEmpty()) {
                last = &it;
                ++shown;
            }
        // A null QString compares equal to an empty one, so count finds the blank entry: 3 - 1 = 2
        // for the second row and 0 - 0 = 0 for the first.
        QCOMPARE(shown, int(heads.size() - heads.count(QString())));
        // The first row on the page marks where the body begins; later rows say nothing about the
        // gap.
        const PrintItem* body = nullptr;
        for (const PrintItem& it : items)
            if (it.text.startsWith("row")) {
                body = &it;
                break;
            }
        QVERIFY(body);
        // The body starts gap twips under the last heading line.
        ReportPrinter probe;
        probe.setFontName(f.vsp->FontName());
        // The probe only supplies a line height, so it needs the heading's font but no document. A
        // title of 320 twips gives 320 / 20 = 16 points.
        probe.setFontSize(last->font.pixelSize() / 20.0);
        // Without head lines the body must start at 900, plus the height of one title line, plus
        // 100. One twip is allowed for rounding.
        QVERIFY2(qAbs(body->rect.top() - (last->rect.top() + probe.lineHeight() + gap)) < 1,
                 qPrintable(QString::number(body->rect.top())));
    }
}

// Runs pdftotext on the whole file and returns its output, the final dash sending the text to
// standard output. If the program does not finish within 30 seconds the result is empty, so a test
// must also look for a text that has to be there, not only for absent ones.
QString TstEngine::pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Asks pdftotext for its markup with word boxes and picks the words out with a regular expression.
// No result within 30 seconds gives an empty list, which the callers notice by the page count.
QList<QList<TstEngine::PdfWord>> TstEngine::pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<QList<PdfWord>> pages;
    // The piece before the first page tag is the document's head, so mid(1) drops it. Each
    // remaining piece is one page.
    for (const QString& page : html.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        QList<PdfWord> words;
        for (auto m = word.globalMatch(page); m.hasNext();) {
            const auto w = m.next();
            // The order follows the fields of PdfWord: text, left, top, bottom. Group 3, the right
            // edge, is matched but not used.
            words.append({w.captured(5), w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(4).toDouble()});
        }
        pages.append(words);
    }
    return pages;
}

// Covers the way to the file: Chinese text must come out of the PDF as readable characters, a
// failed write must be reported, and an existing file must be overwritten.
void TstEngine::pdfHoldsChineseTexts()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    ScriptedUi ui;
    QTemporaryDir dir;
    frmPrint f;
    f.ResetPage(7);
    f.fvHeader = QStringLiteral("客服記錄表");
    f.vsp->StartDoc();
    f.vsp->setTableSep(QStringLiteral("|;"));
    // Each column is an alignment sign and a width in twips. The separators set just before, |
    // between cells and ; after a row, split the format, the heading and the body alike, so
    // setTableSep has to come first.
    f.vsp->AddTable(QStringLiteral("<1200|<1300|<2500;"), QStringLiteral("客服單號|客戶名|分店名;"),
                    QStringLiteral("S0001|新光百貨|台北店;"), 65535, 0, false);
    f.vsp->setFontName(QStringLiteral("新細明體"));
    f.vsp->Paragraph(QStringLiteral("處理完成"));
    f.vsp->EndDoc();
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    {
        // The inner block closes this file before the PDF is written, so its contents are really
        // on disk and there is something to replace.
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier file");
    }
    QString error;
    // The directory does not exist, so the call has to return false and fill the error text, which
    // a caller can show to the user.
    QVERIFY(!f.vsp->writePdf(dir.filePath(QStringLiteral("no/such/r.pdf")), 0, 0, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(f.vsp->writePdf(pdf));
    // The earlier file is replaced whole, and nothing else is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("r.pdf")});
    const QString text = pdfText(pdf);
    // The page number and the company name are stamps, so this also proves that the stamps reach
    // the file and not just the preview.
    for (const char* s : {"客服記錄表", "客服單號", "新光百貨", "台北店", "處理完成", "頁次:1/1", "澄岳測試公司"})
        QVERIFY2(text.contains(QString::fromUtf8(s)), s);
}

// Each text of the written file sits where the page laid it out (the file's
// points are twentieths of the page's twips), Chinese and Latin alike.
void TstEngine::pdfPlacesTextsAsLaidOut()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    ScriptedUi ui;
    QTemporaryDir dir;
    // A bare printer, without a form's stamps, so the page holds nothing but the six cells and the
    // one paragraph.
    ReportPrinter v;
    v.StartDoc();
    v.setTableSep(QStringLiteral("|;"));
    v.AddTable(QStringLiteral("<1200|>1300|^2500;"), QStringLiteral("單號|客戶名|分店名;"),
               QStringLiteral("S0001|新光百貨|台北店;"), 65535, 0, false);
    v.setFontSize(20);
    v.Paragraph(QStringLiteral("Total"));
    v.EndDoc();
    const QString pdf = dir.filePath(QStringLiteral("b.pdf"));
    QVERIFY(v.writePdf(pdf));
    const QList<QList<PdfWord>> pages = pdfWords(pdf);
    QCOMPARE(pages.size(), 1);
    int checked = 0;
    for (const PdfWord& w : pages.first()) {
        // Words are matched by their whole text. One that is not an item of its own is skipped
        // here and shows up in the final count instead.
        const PrintItem* it = v.findText(1, w.text);
        if (!it)
            continue;
        const double height = it->rect.height() / 20;
        QVERIFY2(qAbs(w.left - it->rect.left() / 20) < 1.5, qPrintable(w.text));
        // The file's box of a word is the font's, not the laid-out line's:
        // its middle must still be the line's middle.
        QVERIFY2(qAbs((w.top + w.bottom) / 2 - (it->rect.top() / 20 + height / 2)) < height / 4,
                 qPrintable(w.text + QStringLiteral(" at ") + QString::number(w.top)));
        ++checked;
    }
    // Three headings, three cells and Total. Without this count the test would pass on a file in
    // which no word was recognised.
    QCOMPARE(checked, 7);
}

// Prints just the page shown in the preview. With an output file name set, the print button writes
// a PDF, which makes the result readable here.
void TstEngine::printRangeToPdf()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    ScriptedUi ui;
    QTemporaryDir dir;
    frmPrint f;
    f.ResetPage();
    threePages(&f);
    const QString pdf = dir.filePath(QStringLiteral("p.pdf"));
    {
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier file");
    }
    f.vsp->setOutputFileName(pdf);
    // The middle page is chosen so that a mistake by one in either direction brings in a
    // neighbour's text.
    f.vsp->setPreviewPage(2);
    f.cmdPrintPage_Click();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.pdf")});
    const QString text = pdfText(pdf);
    // This check gives the next two their meaning, as both would also hold for an empty text.
    QVERIFY(text.contains(QStringLiteral("第二頁")));
    QVERIFY(!text.contains(QStringLiteral("第一頁")));
    QVERIFY(!text.contains(QStringLiteral("第三頁")));
    QCOMPARE(ui.count(QStringLiteral("warning")), 0);
}

// Which pages a page range gives, whoever wrote it (the clerk in the print
// dialog, a caller's from and to): pages the document does not have are
// not printed, and a range that gives none prints nothing, never the whole
// document.
void TstEngine::pageRangeGivesThePagesItNames_data()
{
    using Pages = QList<int>;
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<Pages>("pages");
    QTest::newRow("one page") << "2" << 3 << Pages{2};
    QTest::newRow("a range") << "2-3" << 3 << Pages{2, 3};
    // The parts give 3, then 1 and 2, then 2 again. The result is sorted and holds page 2 once, so
    // a page named twice is not printed twice.
    QTest::newRow("pages and ranges, each once, in order") << "3,1-2,2" << 4 << Pages{1, 2, 3};
    QTest::newRow("blanks around the numbers") << " 1 - 2 , 4 " << 4 << Pages{1, 2, 4};
    // An end past the last page is cut back to it, so 2-5 on three pages gives 2 and 3.
    QTest::newRow("partly past the end") << "2-5" << 3 << Pages{2, 3};
    QTest::newRow("a list partly past the end") << "1,4" << 3 << Pages{1};
    QTest::newRow("past the end") << "4" << 3 << Pages{};
    QTest::newRow("a range past the end") << "4-5" << 3 << Pages{};
    QTest::newRow("page 2 of a one-page slip") << "2" << 1 << Pages{};
    QTest::newRow("page 3 of a run of two slips") << "3" << 2 << Pages{};
    QTest::newRow("page 0") << "0" << 3 << Pages{};
    // The lower end is not treated like the upper one: a range starting at 0 is invalid as a whole
    // and is not moved up to page 1.
    QTest::newRow("from page 0") << "0-2" << 3 << Pages{};
    QTest::newRow("written backwards") << "3-1" << 3 << Pages{};
    // One invalid part voids the whole list, including the valid page 1. Compare 1,4 above, where
    // a page that merely does not exist is left out and page 1 stays.
    QTest::newRow("one part written backwards") << "1,3-2" << 3 << Pages{};
    QTest::newRow("empty") << "" << 3 << Pages{};
    QTest::newRow("a comma too many") << "1," << 3 << Pages{};
    QTest::newRow("not a page number") << "a" << 3 << Pages{};
    QTest::newRow("a negative page") << "-1" << 3 << Pages{};
    QTest::newRow("an open range") << "2-" << 3 << Pages{};
    // The end does not fit into an int, so it is no page number and the range gives nothing.
    QTest::newRow("a number beyond any count") << "1-99999999999" << 3 << Pages{};
    // This end still fits into an int and is cut to the page count. The cut has to come before the
    // pages are listed, or two billion numbers would be walked through.
    QTest::newRow("a long range on a short document") << "1-2000000000" << 2 << Pages{1, 2};
}

void TstEngine::pageRangeGivesThePagesItNames()
{
    using Pages = QList<int>;
    QFETCH(QString, range);
    QFETCH(int, pageCount);
    QFETCH(Pages, pages);
    QCOMPARE(ReportPrinter::PagesInRange(range, pageCount), pages);
    // The same range by its first and last page, where it has them.
    const QStringList ends = range.split(QLatin1Char('-'));
    bool fromOk = false, toOk = false;
    const int from = ends.first().toInt(&fromOk), to = ends.last().toInt(&toOk);
    // The second overload is checked only where the text comes down to two numbers. A single page
    // such as 2 splits into one piece, so both ends are 2; -1 and 2- leave an empty piece that
    // does not convert and are passed over.
    if (!range.contains(QLatin1Char(',')) && ends.size() <= 2 && fromOk && toOk)
        QCOMPARE(ReportPrinter::PagesInRange(from, to, pageCount), pages);
}

// Every printed page keeps the paper it was laid out on, also after the
// first page of a landscape report.
void TstEngine::landscapePagesPrintLandscape()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo is not installed");
    ScriptedUi ui;
    QTemporaryDir dir;
    frmPrint f;
    f.ResetPage();
    // The value 1 gives landscape. It is set before threePages, so that all three pages are laid
    // out on the turned paper.
    f.vsp->setOrientation(1);
    threePages(&f);
    const QString pdf = dir.filePath(QStringLiteral("l.pdf"));
    f.vsp->setOutputFileName(pdf);
    f.cmdPrint_Click();
    QCOMPARE(ui.count(QStringLiteral("warning")), 0);
    QProcess p;
    // Asked for a page range, pdfinfo prints a size line for each page; without it only the first
    // page's size is given, and a later page turned back to portrait would go unnoticed.
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("3"), pdf});
    QVERIFY(p.waitForFinished(30000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression sizeLine(QStringLiteral("Page\\s+(\\d)\\s+size:\\s+([\\d.]+) x ([\\d.]+)"));
    int pagesSeen = 0;
    for (auto it = sizeLine.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        ++pagesSeen;
        // Width must exceed height on each page; 842 x 595 would pass and 595 x 842 would fail.
        QVERIFY2(m.captured(2).toDouble() > m.captured(3).toDouble(), qPrintable(m.captured(0)));
    }
    // Guards against output in which the pattern found no size lines, as the loop would then check
    // nothing.
    QCOMPARE(pagesSeen, 3);
}

void TstEngine::printFileOneParagraphPerLine()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Lines end with a carriage return and line feed, and neither may show up in the texts. The
    // bytes of the second line must come back as 第二行, so the file is read as UTF-8. The form feed
    // starts page two, and the final line end adds no empty paragraph.
    file.write("line one\r\n\xe7\xac\xac\xe4\xba\x8c\xe8\xa1\x8c\r\n\fpage two\r\n");
    file.close();
    ReportPrinter p;
    // PrintFile opens the document by itself; no StartDoc goes before it.
    QVERIFY(p.PrintFile(file.fileName()));
    QCOMPARE(p.PageCount(), 2);
    QCOMPARE(p.pageTexts(1), (QStringList{"line one", QStringLiteral("第二行")}));
    QCOMPARE(p.pageTexts(2), QStringList{"page two"});
    QVERIFY(!p.PrintFile(dir.filePath(QStringLiteral("missing.txt"))));
}

void TstEngine::windowsFontsMapToInstalledOnes_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("installed");
    QTest::newRow("新細明體") << QStringLiteral("新細明體") << "AR PL UMing TW";
    QTest::newRow("細明體") << QStringLiteral("細明體") << "AR PL UMing TW";
    // Written in lower case on purpose: the lookup must not depend on the case of the family name.
    QTest::newRow("PMingLiU") << "pmingliu" << "AR PL UMing TW";
    QTest::newRow("標楷體") << QStringLiteral("標楷體") << "AR PL UKai TW";
    QTest::newRow("DFKai-SB") << "DFKai-SB" << "AR PL UKai TW";
    QTest::newRow("Arial") << "Arial" << "DejaVu Sans";
}

// Checks the mapping itself and then the font that a printed item really gets. QFontInfo reports
// the family the system resolved, so the mapped fonts have to be installed where this runs.
void TstEngine::windowsFontsMapToInstalledOnes()
{
    QFETCH(QString, requested);
    QFETCH(QString, installed);
    QCOMPARE(MapFontFamily(requested), installed);
    ReportPrinter p;
    p.setFontName(requested);
    p.StartDoc();
    p.Paragraph(QStringLiteral("字"));
    QCOMPARE(QFontInfo(p.page(1).items.first().font).family(), installed);
}

// A control is printed from all of its rows, not from the part visible on the screen, and its
// heading row is repeated on each page.
void TstEngine::gridPrintsEveryRow()
{
    FlexGrid grid;
    GridModel* g = grid.grid();
    g->setFormatString(QStringLiteral("<代碼|<說明|>值"));
    for (int i = 0; i < 300; ++i)
        g->addRow({QStringLiteral("C%1").arg(i), QStringLiteral("說明%1").arg(i), QString::number(i)});
    // Column 1 is the middle one. Its width of 3000 twips is what the distance check at the end
    // relies on.
    grid.setColWidth(1, 3000);
    grid.resize(400, 200); // only a few rows in view
    ReportPrinter p;
    p.StartDoc();
    p.RenderControl(&grid);
    p.EndDoc();
    QVERIFY(p.PageCount() > 1);
    QStringList all;
    for (int n = 1; n <= p.PageCount(); ++n) {
        QCOMPARE(p.pageTexts(n).first(), QStringLiteral("代碼")); // heading on every page
        all += p.pageTexts(n);
    }
    QVERIFY(all.contains(QStringLiteral("C0")));
    QVERIFY(all.contains(QStringLiteral("說明299")));
    const PrintItem* value = p.findText(1, QStringLiteral("值"));
    const PrintItem* code = p.findText(1, QStringLiteral("代碼"));
    QVERIFY(value && code);
    // From the first column's text to the third's lie at least the 3000 twips of the column
    // between them, plus the first column's own width. Ten twips are allowed for rounding.
    QVERIFY(value->rect.left() - code->rect.left() > 3000 - 10); // the column widths as shown
}

// With word wrap off, a line that is too long stays a single item, marked for clipping, whose
// rectangle is exactly the width between the margins.
void TstEngine::unwrappedLineIsCutAtTheColumn()
{
    ReportPrinter p;
    p.setMarginLeft(750);
    p.setMarginRight(750);
    p.StartDoc();
    // Centring is the hard case: a line wider than the column, centred by its own width, would
    // start left of the margin.
    p.setTextAlign(1);
    p.setWordWrap(false);
    const double y = p.CurrentY();
    p.Paragraph(QString(500, QLatin1Char('-')));
    p.EndDoc();
    QCOMPARE(p.pageTexts(1).size(), 1);
    const PrintItem& it = p.page(1).items.first();
    QVERIFY(it.clip);
    QCOMPARE(it.rect.left(), 750.0);
    QCOMPARE(it.rect.right(), p.PageWidth() - 750);
    // The pen moves down by one line only, however long the text is.
    QCOMPARE(p.CurrentY(), y + p.lineHeight());
}

// Dates and amounts are read whole: a table keeps each on one line inside
// its cell, in a smaller font when the column is too narrow for it at the
// table's font (down to half of it), while other texts wrap as before. The
// cases are the reports' own fonts and column widths.
void TstEngine::figuresStayOnOneLine_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    // The out-of-warranty list: 12 pt, the contract's end in 1200 twips,
    // the amount right-aligned in 1200.
    const QString warranty = QStringLiteral("<1500|<2600|<2000|<1700|<^1200|>1200;");
    // The column index counts from 0, so 4 is the centred column of 1200 twips and 5 the
    // right-aligned one.
    QTest::newRow("contract end") << 12.0 << warranty << 4 << "2026/12/28" << true;
    QTest::newRow("Republic-of-China date") << 12.0 << warranty << 4 << "115/12/28" << true;
    QTest::newRow("amount") << 12.0 << warranty << 5 << "1234567890" << true;
    QTest::newRow("grouped amount with a sign") << 12.0 << warranty << 5 << "-1,234,567.50" << true;
    QTest::newRow("telephone") << 12.0 << warranty << 3 << "02-2345-678901" << true;
    // Six full-width characters at 12 points take 6 * 240 = 1440 twips, more than the 1200
    // available. A name is not a figure, so it is wrapped and not shrunk.
    QTest::newRow("a name wraps") << 12.0 << warranty << 4 << QString::fromUtf8("台北信義分店") << false;
    QTest::newRow("a date with a time wraps at its blank") << 12.0 << warranty << 4 << "2026/12/28 10:15" << false;
    // The smallest size allowed here is 6 points, and the row expects that even this does not fit
    // the date into 500 twips. It is then wrapped like any other text.
    QTest::newRow("past half the size a figure wraps")
        << 12.0 << QStringLiteral("<500|<500;") << 0 << "2026/12/28" << false;
    // The ~ after the width marks a column that does not wrap. Such a column would cut a long
    // text, but a date has to be shrunk instead.
    QTest::newRow("column that does not wrap: shrunk, not cut")
        << 12.0 << QStringLiteral("<1200|<1100~;") << 1 << "2026/12/28" << true;
    QTest::newRow("10 pt in 1200 twips fits as it is") << 10.0 << warranty << 4 << "2026/12/28" << true;
}

void TstEngine::figuresStayOnOneLine()
{
    QFETCH(double, size);
    QFETCH(QString, format);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, whole);
    ReportPrinter p;
    p.setFontName(QStringLiteral("標楷體"));
    p.setFontSize(size);
    p.setMarginLeft(1000);
    p.StartDoc();
    p.setTableSep(QStringLiteral("|;"));
    // Parses the same format string that AddTable gets, so the cell's edges can be worked out from
    // the column widths.
    const TableFormat cols = TableString::parseFormat(format, QLatin1Char('|'), QLatin1Char(';'));
    // The other cells hold a plain x, which stays at the table's font and later serves as the
    // reference for the baseline.
    QStringList cells(cols.size(), QStringLiteral("x"));
    cells[column] = text;
    p.AddTable(format, QString(), cells.join(QLatin1Char('|')) + QLatin1Char(';'));
    p.EndDoc();
    // The cell's left edge is the margin plus the widths before it. For column 4 of the warranty
    // list that is 1000 + 1500 + 2600 + 2000 + 1700 = 8800, and the right edge is 10000.
    double left = p.MarginLeft();
    for (int c = 0; c < column; ++c)
        left += cols.at(c).width;
    const double right = left + cols.at(column).width;
    const PrintItem* it = p.findText(1, text);
    // findText looks for an item with the complete text, so finding none means that the text was
    // broken into several lines.
    if (!whole) {
        QVERIFY(!it);
        return;
    }
    QVERIFY2(it, qPrintable(p.pageTexts(1).join(QLatin1Char('/'))));
    QVERIFY(!it->clip);
    // Shrinking is allowed, growing is not: at 12 points the pixel size may be 240 at most.
    QVERIFY(it->font.pixelSize() <= qRound(size * 20));
    // Inside its cell's frame, as the font prints it.
    const double printed = QFontMetricsF(it->font).horizontalAdvance(text);
    // The width is measured with the item's own font, not taken from its rectangle, so a text
    // running over the cell's edge is caught.
    QVERIFY2(it->rect.left() > left && it->rect.left() + printed < right,
             qPrintable(QStringLiteral("%1..%2 in %3..%4")
                            .arg(it->rect.left())
                            .arg(it->rect.left() + printed)
                            .arg(left)
                            .arg(right)));
    // On the row's line: its baseline is that of the other cells.
    const PrintItem* other = p.findText(1, QStringLiteral("x"));
    QVERIFY(other);
    // Comparing the tops would be wrong for a shrunk text: its ascent is smaller, so its top has
    // to lie lower for both texts to stand on one line.
    QCOMPARE(it->rect.top() + it->ascent, other->rect.top() + other->ascent);
}

// The code table prints its grid with the widths the screen shows: a date
// column sized to its dates in the grid's font (新細明體 9 pt, narrower than
// the report's 標楷體 10 pt) keeps each date on one line in the report.
void TstEngine::gridDatesStayOnOneLine()
{
    FlexGrid grid;
    grid.setFont(QFont(MapFontFamily(QStringLiteral("新細明體")), 9));
    GridModel* g = grid.grid();
    g->setFormatString(QStringLiteral("<代碼|<代碼說明|<建檔日期|<修改日期"));
    g->addRow(
        {QStringLiteral("A1"), QStringLiteral("測試"), QStringLiteral("2026/12/28"), QStringLiteral("2026/01/05")});
    g->addRow({QStringLiteral("A2"), QStringLiteral("測試二"), QStringLiteral("2025/11/30"), QString()});
    grid.resize(800, 300);
    // Called after the font and the rows are set, because the widths are fitted to the contents in
    // that font.
    grid.autoSize(0, g->cols() - 1);
    frmPrint f;
    f.ResetPage();
    ReportPrinter& p = *f.vsp;
    p.StartDoc();
    p.RenderControl(&grid);
    p.EndDoc();
    // Each date must be found as one item; a date broken over two lines would not be, and the
    // page's texts are then shown in the failure message.
    for (const char* date : {"2026/12/28", "2026/01/05", "2025/11/30"})
        QVERIFY2(p.findText(1, QString::fromLatin1(date)), qPrintable(p.pageTexts(1).join(QLatin1Char('/'))));
}

// A grid wider than the page between its margins (the code table with a
// long remark) prints every column the screen shows, inside the margins:
// the widest column is narrowed and its text wraps, the others keep the
// widths the screen gives them.
void TstEngine::wideGridPrintsEveryColumn()
{
    FlexGrid grid;
    grid.setFont(QFont(MapFontFamily(QStringLiteral("新細明體")), 9));
    GridModel* g = grid.grid();
    g->setFormatString(QStringLiteral("<序號|<代碼類別|<代碼|<說明|<程式代碼|<英文說明|<備註|<建檔日期|<修改日期"));
    const QString remark = QStringLiteral("備註三十個字之一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅");
    QCOMPARE(remark.size(), 30);
    g->addRow({QStringLiteral("12"), QStringLiteral("ServType"), QStringLiteral("101"), QStringLiteral("當機處理說明"),
               QStringLiteral("P1"), QStringLiteral("System down"), remark, QStringLiteral("2024/03/10 10:15:30"),
               QStringLiteral("2024/03/11 08:00:00")});
    grid.resize(800, 300);
    grid.autoSize(0, g->cols() - 1);
    // Adds up the column widths in twips, the unit of the page measures it is compared with.
    double shown = 0;
    for (int c = 0; c < g->cols(); ++c)
        shown += g->colWidth(c);
    frmPrint f;
    f.ResetPage();
    ReportPrinter& p = *f.vsp;
    // Checks the test's own premise. If the grid fitted the page nothing would have to be
    // narrowed, and the checks below would prove nothing.
    QVERIFY2(shown > p.PageWidth() - p.MarginLeft() - p.MarginRight(), "the grid is wider than the page");
    p.StartDoc();
    p.RenderControl(&grid);
    p.EndDoc();
    QCOMPARE(p.PageCount(), 1);
    // Every title and value, one that wraps read across its lines.
    const QString all = p.pageTexts(1).join(QString());
    // The items were joined without a separator, so a wrapped text reads on across its lines. A
    // blank at which a line breaks is not printed, which is why blanks are taken out of the
    // expected text: a time stamp reads 2024/03/1010:15:30.
    for (const QString& text : g->rowTexts(0) + g->rowTexts(1))
        QVERIFY2(all.contains(QString(text).remove(QLatin1Char(' '))), qPrintable(text));
    for (const PrintItem& it : p.page(1).items) {
        if (it.kind == PrintItem::Picture) // the logo, left of the margin
            continue;
        QVERIFY2(it.rect.left() >= p.MarginLeft() - 0.5 && it.rect.right() <= p.PageWidth() - p.MarginRight() + 0.5,
                 qPrintable(QStringLiteral("%1 at %2..%3").arg(it.text).arg(it.rect.left()).arg(it.rect.right())));
    }
    // The narrow columns as the screen shows them.
    const PrintItem* code = p.findText(1, QStringLiteral("代碼"));
    const PrintItem* name = p.findText(1, QStringLiteral("說明"));
    QVERIFY(code && name);
    // An inch has 1440 twips, so at 96 dots per inch one pixel is 15 twips.
    const double perPx = 1440.0 / grid.logicalDpiX();
    // 代碼 is column 2 and 說明 column 3, both left-aligned, so the distance between their texts is
    // the width of column 2 as the screen has it.
    QVERIFY(qAbs((name->rect.left() - code->rect.left()) - grid.columnWidth(2) * perPx) < 2);
}

// The service list's long remark laid out and written as a PDF file: every
// line is in the file, once, above the page's footer.
void TstEngine::tallRowOnPdfInsideTheMargins()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    ScriptedUi ui;
    QTemporaryDir dir;
    frmPrint f;
    f.ResetPage(7);
    f.fvHeader = QStringLiteral("客服記錄表");
    ReportPrinter& p = *f.vsp;
    p.StartDoc();
    p.setTableSep(QStringLiteral("|;"));
    p.setTextAlign(7);
    p.setCurrentY(p.CurrentY() + 300);
    QStringList lines;
    // Each line is different and has no blank, so pdftotext returns it as one word that can be
    // told from the others.
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("說明第%1行").arg(i);
    // One row whose second cell holds all 120 lines. It is too tall for a page, so the break has
    // to fall inside the row and not only between rows.
    p.AddTable(QStringLiteral("<1200|<8600;"), TableRows(),
               TableRows{{QStringLiteral("2024/03/10"), lines.join(QStringLiteral("\r\n"))}}, 65535, 0, true);
    p.EndDoc();
    const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
    QVERIFY(p.writePdf(pdf));
    const QList<QList<PdfWord>> pages = pdfWords(pdf);
    QCOMPARE(pages.size(), p.PageCount());
    QVERIFY(pages.size() >= 2);
    const double bottom = (p.PageHeight() - p.MarginBottom()) / 20.0; // points
    QStringList found;
    for (int n = 0; n < pages.size(); ++n) {
        bool footer = false;
        for (const PdfWord& w : pages.at(n)) {
            // Pages are counted from 0 here and from 1 in the label. Each page of the file needs
            // its own footer, including those the tall row runs over.
            if (w.text == QStringLiteral("頁次:%1/%2").arg(n + 1).arg(pages.size()))
                footer = true;
            if (!w.text.startsWith(QStringLiteral("說明第")))
                continue;
            found << w.text;
            QVERIFY2(w.bottom <= bottom + 0.5,
                     qPrintable(QStringLiteral("%1 on page %2 ends at %3").arg(w.text).arg(n + 1).arg(w.bottom)));
        }
        QVERIFY2(footer, qPrintable(QString::number(n + 1)));
    }
    // Comparing the lists in order covers it all at once: no line is missing, repeated at a break
    // or out of place.
    QCOMPARE(found, lines);
}

void TstEngine::code39BarsOrNothing()
{
    ReportPrinter p;
    p.StartDoc();
    // Code 39 has no # sign. The whole text is refused with -1, and the next check makes sure that
    // the A before it has left no bars behind.
    QCOMPARE(p.DrawCode39(QStringLiteral("A#B"), 100, 100, 20, 600), -1.0);
    QVERIFY(p.page(1).items.isEmpty());
    // "*A*": three characters of five bars each; the narrow bar is one module.
    const double w = p.DrawCode39(QStringLiteral("A"), 100, 200, 20, 600);
    QVERIFY(w > 0);
    const QList<PrintItem>& bars = p.page(1).items;
    // Only the dark bars are items, 3 * 5 = 15; the light gaps between them are simply left empty.
    QCOMPARE(bars.size(), 15);
    double narrow = 1e9;
    for (const PrintItem& b : bars) {
        QCOMPARE(b.kind, PrintItem::Box);
        QVERIFY(!b.frame && b.fill.isValid());
        QCOMPARE(b.rect.height(), 600.0);
        narrow = qMin(narrow, b.rect.width());
    }
    // The narrowest bar must be as wide as the module width passed in, 20 twips.
    QCOMPARE(narrow, 20.0);
    QCOMPARE(bars.first().rect.left(), 100.0);
    // The returned width runs from the given X to the right edge of the last bar, without any
    // space after it, so a caller can place the next thing from it.
    QCOMPARE(bars.last().rect.right(), 100 + w);
}

// Supplies main with the application object that the forms and fonts need. The include after it
// brings in the generated code for Q_OBJECT, which is needed because the class is declared in a
// source file.
QTEST_MAIN(TstEngine)
#include "tst_engine.moc"
