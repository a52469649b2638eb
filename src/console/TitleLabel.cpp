#include "console/TitleLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>
#include <QToolTip>

namespace {
// More than any line of the label can hold: a longer text is laid out only
// this far, so a note of any length draws at once.
constexpr qsizetype kLaidOut = 4000;

QString withLineSeparators(QString text)
{
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}
} // namespace

TitleLabel::TitleLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TitleLabel::textWidthFor(int labelWidth) const
{
    const QMargins m = contentsMargins();
    return std::max(1, labelWidth - m.left() - m.right() - 2 * margin() - 2);
}

TitleLabel::Lines TitleLabel::layOut(const QFont& font, int width, int maxLines, qsizetype laidOut) const
{
    Lines out;
    const QString all = text();
    const QString laid = withLineSeparators(all.left(laidOut));
    QTextLayout layout(laid, font, const_cast<TitleLabel*>(this));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lastStart = 0;
    bool more = false;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (out.lines.size() == maxLines) {
            more = true;
            break;
        }
        lastStart = line.textStart();
        out.lines << laid.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
    }
    layout.endLayout();
    more = more || all.size() > laidOut;
    if (more && !out.lines.isEmpty()) {
        // The last line shows as much of the rest as fits, and says there is more.
        QString rest = laid.mid(lastStart);
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        const QFontMetrics fm(font, const_cast<TitleLabel*>(this));
        out.lines.last() = fm.elidedText(rest + QChar(0x2026), Qt::ElideRight, width);
        out.whole = false;
    }
    return out;
}

TitleLabel::Lines TitleLabel::linesFor(int textWidth) const
{
    return layOut(font(), textWidth, kMaxLines, kLaidOut);
}

QStringList TitleLabel::shownLines() const
{
    return linesFor(textWidthFor(width())).lines;
}

bool TitleLabel::showsWhole() const
{
    return linesFor(textWidthFor(width())).whole;
}

QStringList TitleLabel::toolTipLines() const
{
    // The screen less a margin all round, and less the label's own tip below
    // the text, in the font tips are drawn in.
    const QScreen* shown = screen();
    const QRect room = shown ? shown->availableGeometry() : QRect(0, 0, 800, 600);
    const QFontMetrics fm(QToolTip::font());
    const int width = std::max(1, room.width() * 9 / 10);
    const int ownLines = toolTip().isEmpty() ? 0 : 2;
    const int maxLines = std::max(1, room.height() * 9 / 10 / fm.lineSpacing() - ownLines);
    // Laid out no further than those lines can hold, so a note of any length
    // is shown at once.
    const qsizetype laidOut = qsizetype(maxLines) * (width / 2 + 1);
    return layOut(QToolTip::font(), width, maxLines, laidOut).lines;
}

QString TitleLabel::shownToolTip() const
{
    if (showsWhole())
        return toolTip();
    // Each line as laid out: the tip breaks none of them again.
    QStringList lines = toolTipLines();
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    QString tip
        = QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
    if (!toolTip().isEmpty())
        tip += QStringLiteral("<p>") + toolTip().toHtmlEscaped() + QStringLiteral("</p>");
    return tip;
}

int TitleLabel::heightForWidth(int width) const
{
    const int lines = std::max<int>(1, int(linesFor(textWidthFor(width)).lines.size()));
    const QMargins m = contentsMargins();
    return lines * fontMetrics().lineSpacing() + m.top() + m.bottom() + 2 * margin() + 2;
}

QSize TitleLabel::sizeHint() const
{
    // The width is the row's to give (the policy ignores it); the height is
    // that of the lines at the present width.
    return QSize(fontMetrics().horizontalAdvance(text().left(8)), heightForWidth(width()));
}

QSize TitleLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return QSize(0, fontMetrics().lineSpacing() + m.top() + m.bottom() + 2 * margin() + 2);
}

bool TitleLabel::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && !showsWhole()) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), shownToolTip(), this);
        return true;
    }
    return QLabel::event(e);
}

void TitleLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect r = contentsRect().adjusted(margin() + 1, margin() + 1, -margin() - 1, -margin() - 1);
    const QStringList lines = linesFor(r.width()).lines;
    const int step = fontMetrics().lineSpacing();
    int top = r.top() + (r.height() - int(lines.size()) * step) / 2;
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    for (const QString& line : lines) {
        p.drawText(QRect(r.left(), top, r.width(), step),
                   int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine, line);
        top += step;
    }
}
