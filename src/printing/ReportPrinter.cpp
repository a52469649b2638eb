/*
 * Lays a report out as positioned items (text, lines, boxes, pictures) on in-memory pages measured
 * in twips, then draws those same items on screen or into a PDF. Text, tables and controls move
 * one shared cursor (m_x, m_y, m_column) and start a new column or page when the next piece would
 * pass the bottom margin; pictures, lines, boxes and bar codes go where the caller says. StartDoc
 * clears the former pages, the newPage signal lets slots draw headings, and EndDoc lets them
 * finish the document through endDoc. A print job is first planned as sheets, then written as a
 * PDF, and that goes either to the file asked for or to the spooler. Font changes have to pass
 * through updateFont, because line heights and cached text widths hang on it.
 */
#include "printing/ReportPrinter.h"

#include "app/Cp950.h"
#include "core/Ui.h"
#include "printing/Code39.h"
#include "printing/Fonts.h"
#include "printing/Spooler.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTableView>
#include <QTextLayout>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Both sides count: a 1440 twip column leaves 1440 - 2 * 60 = 1320 for its text.
constexpr double kCellPadX = 60;     // twips between a cell's frame and its text
constexpr double kCellPadY = 30;
constexpr double kColumnGap = 360;   // between text columns of a page
// Stands in for the system's printer list in every engine of the process. A list that is set but
// empty means no printers, which differs from no override.
std::optional<QStringList> gPrinterOverride;

// A date, a time or an amount: digits with their separators ("2026/12/28",
// "115/01/05", "12:30", "-1,234.50", "15%"). Such a text is read whole, so a
// table prints it on one line.
bool isFigure(const QString& text)
{
    // A digit string of more than 32 characters is no figure, so in a table it wraps like other
    // text instead of being shrunk.
    if (text.isEmpty() || text.size() > 32)
        return false;
    qsizetype i = 0;
    if (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+'))
        ++i;
    // After the optional sign a digit must follow, so "-" alone and "-.5" are not figures.
    if (i >= text.size() || !text.at(i).isDigit())
        return false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')
            || c == QLatin1Char(',') || c == QLatin1Char(':'))
            continue;
        // The percent sign counts at the very end and nowhere else: "15%" passes, "15%3" does not.
        if (c == QLatin1Char('%') && i == text.size() - 1)
            continue;
        return false;
    }
    return true;
}

// The smallest share of the table's font a figure is set in to stay on one
// line; below it the figure wraps (or is cut, in a column that does not wrap).
constexpr double kFigureFitFloor = 0.5;

// Alignment codes repeat every three: 7 gives 1, centred. The added 3 brings a negative remainder
// back into 0..2, so -1 gives 2, right aligned.
Qt::Alignment horizontalOf(int code)
{
    switch (((code % 3) + 3) % 3) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// The pair "\r\n" is replaced first; otherwise the lone "\r" step would turn it into two breaks.
// "a\r\nb\rc" gives three lines, and an empty text gives one empty line, so an empty paragraph
// still takes up a line.
QStringList splitLines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}
} // namespace

// The text position and alignment that StartOverlay puts aside and EndOverlay brings back.
struct ReportPrinter::Cursor {
    double x, y;
    int column;
    int align;
};

// Setting the font here is needed before any layout: lineHeight and advance dereference m_metrics
// and m_fontMeasures, which updateFont fills.
ReportPrinter::ReportPrinter(QObject* parent)
    : QObject(parent)
{
    m_device = QPrinterInfo::defaultPrinterName();
    setFontName(QStringLiteral("新細明體"));
}

// Defined here, where Cursor is a complete type, since destroying m_saved needs its definition.
ReportPrinter::~ReportPrinter() = default;

// ---------------------------------------------------------------- document

void ReportPrinter::StartDoc()
{
    // Starting again drops the former pages, and an overlay still open is given up without
    // restoring its cursor, because beginPage sets a new one anyway.
    m_pages.clear();
    m_pages.reserve(64);
    m_overlayPage = 0;
    m_saved.reset();
    m_docOpen = true;
    m_previewPage = 1;
    beginPage();
    emit previewChanged();
}

// Lets a caller draw without StartDoc. After EndDoc the pages are still there, so no new document
// starts and further items land on the last page of the finished one.
void ReportPrinter::ensureDoc()
{
    if (!m_docOpen && m_pages.isEmpty())
        StartDoc();
}

// With no document yet this leaves two pages: the one StartDoc begins and the one begun here.
void ReportPrinter::NewPage()
{
    ensureDoc();
    beginPage();
}

void ReportPrinter::beginPage()
{
    PrintPage p;
    // The page keeps the size that paper and orientation give at this moment; a later setPaper
    // shows in pages begun after it, so one document can mix sizes.
    p.size = QSizeF(PageWidth(), PageHeight());
    // A report's pages are much alike: room for as many items as the last.
    if (!m_pages.isEmpty())
        p.items.reserve(m_pages.last().items.size());
    m_pages.append(std::move(p));
    // The cursor goes to the top of the first column before the signal, so headings start there,
    // and whatever the slots leave in m_y is where the body goes on.
    m_column = 0;
    m_x = m_marginLeft;
    m_y = m_marginTop;
    // A NewPage called from a newPage slot still adds its page, but the signal is not sent again
    // for it.
    if (m_inNewPage)
        return;
    // The new-page hook draws page headings; a heading that itself overflows
    // must not start yet another page.
    m_inNewPage = true;
    emit newPage();
    m_inNewPage = false;
}

// The endDoc signal goes out while the document is still open and its body is laid out, so a slot
// can go back over the pages with StartOverlay, for instance to write the page count. A second
// call returns at once, so the signal is not repeated.
void ReportPrinter::EndDoc()
{
    if (!m_docOpen)
        return;
    emit endDoc();
    // Pages reserve room for their items as they are laid out; a finished
    // document keeps only what it holds.
    for (PrintPage& p : m_pages)
        p.items.squeeze();
    m_docOpen = false;
    m_overlayPage = 0;
    m_saved.reset();
    setPreviewPage(m_previewPage);
    emit previewChanged();
}

// Page numbers start at 1 and are held in range: page 9 of 4 becomes 4. Without pages the number
// is 1, since qBound needs an upper end not below the lower.
void ReportPrinter::setPreviewPage(int page)
{
    const int n = PageCount();
    m_previewPage = n == 0 ? 1 : qBound(1, page, n);
    emit previewChanged();
}

// The number is 1-based, and one outside the document gives a shared empty page, so callers need
// no check of their own. The reference points into m_pages and holds until pages are added or
// cleared.
const PrintPage& ReportPrinter::page(int n) const
{
    static const PrintPage empty;
    if (n < 1 || n > m_pages.size())
        return empty;
    return m_pages.at(n - 1);
}

// Texts come in the order they were drawn, one entry per placed line: a cell wrapped over three
// lines gives three entries, an empty line none.
QStringList ReportPrinter::pageTexts(int n) const
{
    QStringList out;
    for (const PrintItem& it : page(n).items)
        if (it.kind == PrintItem::Text)
            out.append(it.text);
    return out;
}

// Matches a whole placed line, not a part of it, and returns the first one. The pointer goes into
// the page's item list, so it is good only until that list changes.
const PrintItem* ReportPrinter::findText(int n, const QString& text) const
{
    for (const PrintItem& it : page(n).items)
        if (it.kind == PrintItem::Text && it.text == text)
            return &it;
    return nullptr;
}

// Sends the following items to a page already laid out, with text columns and page breaks switched
// off. A number outside the document changes nothing.
void ReportPrinter::StartOverlay(int page)
{
    if (page < 1 || page > m_pages.size())
        return;
    // Saved on the first call alone, so going from page to page with several StartOverlay calls
    // still ends at the place where the body stopped.
    if (!m_saved)
        m_saved = std::make_unique<Cursor>(Cursor{m_x, m_y, m_column, m_textAlign});
    m_overlayPage = page;
}

