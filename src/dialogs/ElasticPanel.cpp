/*
 * Draws a caption over a percentage gauge in a frameless panel. The setters store state and ask
 * for a repaint, and paintEvent reads that state back. Colours and font are kept in the widget's
 * own palette and font, while fill mode follows the parent's resizes through an event filter.
 */
#include "dialogs/ElasticPanel.h"

#include "core/Ui.h"

#include <QEvent>
#include <QPainter>

ElasticPanel::ElasticPanel(QWidget* parent) : QFrame(parent), m_floodColor(0x00, 0x00, 0x80)
{
    // Without this a child widget does not paint its own Window colour, which setBackColor sets.
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
}

ElasticPanel::~ElasticPanel() = default;

void ElasticPanel::setCaption(const QString& text)
{
    if (text == m_caption)
        return;
    m_caption = text;
    update();
}

void ElasticPanel::setCaptionAlignment(Qt::Alignment a)
{
    m_align = a;
    update();
}

void ElasticPanel::setWordWrap(bool on)
{
    m_wordWrap = on;
    update();
}

void ElasticPanel::setFloodPercent(int percent)
{
    // Clamped before the comparison, so 150 on a full gauge becomes 100 and causes no repaint.
    percent = std::clamp(percent, 0, 100);
    if (percent == m_flood)
        return;
    m_flood = percent;
    update();
}

void ElasticPanel::setFloodColor(const QColor& c)
{
    m_floodColor = c;
    update();
}

QColor ElasticPanel::backColor() const { return palette().color(QPalette::Window); }

void ElasticPanel::setBackColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

QColor ElasticPanel::foreColor() const { return palette().color(QPalette::WindowText); }

void ElasticPanel::setForeColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

void ElasticPanel::setFontName(const QString& name)
{
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

void ElasticPanel::setFontSize(double points)
{
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

void ElasticPanel::setFillParent(bool on)
{
    if (on == m_fill)
        return;
    m_fill = on;
    if (QWidget* p = parentWidget()) {
        if (on) {
            p->installEventFilter(this);
            // The filter sees only later resizes, so the parent's present size is taken at once.
            setGeometry(p->contentsRect());
        } else {
            p->removeEventFilter(this);
        }
    }
}

bool ElasticPanel::eventFilter(QObject* o, QEvent* e)
{
    if (m_fill && o == parentWidget() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->contentsRect());
    // The resize is passed on, not consumed, so the parent still handles it.
    return QFrame::eventFilter(o, e);
}

void ElasticPanel::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    QPainter p(this);
    const QRect r = contentsRect();
    // The gauge goes first so that the caption lies on top of it.
    if (m_flood > 0) {
        QRect g = r;
        // Multiplying before dividing keeps the integer result from dropping to 0: 250 px at 33
        // percent is 8250 / 100 = 82.
        g.setWidth(r.width() * m_flood / 100);
        p.fillRect(g, m_floodColor);
    }
    if (!m_caption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        int flags = int(m_align);
        if (m_wordWrap)
            flags |= Qt::TextWordWrap;
        // The caption stays whole; what is drawn is held (a store's reply
        // can run to megabytes, laid out again at every paint).
        p.drawText(r.adjusted(2, 1, -2, -1), flags, LineText(m_caption));
    }
}