void ReportPrinter::EndOverlay()
{
    m_overlayPage = 0;
    if (m_saved) {
        m_x = m_saved->x;
        m_y = m_saved->y;
        m_column = m_saved->column;
        m_textAlign = m_saved->align;
        m_saved.reset();
    }
}

// The overlay number was checked by StartOverlay and is reset by StartDoc, so it indexes an
// existing page. Without an overlay, items go to the last page.
void ReportPrinter::addItem(PrintItem&& item)
{
    ensureDoc();
    if (m_pages.isEmpty())
        return;
    PrintPage& p = m_overlayPage > 0 ? m_pages[m_overlayPage - 1] : m_pages.last();
    p.items.append(std::move(item));
}

// ---------------------------------------------------------------- geometry

double ReportPrinter::PageWidth() const
{
    // Through millimetres: a paper named in them (A4) keeps its exact size.
    const QSizeF s = m_paper.size(QPageSize::Millimeter) * (1440.0 / 25.4);
    // Orientation 1 is landscape and swaps the sides: A4, 210 by 297 mm, is about 11906 by 16838
    // twips upright and 16838 by 11906 turned.
    return m_orientation == 1 ? s.height() : s.width();
}

double ReportPrinter::PageHeight() const
{
    const QSizeF s = m_paper.size(QPageSize::Millimeter) * (1440.0 / 25.4);
    return m_orientation == 1 ? s.width() : s.height();
}

// An invalid or zero-sized paper becomes A4, so page width and height stay above zero for the
// layout.
void ReportPrinter::setPaper(const QPageSize& paper)
{
    const QSizeF s = paper.isValid() ? paper.size(QPageSize::Point) : QSizeF();
    m_paper = s.width() > 0 && s.height() > 0 ? paper : QPageSize(QPageSize::A4);
}

// The default paper of the chosen printer, or of the system's default printer when none is chosen.
// An unknown printer reports no valid size, and A4 takes its place.
QPageSize ReportPrinter::DevicePaper() const
{
    const QString name = m_device.isEmpty() ? QPrinterInfo::defaultPrinterName() : m_device;
    const QPageSize paper = QPrinterInfo::printerInfo(name).defaultPageSize();
    const QSizeF s = paper.isValid() ? paper.size(QPageSize::Point) : QSizeF();
    return s.width() > 0 && s.height() > 0 ? paper : QPageSize(QPageSize::A4);
}

// Text columns share the room between the margins equally. On A4 with margins of 1440 and two
// columns each is (11906 - 2880 - 360) / 2 = 4333 wide, and the second starts at 1440 + 4333 + 360
// = 6133.
double ReportPrinter::columnLeft() const
{
    if (m_columns <= 1 || m_overlayPage > 0)
        return m_marginLeft;
    const double w = (PageWidth() - m_marginLeft - m_marginRight - kColumnGap * (m_columns - 1)) / m_columns;
    return m_marginLeft + m_column * (w + kColumnGap);
}

double ReportPrinter::columnRight() const
{
    // An overlaid page may have another size than the current paper, so its own stored width
    // counts.
    if (m_overlayPage > 0)
        return m_pages.at(m_overlayPage - 1).size.width() - m_marginRight;
    if (m_columns <= 1)
        return PageWidth() - m_marginRight;
    const double w = (PageWidth() - m_marginLeft - m_marginRight - kColumnGap * (m_columns - 1)) / m_columns;
    return columnLeft() + w;
}

double ReportPrinter::bottomLimit() const
{
    return PageHeight() - m_marginBottom;
}

// Moves to the next text column of the same page, without the newPage signal, or begins a page
// when the last column is full. In both cases the cursor stands at the left of the new column
// afterwards.
void ReportPrinter::breakColumn()
{
    if (m_column + 1 < m_columns) {
        ++m_column;
        m_x = columnLeft();
        m_y = m_marginTop;
    } else {
        beginPage();
    }
}

void ReportPrinter::setZoom(int percent)
{
    m_zoom = qBound(10, percent, 400);
    emit previewChanged();
}

void ReportPrinter::setDisplayMode(int mode)
{
    m_displayMode = mode;
    emit previewChanged();
}

// ---------------------------------------------------------------- fonts and text

void ReportPrinter::updateFont()
{
    // One font pixel stands for one twip, so metrics come out directly in layout units: 12 points
    // give 240. The painter is scaled to match when the items are drawn.
    m_font.setPixelSize(qMax(1, qRound(m_fontSize * 20.0)));   // 1 pt = 20 twips
    m_metrics = std::make_unique<QFontMetricsF>(m_font);
    // Measured widths are kept per font, so returning to an earlier font finds them again. Any
    // change to m_font must end here, or widths of the former font would be used.
    m_fontMeasures = &m_measures[m_font.key()];
}

void ReportPrinter::setFontName(const QString& name)
{
    m_fontName = name;
    m_font.setFamily(MapFontFamily(name));
    // Without hinting, glyph widths are not bent to a pixel grid, so text measured in twips keeps
    // its proportions at the scales of screen and PDF.
    m_font.setHintingPreference(QFont::PreferNoHinting);
    updateFont();
}

void ReportPrinter::setFontSize(double points)
{
    // A size of zero or less is ignored and the former one stays.
    if (points <= 0)
        return;
    m_fontSize = points;
    updateFont();
}

void ReportPrinter::setFontBold(bool on) { m_font.setBold(on); updateFont(); }
void ReportPrinter::setFontItalic(bool on) { m_font.setItalic(on); updateFont(); }
void ReportPrinter::setFontUnderline(bool on) { m_font.setUnderline(on); updateFont(); }

double ReportPrinter::lineHeight() const
{
    return m_metrics->height() * m_lineSpacing / 100.0;
}

QStringList ReportPrinter::wrap(const QString& text, double width, const QFont& font,
                                const QFontMetricsF& fm) const
{
    // A text that fits comes back unchanged as one line, and so does one for which there is no
    // width at all, as nothing could be wrapped to it.
    if (text.isEmpty() || width <= 0 || fm.horizontalAdvance(text) <= width)
        return {text};
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption opt;
    // Breaks between words where it can, and inside a word that is longer than the line.
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before the start and length are read, since it decides how much
        // text the line takes.
        line.setLineWidth(width);
        QString part = text.mid(line.textStart(), line.textLength());
        // Spaces left at a break would count in the line's width and push centred or right aligned
        // text to the left.
        while (part.endsWith(QLatin1Char(' ')))
            part.chop(1);
        lines.append(part);
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines.append(text);
    return lines;
}

// The width of a text in the current font, from that font's table when it was measured before. The
// result is a copy, so emptying the table does not touch it.
double ReportPrinter::advance(const QString& text)
{
    // Bounded: a document of ever new texts measures afresh now and then.
    if (m_fontMeasures->advance.size() > 100000)
        m_fontMeasures->advance.clear();
    auto it = m_fontMeasures->advance.constFind(text);
    if (it != m_fontMeasures->advance.cend())
        return *it;
    const double w = m_metrics->horizontalAdvance(text);
    m_fontMeasures->advance.insert(text, w);
    return w;
}

QStringList ReportPrinter::wrapped(const QString& text, double width)
{
    if (text.isEmpty() || width <= 0 || advance(text) <= width)
        return {text};
    if (m_fontMeasures->wrapped.size() > 20000)
        m_fontMeasures->wrapped.clear();
    // The zero character keeps text and width apart, so "a1" at 2 and "a" at 12 have different
    // keys. Seventeen digits tell any two widths apart. The font needs no place in the key, as
    // each font has its own table.
    const QString key = text + QChar(0) + QString::number(width, 'g', 17);
    auto it = m_fontMeasures->wrapped.constFind(key);
    if (it != m_fontMeasures->wrapped.cend())
        return *it;
    const QStringList lines = wrap(text, width, m_font, *m_metrics);
    m_fontMeasures->wrapped.insert(key, lines);
    return lines;
}

// Leaves the cursor behind the last line's text, so that a following left aligned Text goes on in
// the same line.
void ReportPrinter::Text(const QString& text)
{
    ensureDoc();
    emitLines(text, false);
}

// Ends the last line too, so what follows starts at the left of the next one.
void ReportPrinter::Paragraph(const QString& text)
{
    ensureDoc();
    emitLines(text, true);
}

void ReportPrinter::emitLines(const QString& text, bool endLine)
{
    const QStringList lines = splitLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const bool last = i == lines.size() - 1;
        const Qt::Alignment h = horizontalOf(m_textAlign);
        // Worked out anew for each line, because placeLine moves m_x: the first left aligned line
        // may start in the middle of a row, the next ones at the column's left edge.
        const double left = (h == Qt::AlignLeft) ? qMax(m_x, columnLeft()) : columnLeft();
        const QStringList parts = m_wordWrap ? wrapped(lines.at(i), columnRight() - left) : QStringList{lines.at(i)};
        // The last piece alone depends on endLine. For "a\nb" the piece "a" ends its line in any
        // case, while "b" does so for Paragraph and not for Text.
        for (int j = 0; j < parts.size(); ++j)
            placeLine(parts.at(j), !(last && j == parts.size() - 1) || endLine);
    }
}

void ReportPrinter::placeLine(const QString& line, bool endLine)
{
    const double lh = lineHeight();
    // A line that would pass the bottom margin goes to the next column or page. One already at the
    // top stays, since a font taller than the page would otherwise break for ever. Overlays and
    // newPage slots must not break at all.
    if (m_overlayPage == 0 && !m_inNewPage && m_y + lh > bottomLimit() && m_y > m_marginTop)
        breakColumn();
    const double w = advance(line);
    const Qt::Alignment h = horizontalOf(m_textAlign);
    double x;
    if (h == Qt::AlignHCenter)
        x = columnLeft() + (columnRight() - columnLeft() - w) / 2;
    else if (h == Qt::AlignRight)
        x = columnRight() - w;
    else
        x = qMax(m_x, columnLeft());
    // With word wrap off, a line may be wider than its column and is then clipped. The half twip
    // absorbs rounding in the sums.
    const bool cut = !m_wordWrap && x + w > columnRight() + 0.5;
    // A cut line that is centred or right aligned is moved to the column's left edge, so its
    // beginning is seen and not its middle or end.
    if (cut && h != Qt::AlignLeft)
        x = columnLeft();
    // An empty line places no item, but the cursor below still moves down.
    if (!line.isEmpty()) {
        PrintItem it;
        it.kind = PrintItem::Text;
        it.rect = QRectF(x, m_y, cut ? qMax(0.0, columnRight() - x) : w, m_metrics->height());
        it.clip = cut;
        it.ascent = float(m_metrics->ascent());
        it.text = line;
        it.font = m_font;
        it.color = m_textColor;
        addItem(std::move(it));
    }
    if (endLine) {
        m_x = columnLeft();
        m_y += lh;
    } else {
        m_x = x + w;
    }
}

// ---------------------------------------------------------------- drawing

void ReportPrinter::DrawPicture(const QImage& image, double x1, double y1, double x2, double y2)
{
    if (image.isNull())
        return;
    PrintItem it;
    it.kind = PrintItem::Picture;
    it.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    it.image = image;
    addItem(std::move(it));
}

void ReportPrinter::DrawLine(double x1, double y1, double x2, double y2)
{
    PrintItem it;
    it.kind = PrintItem::Line;
    // Not normalised, unlike the rectangles: a line from (100, 500) to (500, 100) would turn into
    // (100, 100) to (500, 500), the other diagonal.
    it.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    it.color = m_textColor;
    addItem(std::move(it));
}

void ReportPrinter::DrawRectangle(double x1, double y1, double x2, double y2, const QColor& fill)
{
    PrintItem it;
    it.kind = PrintItem::Box;
    it.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    // An invalid colour leaves the inside unfilled; the frame is drawn either way, in the text
    // colour.
    it.fill = fill;
    it.frame = true;
    it.color = m_textColor;
    addItem(std::move(it));
}

// Positions and widths of the bars are counted in modules and multiplied by the module's size in
// twips. Returns the width of the whole code, so 100 modules of 15 twips give 1500, or -1 with
// nothing drawn when the data yields no bars.
double ReportPrinter::DrawCode39(const QString& data, double x, double y, double module, double height)
{
    int modules = 0;
    const QList<Code39::Bar> bars = Code39::bars(data, &modules);
    if (bars.isEmpty())
        return -1;
    for (const Code39::Bar& b : bars) {
        PrintItem it;
        it.kind = PrintItem::Box;
        it.rect = QRectF(x + b.left * module, y, b.width * module, height);
        it.fill = m_textColor;
        // A frame would add the width of its pen to the bar and change the ratio of wide to
        // narrow.
        it.frame = false;
        it.color = m_textColor;
        addItem(std::move(it));
    }
    return modules * module;
}

// Red is in the lowest byte, then green, then blue: 0x00C0FF gives red 255, green 192, blue 0.
// Zero and negative values give an invalid colour, which means no shading, so black cannot be
// asked for.
QColor ReportPrinter::shadeColor(long value)
{
    if (value <= 0)
        return QColor();
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// ---------------------------------------------------------------- tables

void ReportPrinter::setTableSep(const QString& seps)
{
    if (seps.size() >= 1)
        m_colSep = seps.at(0);
    if (seps.size() >= 2)
        m_rowSep = seps.at(1);
}

// The texts are split with the separators in force at this call, so setTableSep has to come before
// it.
void ReportPrinter::AddTable(const QString& format, const QString& header, const QString& body,
                             long headerShade, long bodyShade, bool append)
{
    AddTable(format, TableString::parseRows(header, m_colSep, m_rowSep),
             TableString::parseRows(body, m_colSep, m_rowSep), headerShade, bodyShade, append);
}

void ReportPrinter::AddTable(const QString& format, const TableRows& header, const TableRows& body,
                             long headerShade, long bodyShade, bool append)
{
    ensureDoc();
    TableFormat cols = TableString::parseFormat(format, m_colSep, m_rowSep);
    if (cols.isEmpty()) {
        // No format: as many equal columns as the widest row has cells.
        qsizetype n = 0;
        for (const QStringList& r : header) n = qMax(n, r.size());
        for (const QStringList& r : body) n = qMax(n, r.size());
        for (qsizetype i = 0; i < n; ++i)
            cols.append(TableColumn{});
    }
    // No format and no cells: nothing is drawn, though a document has been started by then.
    if (cols.isEmpty())
        return;
    // With this fit a table may run past the right margin as long as it stays on the paper.
    layoutTable(cols, header, body, headerShade, bodyShade, append, TableFit::Paper);
}

// Lays the title rows out once, then takes the body row by row: each is wrapped, measured and
// placed, with page breaks and repeated titles as needed. Rows are drawn with the font in force at
// that moment, so a newPage slot that changes the font has to put it back, or lines measured
// before the break no longer fit.
void ReportPrinter::layoutTable(const TableFormat& format, const TableRows& header, const TableRows& body,
                                long headerShade, long bodyShade, bool append, TableFit fit)
{
    const double lh = lineHeight();
    const double fontH = m_metrics->height();
    const QColor headFill = shadeColor(headerShade);
    const QColor bodyFill = shadeColor(bodyShade);

    // The text alignment also places the table as a whole. It is asked again for each row, because
    // a break can move the table to another text column.
    auto tableLeft = [&](const TableFormat& cols) {
        double width = 0;
        for (const TableColumn& c : cols)
            width += c.width;
        const Qt::Alignment h = horizontalOf(m_textAlign);
        const double l = columnLeft(), r = columnRight();
        if (h == Qt::AlignHCenter)
            return l + (r - l - width) / 2;
        if (h == Qt::AlignRight)
            return r - width;
        return l;
    };

    // A table that would leave the paper (or, for a grid, the margins) is
    // narrowed to the room between the margins: no column is lost.
    TableFormat cols = format;
    {
        double width = 0;
        for (const TableColumn& c : cols)
            width += c.width;
        const double left = tableLeft(cols);
        const double room = columnRight() - columnLeft();
        // On A4, 11906 wide, with a left margin of 1000, a table of 10500 ends at 11500 and is
        // kept, while one of 11500 would end at 12500 and is narrowed to the margins. For a grid
        // the room between the margins is the limit from the start.
        const bool tooWide
            = fit == TableFit::Margins ? width > room + 0.5 : left < -0.5 || left + width > PageWidth() + 0.5;
        // The last argument is the padding plus one font size, 2 * 60 + 240 = 360 at 12 points.
        if (tooWide && m_overlayPage == 0)
            cols = TableString::fitToWidth(cols, int(room), int(2 * kCellPadX + m_font.pixelSize()));
    }

    // A cell's lines; a figure too wide for its cell is one line in a font
    // made smaller to fit (fitted: its pixel size, 0 for the table's font).
    struct Laid {
        // Both lists hold an entry for every column, hidden and missing cells included, because
        // drawRow reads them by column index.
        QList<QStringList> lines;
        QList<int> fitted;
        int count = 1; // lines of its fullest cell
        double height = 0; // whole
    };
    auto fitFigure = [&](const QString& text, double width) {
        if (!isFigure(text) || width <= 0)
            return 0;
        const double w = advance(text);
        if (w <= width)
            return 0;
        // A first guess in proportion: a figure 1500 wide in 1320 with a 240 pixel font starts at
        // 240 * 1320 / 1500 = 211. The loop then measures it and steps down until it fits. At 3000
        // wide the guess is 105, below the floor of 120, so 0 comes back and the figure is treated
        // as plain text.
        int px = int(m_font.pixelSize() * width / w);
        QFont f = m_font;
        while (px >= qCeil(m_font.pixelSize() * kFigureFitFloor)) {
            f.setPixelSize(px);
            if (QFontMetricsF(f).horizontalAdvance(text) <= width)
                return px;
            --px;
        }
        return 0;
    };
    // The height of a part of a row that holds so many lines.
    auto piece = [&](int lines) { return (qMax(1, lines) - 1) * lh + fontH + 2 * kCellPadY; };
    auto layRow = [&](const QStringList& cells) {
        Laid out;
        out.lines.reserve(cols.size());
        out.fitted.reserve(cols.size());
        for (qsizetype c = 0; c < cols.size(); ++c) {
            const TableColumn& col = cols.at(c);
            QStringList lines;
            int fitted = 0;
            // A row with fewer cells than the table has columns gets empty ones; cells beyond the
            // last column are left out.
            const QString text = c < cells.size() ? cells.at(c) : QString();
            // A hidden column gives no lines, so its text cannot make the row taller. Its width
            // and box still take their place in drawRow.
            if (!col.hidden && !text.isEmpty()) {
                const double w = col.width - 2 * kCellPadX;
                fitted = fitFigure(text, w);
                if (fitted > 0) {
                    lines.append(text);
                } else {
                    // Line breaks inside the cell are kept first, then each of these lines is
                    // wrapped by itself, or left whole in a column that does not wrap.
                    for (const QString& l : splitLines(text)) {
                        if (col.noWrap)
                            lines.append(l);
                        else
                            lines.append(wrapped(l, w));
                    }
                }
            }
            out.count = qMax(out.count, int(lines.size()));
            out.lines.append(lines);
            out.fitted.append(fitted);
        }
        out.height = piece(out.count);
        return out;
    };

    // Lines from..to of a row, framed as a row of their own.
    auto drawRow = [&](const Laid& row, const QColor& fill, int from, int to) {
        const double height = piece(to - from);
        double x = tableLeft(cols);
        for (qsizetype c = 0; c < cols.size(); ++c) {
            const TableColumn& col = cols.at(c);
            const QRectF cell(x, m_y, col.width, height);
            // Without shading and border there is no box to place. The box is added before the
            // cell's text, so the shading lies beneath it.
            if (fill.isValid() || m_tableBorder != 0) {
                PrintItem box;
                box.kind = PrintItem::Box;
                box.rect = cell;
                box.fill = fill;
                box.frame = m_tableBorder != 0;
                box.color = Qt::black;
                addItem(std::move(box));
            }
            double y = m_y + kCellPadY;
            const int fitted = row.fitted.at(c);
            QFont fittedFont;
            if (fitted > 0) {
                fittedFont = m_font;
                fittedFont.setPixelSize(fitted);
            }
            const QStringList& lines = row.lines.at(c);
            // The part starts at its own top padding whatever the number of its first line. A cell
            // whose lines ended on an earlier page shows just its box here.
            for (qsizetype k = from; k < qMin<qsizetype>(to, lines.size()); ++k) {
                const QString& l = lines.at(k);
                if (!l.isEmpty()) {
                    const double inner = col.width - 2 * kCellPadX;
                    // A fitted figure is measured with its own font, as advance knows the widths
                    // of the table's font and no other.
                    const double w = fitted > 0 ? QFontMetricsF(fittedFont).horizontalAdvance(l) : advance(l);
                    double tx = x + kCellPadX;
                    if (col.align == Qt::AlignHCenter)
                        tx += (inner - w) / 2;
                    else if (col.align == Qt::AlignRight)
                        tx += inner - w;
                    PrintItem it;
                    it.kind = PrintItem::Text;
                    // A text that does not wrap is cut at its cell's edge.
                    it.clip = col.noWrap && w > inner;
                    it.rect = it.clip ? QRectF(x + kCellPadX, y, inner, fontH) : QRectF(tx, y, w, fontH);
                    // A fitted figure keeps the row's baseline.
                    it.ascent = float(m_metrics->ascent());
                    it.text = l;
                    it.font = fitted > 0 ? fittedFont : m_font;
                    it.color = m_textColor;
                    addItem(std::move(it));
                }
                y += lh;
            }
            x += col.width;
        }
        // The cursor ends at the lower edge of the part, where the next row's frame begins.
        m_y += height;
    };

    QList<Laid> headRows;
    for (const QStringList& r : header)
        headRows.append(layRow(r));
    double headHeight = 0;
    for (const Laid& h : headRows)
        headHeight += h.height;
    auto drawHeader = [&]() {
        for (const Laid& h : headRows)
            drawRow(h, headFill, 0, h.count);
    };

    // Where the body of a page or text column starts: under its top margin,
    // or under the titles repeated there.
    double bodyTop = m_marginTop;
    // Nothing of the body stands on this page or column yet. A break here would give an empty page
    // and bring the row no more room, so the places that break ask this first.
    auto atTop = [&]() { return m_y <= m_marginTop || m_y <= bodyTop; };
    // The titles are drawn before bodyTop is noted, so atTop holds for the first row beneath them.
    // An appended table has no titles at its start but does repeat them here.
    auto nextPage = [&]() {
        breakColumn();
        drawHeader();
        bodyTop = m_y;
    };
    // The room a row has on a page of its own, under the titles.
    auto pageRoom = [&]() { return bottomLimit() - m_marginTop - headHeight; };
    // How many lines of a row the room left takes.
    auto linesLeft = [&]() {
        const double room = bottomLimit() - m_y - fontH - 2 * kCellPadY;
        // The first line needs the font's height and the padding, each further one a line step.
        // With 1000 twips left, a font 300 high and steps of 300, room is 640 and the answer 1 + 2
        // = 3. The tiny addition keeps an exact multiple from being rounded down to one line
        // fewer.
        return room < 0 ? 0 : 1 + int(std::floor(room / lh + 1e-9));
    };

    // A row goes whole where it fits, else whole at the top of the next
    // page; a row taller than a page goes on from page to page, as a word
    // processor breaks a tall table row, each part framed and under the
    // titles, so that every line is on a sheet inside the margins.
    auto place = [&](const Laid& row, const QColor& fill) {
        // An overlay or a newPage slot must not start a page, so the row is drawn whole even where
        // it passes the bottom margin.
        if (m_overlayPage > 0 || m_inNewPage) {
            drawRow(row, fill, 0, row.count);
            return;
        }
        if (m_y + row.height > bottomLimit() && !atTop() && row.height <= pageRoom())
            nextPage();
        // Each pass draws at least one line or moves to a new page, where atTop holds and the next
        // pass has to draw. That is what ends the loop.
        for (int from = 0;;) {
            if (m_y + piece(row.count - from) <= bottomLimit()) {
                drawRow(row, fill, from, row.count);
                return;
            }
            int n = qMin(linesLeft(), row.count - from);
            if (n == 0 && !atTop()) {
                nextPage();
                continue;
            }
            n = qMax(n, 1); // a page that holds no line still takes one
            drawRow(row, fill, from, from + n);
            from += n;
            if (from >= row.count)
                return;
            nextPage();
        }
    };

    // Appended rows carry on a table already begun, so its titles are not drawn again at this
    // point.
    if (!append && !headRows.isEmpty()) {
        double first = 0;
        if (!body.isEmpty()) {
            const Laid r = layRow(body.first());
            // A row taller than a page starts under the titles where it is.
            first = r.height <= pageRoom() ? r.height : piece(1);
        }
        // Titles move on together with the first row, so they do not stand alone at the foot of a
        // page. breakColumn is used and not nextPage, which would draw the titles a second time.
        if (m_overlayPage == 0 && !atTop() && m_y + headHeight + first > bottomLimit())
            breakColumn();
        drawHeader();
        bodyTop = m_y;
    }
    for (const QStringList& r : body)
        place(layRow(r), bodyFill);
    // Text after the table starts at the left edge, directly below the last row.
    m_x = columnLeft();
}

// ---------------------------------------------------------------- whole texts and controls

bool ReportPrinter::PrintFile(const QString& path)
{
    QFile f(path);
    // The file is read before StartDoc, so one that cannot be opened leaves the present document
    // as it is.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    QString text = Cp950::decodeFile(bytes);
    // A tab becomes eight spaces wherever it stands; the text is not moved to the next tab stop.
    text.replace(QLatin1Char('\t'), QLatin1String("        "));
    StartDoc();
    // A form feed starts a new page, as printers of text files do.
    const QStringList pages = text.split(QLatin1Char('\f'));
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            NewPage();
        QString part = pages.at(i);
        // One closing line break is taken off each part, because Paragraph ends the line itself
        // and would otherwise add an empty one. Further blank lines at the end stay.
        if (part.endsWith(QLatin1String("\r\n")))
            part.chop(2);
        else if (part.endsWith(QLatin1Char('\n')))
            part.chop(1);
        Paragraph(part);
    }
    EndDoc();
    return true;
}

void ReportPrinter::RenderControl(QWidget* control)
{
    if (!control)
        return;
    ensureDoc();
    if (auto* view = qobject_cast<QTableView*>(control)) {
        QAbstractItemModel* model = view->model();
        if (!model)
            return;
        // Screen pixels to twips by the view's resolution: at 96 dots per inch a pixel is 15
        // twips, so a column of 100 pixels becomes 1500 wide.
        const double perPx = 1440.0 / qMax(1, view->logicalDpiX());
        QHeaderView* hh = view->horizontalHeader();
        QList<int> order;
        // Walks the columns as they lie on screen, so ones that were moved print in their new
        // order. Hidden and zero-width columns are left out of format, titles and rows alike.
        for (int v = 0; v < hh->count(); ++v) {
            const int logical = hh->logicalIndex(v);
            if (!view->isColumnHidden(logical) && view->columnWidth(logical) > 0)
                order.append(logical);
        }
        TableFormat cols;
        for (int logical : order) {
            TableColumn c;
            c.width = qMax(2, int(view->columnWidth(logical) * perPx));
            const QVariant a = model->headerData(logical, Qt::Horizontal, Qt::TextAlignmentRole);
            // The header's alignment holds for the whole column; without one the default of
            // TableColumn stays.
            if (a.isValid())
                c.align = Qt::Alignment(a.toInt()) & Qt::AlignHorizontal_Mask;
            cols.append(c);
        }
        TableRows header, body;
        if (!hh->isHidden()) {
            QStringList h;
            for (int logical : order)
                h.append(model->headerData(logical, Qt::Horizontal).toString());
            header.append(h);
        }
        for (int r = 0; r < model->rowCount(); ++r) {
            if (view->isRowHidden(r))
                continue;
            QStringList cells;
            for (int logical : order)
                cells.append(model->index(r, logical).data().toString());
            body.append(cells);
        }
        // Goes straight to layoutTable, since cell texts need no separators here. The zeros mean
        // no shading, and the grid is held between the margins.
        if (!cols.isEmpty())
            layoutTable(cols, header, body, 0, 0, false, TableFit::Margins);
        return;
    }
    // Any other control: its picture as the screen shows it, at screen size.
    const QImage img = control->grab().toImage();
    const double perPx = 1440.0 / qMax(1, control->logicalDpiX());
    double w = img.width() * perPx, h = img.height() * perPx;
    const double avail = columnRight() - columnLeft();
    // Too wide a picture is narrowed in proportion: 12000 by 6000 in a room of 9000 becomes 9000
    // by 4500.
    if (w > avail && w > 0) {
        h = h * avail / w;
        w = avail;
    }
    // Moves a picture that does not fit below the cursor to the next column or page, unless it is
    // at the top already, where a break would gain nothing.
    if (m_y + h > bottomLimit() && m_y > m_marginTop)
        breakColumn();
    DrawPicture(img, columnLeft(), m_y, columnLeft() + w, m_y + h);
    m_y += h;
}

// ---------------------------------------------------------------- printers and output

QStringList ReportPrinter::printerNames()
{
    if (gPrinterOverride)
        return *gPrinterOverride;
    return QPrinterInfo::availablePrinterNames();
}

// Replaces the list that printerNames returns; std::nullopt goes back to the system's own. Print
// does not consult this list but asks the spooler for its queue.
void ReportPrinter::setInstalledPrinters(const std::optional<QStringList>& names)
{
    gPrinterOverride = names;
}

QString ReportPrinter::Devices(int i) const
{
    const QStringList names = printerNames();
    return i >= 0 && i < names.size() ? names.at(i) : QString();
}

namespace {
// The shaped glyphs of each text a document draws, by font: a report repeats
// its cell texts from row to row and page to page, and shaping them again for
// every item costs more than drawing them. The glyphs keep their font's own
// characters, so the written file's texts can still be searched and copied.
class ShapedTexts {
public:
    // The reference points into the cache and may be gone after the next call, which can empty the
    // table, so use it up first.
    const QList<QGlyphRun>& runs(const QFont& font, const QString& text)
    {
        // Comparing with the last font avoids building its key for a run of items that share it.
        // m_current is set again straight after the lookup that may grow m_byFont, since growth
        // can move the tables inside it.
        if (!(font == m_font) || !m_current) {
            m_font = font;
            m_current = &m_byFont[font.key()];
        }
        // Bounded: a document of ever new texts shapes afresh now and then.
        if (m_current->size() > 20000)
            m_current->clear();
        auto it = m_current->constFind(text);
        if (it != m_current->cend())
            return *it;
        QTextLayout layout(text, font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // Glyphs placed from the baseline, as a drawn text is.
        QList<QGlyphRun> runs = layout.glyphRuns();
        // The layout counts glyph positions from the top of the line. Taking the ascent off puts
        // the baseline at 0, so the run can be drawn at an item's baseline point: with an ascent
        // of 200, a glyph at 200 goes to 0.
        const double ascent = line.isValid() ? line.ascent() : 0;
        for (QGlyphRun& run : runs) {
            QList<QPointF> at = run.positions();
            for (QPointF& p : at)
                p.ry() -= ascent;
            run.setPositions(at);
        }
        return *m_current->insert(text, runs);
    }

private:
    // From the font's key to the text to its glyph runs.
    QHash<QString, QHash<QString, QList<QGlyphRun>>> m_byFont;
    QHash<QString, QList<QGlyphRun>>* m_current = nullptr;
    QFont m_font;
};

// The page's items on the painter. Pen, brush and font are set only when
// they change: a PDF page states each change, and most items of a page
// share them.
void renderItems(QPainter* painter, const PrintPage& p, double scale, ShapedTexts* shaped = nullptr)
{
    painter->save();
    // From here on one unit is one twip, as in the items; scale is the number of device units per
    // twip.
    painter->scale(scale, scale);
    painter->setRenderHint(QPainter::Antialiasing, false);
    enum class PenFor { Nothing, Text, Line };
    // No pen is assumed at first, so the first item that needs one sets it whatever its colour.
    PenFor penFor = PenFor::Nothing;
    QColor penColor;
    // Text and lines use different pens, a plain one and one 15 twips wide, so a change of use
    // counts as a change even when the colour is the same.
    auto usePen = [&](PenFor what, const QColor& color) {
        if (penFor == what && penColor == color)
            return;
        if (what == PenFor::Text)
            painter->setPen(color);
        else
            painter->setPen(QPen(color, 15));
        penFor = what;
        penColor = color;
    };
    bool noBrush = false;
    QFont font = painter->font();
    for (const PrintItem& it : p.items) {
        switch (it.kind) {
        case PrintItem::Text: {
            usePen(PenFor::Text, it.color);
            if (!(font == it.font)) {
                painter->setFont(it.font);
                font = it.font;
            }
            if (it.clip) {
                // Saved after pen and font are set, so restore brings back just what penColor and
                // font record. Setting them inside the clip would leave those records out of step
                // with the painter.
                painter->save();
                painter->setClipRect(it.rect);
            }
            const QPointF baseline(it.rect.left(), it.rect.top() + it.ascent);
            if (shaped) {
                // Ready-made glyph runs are for callers that draw many pages; the preview passes
                // no cache and lets the painter shape the text.
                for (const QGlyphRun& run : shaped->runs(it.font, it.text))
                    painter->drawGlyphRun(baseline, run);
            } else {
                painter->drawText(baseline, it.text);
            }
            if (it.clip)
                painter->restore();
            break;
        }
        case PrintItem::Line:
            usePen(PenFor::Line, it.color);
            painter->drawLine(it.rect.topLeft(), it.rect.bottomRight());
            break;
        case PrintItem::Box:
            // Filling touches neither pen nor brush, so the remembered state still holds, and the
            // frame drawn next lies on top of the fill.
            if (it.fill.isValid())
                painter->fillRect(it.rect, it.fill);
            if (it.frame) {
                usePen(PenFor::Line, it.color);
                if (!noBrush) {
                    painter->setBrush(Qt::NoBrush);
                    noBrush = true;
                }
                painter->drawRect(it.rect);
            }
            break;
        case PrintItem::Picture:
            painter->drawImage(it.rect, it.image);
            break;
        }
    }
    painter->restore();
}
}

// A page number outside the document draws nothing, as page() then gives an empty page.
void ReportPrinter::renderPage(QPainter* painter, int n, double scale) const
{
    renderItems(painter, page(n), scale);
}

// ---------------------------------------------------------------- print jobs

namespace {

constexpr double kTwipsPerMm = 1440.0 / 25.4;
// Papers this close (1 mm) are one paper.
constexpr double kSamePaper = kTwipsPerMm;

QSizeF twipsOf(const QPageSize& paper)
{
    return paper.size(QPageSize::Millimeter) * kTwipsPerMm;
}

// Compares the sides as they lie, so a turned sheet counts as different; callers that accept both
// ways test the transposed size too.
bool sameSize(const QSizeF& a, const QSizeF& b)
{
    return qAbs(a.width() - b.width()) <= kSamePaper && qAbs(a.height() - b.height()) <= kSamePaper;
}

// "A4(直印)", "80 x 200 mm(直印)": a paper as the clerk knows it, as it lies.
QString paperName(const QSizeF& twips)
{
    // The name is looked up for the upright size and the way it lies is added after it, so a sheet
    // of 297 by 210 mm is named as A4 with the landscape word. A square counts as portrait.
    const QSizeF upright(qMin(twips.width(), twips.height()), qMax(twips.width(), twips.height()));
    QString name;
    for (QPageSize::PageSizeId id :
         {QPageSize::A4, QPageSize::Letter, QPageSize::A5, QPageSize::B5, QPageSize::Legal}) {
        if (sameSize(upright, twipsOf(QPageSize(id)))) {
            name = QPageSize::name(id);
            break;
        }
    }
    if (name.isEmpty())
        name = QStringLiteral("%1 x %2 mm")
                   .arg(qRound(upright.width() / kTwipsPerMm))
                   .arg(qRound(upright.height() / kTwipsPerMm));
    return name + (twips.width() > twips.height() ? QStringLiteral("(橫印)") : QStringLiteral("(直印)"));
}

} // namespace

// The plan for one sheet. SheetWarning and the output both take it from placePages, so what the
// operator is told matches what is drawn.
struct ReportPrinter::Placed {
    int page = 0; // 1-based
    QPageSize sheet; // as the queue names it
    bool landscape = false;
    QSizeF sheetTwips; // as it lies
    double scale = 1; // page to sheet
    QPointF offset; // the page's top-left on the sheet, twips
};

// Chooses pages, paper, scale and position for a job without drawing anything. For a job to a
// file, no printer is asked and queue is left as it was.
QList<ReportPrinter::Placed> ReportPrinter::placePages(const PrintJobSetup& job, QString* queue) const
{
    QList<int> pages;
    // Page numbers outside the document are dropped, the others keep the order given. No list
    // means every page, whereas an empty list means none, and the result is then empty.
    if (job.pages) {
        for (int p : *job.pages)
            if (p >= 1 && p <= PageCount())
                pages.append(p);
    } else {
        for (int p = 1; p <= PageCount(); ++p)
            pages.append(p);
    }
    if (job.reverse)
        std::reverse(pages.begin(), pages.end());

    QList<QPageSize> papers;
    QPageSize queuePaper;
    if (job.outputFile.isEmpty()) {
        // The job's printer comes first, then the engine's device, then the spooler's default
        // queue. The name may still be empty, which Print checks.
        QString name = job.printer.isEmpty() ? m_device : job.printer;
        if (name.isEmpty())
            name = Spooler::defaultQueue();
        if (queue)
            *queue = name;
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        papers = info.supportedPageSizes();
        queuePaper = info.defaultPageSize();
    }

    QList<Placed> placed;
    for (int n : pages) {
        const QSizeF own = page(n).size;
        Placed pl;
        pl.page = n;
        // The paper chosen, or the page's own, by the name the queue gives it.
        const QSizeF wanted = job.paper && job.paper->isValid() ? twipsOf(*job.paper) : own;
        // Takes the queue's own entry for a matching paper, lying either way, so that the media
        // name sent later is one the queue knows.
        for (const QPageSize& s : papers)
            if (sameSize(twipsOf(s), wanted) || sameSize(twipsOf(s), wanted.transposed())) {
                pl.sheet = s;
                break;
            }
        if (!pl.sheet.isValid() && job.paper && job.paper->isValid()) {
            pl.sheet = *job.paper;
        } else if (!pl.sheet.isValid()) {
            // No match and no paper chosen: a printer gets its default paper, to which the page
            // may be shrunk, and a file gets a sheet of the page's own size. Twips divided by 20
            // are points.
            if (!pl.sheet.isValid())
                pl.sheet = job.outputFile.isEmpty() && queuePaper.isValid()
                    ? queuePaper
                    : QPageSize(QSizeF(qMin(own.width(), own.height()), qMax(own.width(), own.height())) / 20.0,
                                QPageSize::Point, QString(), QPageSize::ExactMatch);
        }
        // Without a chosen orientation each page decides for itself by being wider than tall, so
        // one job can mix both.
        pl.landscape = job.orientation ? *job.orientation == 1 : own.width() > own.height();
        const QSizeF s = twipsOf(pl.sheet);
        const QSizeF upright(qMin(s.width(), s.height()), qMax(s.width(), s.height()));
        pl.sheetTwips = pl.landscape ? upright.transposed() : upright;
        const QRectF room(QPointF(0, 0), pl.sheetTwips);
        // A page up to 1 mm too large still goes on at full size, so small differences between
        // paper definitions do not shrink it. A smaller page is not enlarged and sits at the top
        // left.
        if (own.width() <= room.width() + kSamePaper && own.height() <= room.height() + kSamePaper) {
            pl.offset = room.topLeft();
        } else {
            // Made smaller to fit whole, in the middle across and from the top.
            pl.scale = qMax(0.01, qMin(room.width() / own.width(), room.height() / own.height()));
            pl.offset = QPointF(room.left() + (room.width() - own.width() * pl.scale) / 2, room.top());
        }
        placed.append(pl);
    }
    return placed;
}

// Returns the question for the first page that would be made smaller, or an empty text when all go
// on at full size. It prints nothing, so it can be asked before Print with the same job.
QString ReportPrinter::SheetWarning(const PrintJobSetup& job) const
{
    QString where;
    for (const Placed& pl : placePages(job, &where)) {
        if (pl.scale >= 1)
            continue;
        // A job to a file has no queue name, so the file's path takes its place in the message.
        if (!job.outputFile.isEmpty())
            where = job.outputFile;
        const QSizeF own = page(pl.page).size;
        const QString pagePaper = paperName(own), sheetPaper = paperName(pl.sheetTwips);
        QString text;
        const QSizeF a4 = twipsOf(QPageSize(QPageSize::A4));
        if ((sameSize(own, a4) || sameSize(own, a4.transposed())) && !sameSize(pl.sheetTwips, a4)
            && !sameSize(pl.sheetTwips, a4.transposed()))
            text = where + QStringLiteral(":不是A4印表機\n");
        // The third text fills both places marked %3. Passing all three in one arg call keeps a
        // percent sign in a printer's name from being taken for a placeholder.
        text += QStringLiteral("報表的紙張是%1,印表機「%2」的紙張是%3。\n報表將縮小印在%3的紙上,確定要列印嗎?")
                    .arg(pagePaper, where, sheetPaper);
        return text;
    }
    return QString();
}

// Needs at least one sheet, since the first one sets up the writer; its callers turn an empty plan
// away before.
bool ReportPrinter::renderSheets(const QList<Placed>& placed, const QString& path, QString* error) const
{
    // Writes beside the target and replaces it at commit, so a failed run leaves an earlier file
    // of that name untouched.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    auto layoutOfSheet = [](const Placed& pl) {
        const QSizeF s = twipsOf(pl.sheet);
        const QSizeF upright(qMin(s.width(), s.height()), qMax(s.width(), s.height()));
        // A named paper keeps its name (the queue's media); its size is the
        // upright one, turned by the orientation.
        const QPageSize size = sameSize(twipsOf(pl.sheet), upright)
            ? pl.sheet
            : QPageSize(upright / 20.0, QPageSize::Point, pl.sheet.name(), QPageSize::ExactMatch);
        // No margins here, because the items' positions already include those of the page.
        return QPageLayout(size, pl.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    };
    bool done = true;
    {
        // The block ends the writer's life before the commit below, so the PDF is complete in out
        // when it replaces the target.
        QPdfWriter writer(&out);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("TOV"));
        // The first sheet's layout has to be set before the painter begins, as that opens page
        // one.
        writer.setPageLayout(layoutOfSheet(placed.first()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            done = false;
            if (error)
                *error = tr("the output cannot be opened");
        } else {
            // Dots per twip: 600 / 1440, so an inch of 1440 twips becomes 600 dots.
            const double dpi = writer.resolution() / 1440.0;
            ShapedTexts shaped;
            for (int i = 0; i < placed.size(); ++i) {
                const Placed& pl = placed.at(i);
                if (i > 0) {
                    // The layout counts for the page that newPage starts, so it has to be set
                    // before that call.
                    writer.setPageLayout(layoutOfSheet(pl));
                    writer.newPage();
                }
                painter.save();
                // The offset is in sheet twips and is not shrunk with the page, so it is applied
                // in dots before renderItems scales by dpi * pl.scale.
                painter.translate(pl.offset * dpi);
                renderItems(&painter, page(pl.page), dpi * pl.scale, &shaped);
                painter.restore();
            }
            painter.end();
        }
    }
    if (!done) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

// Bounds of zero or less are open ends: (0, 0) writes all pages, (3, 0) from page 3 to the last.
// No printer is involved, and the pages keep their own paper.
bool ReportPrinter::writePdf(const QString& path, int fromPage, int toPage, QString* error)
{
    if (PageCount() == 0) {
        if (error)
            *error = tr("no page to print");
        return false;
    }
    // Each page on its own paper.
    PrintJobSetup job;
    job.outputFile = path;
    job.pages = PagesInRange(fromPage <= 0 ? 1 : fromPage, toPage <= 0 ? PageCount() : toPage, PageCount());
    const QList<Placed> placed = placePages(job, nullptr);
    if (placed.isEmpty()) {
        if (error)
            *error = tr("no page in the range");
        return false;
    }
    return renderSheets(placed, path, error);
}

bool ReportPrinter::PrintDoc(int fromPage, int toPage)
{
    PrintJobSetup job;
    job.outputFile = m_outputFile;
    // With both bounds at zero the list stays unset and all pages print; (0, 3) prints 1 to 3. A
    // range wholly beyond the last page gives an empty list, and Print then fails.
    if (fromPage > 0 || toPage > 0)
        job.pages = PagesInRange(fromPage <= 0 ? 1 : fromPage, toPage <= 0 ? PageCount() : toPage, PageCount());
    return Print(job);
}

// The end is cut to the page count, so 3 to 9 of 5 gives 3, 4, 5. A start below 1 or an end before
// the start gives an empty list.
QList<int> ReportPrinter::PagesInRange(int fromPage, int toPage, int pageCount)
{
    QList<int> pages;
    if (fromPage < 1 || toPage < fromPage)
        return pages;
    for (int p = fromPage; p <= qMin(toPage, pageCount); ++p)
        pages.append(p);
    return pages;
}

QList<int> ReportPrinter::PagesInRange(const QString& range, int pageCount)
{
    // Read whole or not at all: a part that cannot be read may be the very
    // page the clerk wanted, and the rest is not what was asked for.
    QList<int> pages;
    for (const QString& part : range.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() > 2)
            return {};
        bool fromOk = false, toOk = false;
        // A single number is both first and last of its part. "3-", "5-3" and an empty text all
        // fail the test below and void the whole range.
        const int from = ends.first().trimmed().toInt(&fromOk);
        const int to = ends.last().trimmed().toInt(&toOk);
        if (!fromOk || !toOk || from < 1 || to < from)
            return {};
        pages += PagesInRange(from, to, pageCount);
    }
    // Overlapping parts print once and in page order: "2,1-3" gives 1, 2, 3.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

bool ReportPrinter::Print(const PrintJobSetup& job)
{
    // Both are cleared first, so after a return they speak of this call. m_noPrinter tells a
    // missing printer from other failures.
    m_printError.clear();
    m_noPrinter = false;
    if (PageCount() == 0) {
        m_printError = QStringLiteral("沒有可列印的頁面");
        return false;
    }
    QString queue;
    const QList<Placed> placed = placePages(job, &queue);
    if (placed.isEmpty()) {
        m_printError = QStringLiteral("沒有可列印的頁面");
        return false;
    }
    // For a file the job ends here; copies and printer options play no part.
    if (!job.outputFile.isEmpty()) {
        QString why;
        if (!renderSheets(placed, job.outputFile, &why)) {
            m_printError = QStringLiteral("無法寫入檔案「%1」：%2").arg(job.outputFile, why);
            return false;
        }
        return true;
    }
    // Checked before drawing, so no PDF is made for a printer that is not there.
    if (queue.isEmpty() || !Spooler::hasQueue(queue)) {
        m_noPrinter = true;
        m_printError
            = queue.isEmpty() ? QStringLiteral("本機沒有安裝印表機") : QStringLiteral("找不到印表機「%1」").arg(queue);
        return false;
    }
    // The object removes its file when it leaves this function, so the file exists for as long as
    // submitPdf runs.
    QTemporaryFile pdf(QDir::tempPath() + QStringLiteral("/tov-print-XXXXXX.pdf"));
    QString why;
    if (!pdf.open()) {
        m_printError = QStringLiteral("印表機「%1」無法列印(%2)").arg(queue, pdf.errorString());
        return false;
    }
    // Opening served to reserve a unique name. It is closed because renderSheets writes to that
    // path through a file of its own.
    pdf.close();
    if (!renderSheets(placed, pdf.fileName(), &why)) {
        m_printError = QStringLiteral("印表機「%1」無法列印(%2)").arg(queue, why);
        return false;
    }
    // The sheet and its orientation as the queue names them, then what the
    // clerk chose.
    Spooler::Options options;
    // Paper and orientation are given once for the job, from its first sheet; the sheets inside
    // the PDF carry their own sizes.
    options.append({QStringLiteral("media"), placed.first().sheet.key()});
    if (placed.first().landscape)
        options.append({QStringLiteral("landscape"), QStringLiteral("true")});
    // Zero copies sends no option and leaves the number to the queue. Collating is sent just for
    // more than one copy, where it makes a difference.
    if (job.copies > 0) {
        options.append({QStringLiteral("copies"), QString::number(job.copies)});
        if (job.copies > 1 && job.collate)
            options.append({QStringLiteral("Collate"), QStringLiteral("True")});
    }
    options.append(job.options);
    const Spooler::Submitted sent = Spooler::submitPdf(queue, pdf.fileName(), QStringLiteral("TOV"), options);
    // Job number 0 means the spooler did not take the job; its own message and its word on a
    // missing queue are passed on.
    if (sent.job == 0) {
        m_noPrinter = sent.missing;
        m_printError = sent.error;
        return false;
    }
    return true;
}

// Turns the dialog's answer into a job. Keys that are missing keep the meaning of "not chosen", so
// placePages and Print fall back to each page's own values or the queue's.
PrintJobSetup ReportPrinter::jobFromAnswer(const QVariantMap& v, int pageCount)
{
    PrintJobSetup job;
    job.printer = v.value(QStringLiteral("printer")).toString();
    job.outputFile = v.value(QStringLiteral("outputFile")).toString();
    // A file wins over a printer when both are named.
    if (!job.outputFile.isEmpty())
        job.printer.clear();
    // No range: every page.
    if (v.contains(QStringLiteral("pageRange")))
        job.pages = PagesInRange(v.value(QStringLiteral("pageRange")).toString(), pageCount);
    job.reverse = v.value(QStringLiteral("reverse")).toBool();
    job.copies = v.value(QStringLiteral("copies"), 0).toInt();
    job.collate = v.value(QStringLiteral("collate"), true).toBool();
    const double w = v.value(QStringLiteral("paperWidth")).toDouble(),
                 h = v.value(QStringLiteral("paperHeight")).toDouble();
    // Both sides must be above zero, or the paper counts as not chosen. The fuzzy match lets a
    // size close to a standard paper become that paper.
    if (w > 0 && h > 0)
        job.paper = QPageSize(QSizeF(w, h), QPageSize::Millimeter, v.value(QStringLiteral("paperName")).toString(),
                              QPageSize::FuzzyMatch);
    if (v.contains(QStringLiteral("orientation")))
        job.orientation = v.value(QStringLiteral("orientation")).toInt() == 1 ? 1 : 0;
    const QStringList o = v.value(QStringLiteral("options")).toStringList();
    // Names and values alternate in one flat list; a last name without a value is left out, so
    // "a", "1", "b" gives one option.
    for (int i = 0; i + 1 < o.size(); i += 2)
        job.options.append({o.at(i), o.at(i + 1)});
    return job;
}

// Kind 2 asks for a print job and fills it, any other kind changes the page set-up. Returns false
// without changing anything when the dialog is left without an answer; printing itself is up to
// the caller.
bool ReportPrinter::PrintDialog(int kind, PrintJobSetup* job)
{
    const bool printerChoice = kind == 2;
    const QString printer = m_device.isEmpty() ? Spooler::defaultQueue() : m_device;
    // The dialog opens on the paper and orientation of the page on screen.
    const QSizeF shown = PageCount() > 0 ? page(m_previewPage).size : QSizeF(PageWidth(), PageHeight());
    // The print dialog shows the paper of the laid-out page, the page set-up the paper for pages
    // still to come. Both are sent upright, the shorter side as width, with the orientation apart.
    const QSizeF paperMm = printerChoice ? shown / kTwipsPerMm : m_paper.size(QPageSize::Millimeter);
    UiRequest req{printerChoice ? QStringLiteral("printDialog") : QStringLiteral("pageSetup"),
                  {{QStringLiteral("printer"), printer},
                   {QStringLiteral("printers"), printerNames()},
                   {QStringLiteral("orientation"), printerChoice ? int(shown.width() > shown.height()) : m_orientation},
                   {QStringLiteral("paperWidth"), qMin(paperMm.width(), paperMm.height())},
                   {QStringLiteral("paperHeight"), qMax(paperMm.width(), paperMm.height())},
                   {QStringLiteral("pageCount"), PageCount()},
                   {QStringLiteral("currentPage"), m_previewPage},
                   {QStringLiteral("copies"), Spooler::defaultCopies(printer)}}};
    const UiAnswer a = Ui::instance().run(req);
    if (!a.ok)
        return false;
    if (!printerChoice) {
        if (a.values.contains(QStringLiteral("printer")))
            m_device = a.values.value(QStringLiteral("printer")).toString();
        if (a.values.contains(QStringLiteral("orientation")))
            setOrientation(a.values.value(QStringLiteral("orientation")).toInt());
        // Read through jobFromAnswer for its paper alone. The new paper and orientation act on
        // pages begun later; pages already laid out keep their size.
        const PrintJobSetup chosen = jobFromAnswer(a.values, PageCount());
        if (chosen.paper)
            setPaper(*chosen.paper);
        return true;
    }
    const PrintJobSetup chosen = jobFromAnswer(a.values, PageCount());
    // The printer chosen stays the device of later prints; a file is for
    // this print alone.
    if (!chosen.printer.isEmpty())
        m_device = chosen.printer;
    if (job)
        *job = chosen;
    return true;
}
