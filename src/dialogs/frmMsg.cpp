/*
 * Shows a short notice that goes away by itself after some seconds, or sooner on a key or a click.
 * SHOWMSG checks its arguments and sends the request through Ui; run fills a notice, starts its
 * timer and shows it modally. Timer ticks, keys and clicks all end in closeNotice. The notice is
 * deleted when it closes, so each object serves for one showing.
 */
#include "dialogs/frmMsg.h"

#include "app/Globals.h"
#include "core/Err.h"
#include "core/ErrorLog.h"
#include "core/Ui.h"
#include "core/VbColor.h"
#include "dialogs/FormWindows.h"
#include "dialogs/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
// Length of one tick, shared by all notices. It is read in prepare, so a change does not affect a
// notice already running.
int gTickMs = 1000;

QRect twips(int left, int top, int width, int height)
{
    return QRect(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

void colourText(QWidget* w, quint32 text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, VbColor(text));
    w->setPalette(p);
}
}

int frmMsg::tickInterval() { return gTickMs; }
// Zero or a negative value restores the normal second.
void frmMsg::setTickInterval(int ms) { gTickMs = ms > 0 ? ms : 1000; }

// A missing or null value means 3 seconds. On false *seconds is not written.
bool frmMsg::SecondsOf(const QVariant& pvSeconds, int* seconds)
{
    int s = 3;
    if (pvSeconds.isValid() && !pvSeconds.isNull()) {
        bool ok = false;
        const double d = pvSeconds.toDouble(&ok);
        // Whole-number conversion rounds half to even, as the 16-bit
        // conversion of the original does.
        const double r = std::nearbyint(d);
        // With half to even, 2.5 gives 2 and 3.5 gives 4; 32767.4 still fits, while 32767.5
        // becomes 32768 and is refused. NaN passes both range comparisons, so isfinite has to
        // catch it.
        if (!ok || !std::isfinite(d) || r < -32768 || r > 32767)
            return false;
        s = int(r);
    }
    if (seconds)
        *seconds = s;
    return true;
}

// A bad argument is raised as error 6 or 13 and passed to ErrMsg, and no notice appears. A null
// message is allowed and shows an empty text.
void frmMsg::SHOWMSG(const QVariant& pvMsg, const QVariant& pvSeconds)
{
    int seconds = 3;
    if (!SecondsOf(pvSeconds, &seconds)) {
        Err().raise(6, QStringLiteral("Overflow: ") + pvSeconds.toString());
        ErrMsg(QStringLiteral("frmMsg_ShowMsg"));
        return;
    }
    if (pvMsg.isValid() && !pvMsg.isNull() && !pvMsg.canConvert<QString>()) {
        Err().raise(13, QStringLiteral("Type mismatch"));
        ErrMsg(QStringLiteral("frmMsg_ShowMsg"));
        return;
    }
    Ui::instance().run({QStringLiteral("frmMsg"),
                        {{QStringLiteral("msg"), pvMsg.toString()}, {QStringLiteral("seconds"), seconds}}});
}

frmMsg::frmMsg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    KeepOwnKeys(this);
    setObjectName(QStringLiteral("frmMsg"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose); // each close unloads the notice
    setFixedSize(TwipsToPx(kWidth), TwipsToPx(kHeight));
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, VbColor(0x00C00000));
    setPalette(back);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(twips(60, 0, 6660, 3810));
    m_frame->setFrameShape(QFrame::Box);
    m_frame->installEventFilter(this);

    m_txt = new QPlainTextEdit(m_frame);
    m_txt->setObjectName(QStringLiteral("txtMsg"));
    // Child positions count from the frame, which starts 60 twips in, so form positions are
    // reduced by 60: 1020 becomes 960. The frame's top is 0, so heights need no change.
    m_txt->setGeometry(twips(1020 - 60, 660, 4785, 2835));
    m_txt->setReadOnly(true);
    QPalette tp = m_txt->palette();
    tp.setColor(QPalette::Base, VbColor(0x00C0FFFF));
    tp.setColor(QPalette::Text, VbColor(0x000000C0));
    m_txt->setPalette(tp);
    QFont tf(QStringLiteral("Times New Roman"));
    tf.setPointSizeF(15.75);
    tf.setBold(true);
    m_txt->setFont(tf);
    m_txt->installEventFilter(this);
    m_txt->viewport()->installEventFilter(this);

    m_logo = new QLabel(m_frame);
    m_logo->setObjectName(QStringLiteral("imgLogo"));
    m_logo->setGeometry(twips(180 - 60, 750, 615, 585));
    m_logo->setScaledContents(true);
    m_logo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(64, 64));

    m_custName = new QLabel(m_frame);
    m_custName->setObjectName(QStringLiteral("lblCustName"));
    m_custName->setGeometry(twips(150 - 60, 210, 2625, 375));
    QFont cf(QStringLiteral("Arial"));
    cf.setPointSizeF(14.25);
    m_custName->setFont(cf);
    colourText(m_custName, 0x00FFFF80);

    m_lblMsg = new QLabel(m_frame);
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    m_lblMsg->move(TwipsToPx(5295 - 60), TwipsToPx(150));
    m_lblMsg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont mf(QStringLiteral("Times New Roman"));
    mf.setPointSize(18);
    mf.setBold(true);
    m_lblMsg->setFont(mf);
    colourText(m_lblMsg, 0x00FFFF80);

    // Loading: the site's name and the program's description; the timer
    // waits until SHOWMSG sets its interval.
    m_custName->setText(gCustName);
    const QString description = QGuiApplication::applicationDisplayName();
    m_lblMsg->setText(description.isEmpty() ? gAppTitle : description);
    // Must follow the font and text settings, since the width measured below depends on both.
    m_lblMsg->adjustSize();
    // A description longer than the room right of its place grows to the
    // left, so it shows whole inside the frame.
    const int room = m_frame->width() - TwipsToPx(60);
    // With room for 440 pixels and a label 200 wide, the label moves to 240. One wider than the
    // room starts at 0, so its beginning stays in view.
    if (m_lblMsg->geometry().right() >= room)
        m_lblMsg->move(std::max(0, room - m_lblMsg->width()), m_lblMsg->y());
    m_txt->clear();

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &frmMsg::tick);

    // Must come after the last child is created. Controls that already have the filter are not
    // called twice: Qt moves an installed filter instead of adding it again.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

frmMsg::~frmMsg() = default;

bool frmMsg::timerActive() const { return m_timer->isActive(); }

// Resets the tick count and starts the timer last, so the first tick finds the message and the
// limit in place.
void frmMsg::prepare(const QString& message, int seconds)
{
    m_seconds = seconds;
    m_ticks = 0;
    m_timer->setInterval(gTickMs);
    m_txt->setPlainText(message);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    m_timer->start();
}

void frmMsg::run(const QString& message, int seconds)
{
    prepare(message, seconds);
    // With delete on close set, exec deletes this object before it returns. Create the notice with
    // new, and touch no member after this line.
    exec();
}

// With 3 seconds, ticks 1 and 2 beep and tick 3 closes. A limit of 1, 0 or less closes at the
// first tick without a beep.
void frmMsg::tick()
{
    ++m_ticks;
    if (m_ticks < m_seconds)
        Beep();
    else
        closeNotice();
}

void frmMsg::closeNotice()
{
    // Stopped first, so no further tick can arrive while the notice is closing.
    m_timer->stop();
    done(QDialog::Accepted);
    close(); // unloads (delete on close)
}

bool frmMsg::closesOnKey(const QKeyEvent* e) const
{
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter
        || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Tab)
        return true;
    // Any key that yields a character closes the notice, except Delete, whose character is 127.
    // Arrows and function keys yield none.
    return !e->text().isEmpty() && e->text().at(0).unicode() != 127;
}

// Reached when the dialog itself has the focus; keys sent to its controls are caught in
// eventFilter.
void frmMsg::keyPressEvent(QKeyEvent* e)
{
    if (closesOnKey(e)) {
        e->accept();
        closeNotice();
        return;
    }
    e->accept(); // arrows and function keys do nothing
}

bool frmMsg::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::KeyPress) {
            if (closesOnKey(k))
                closeNotice();
            return true; // the notice sees every key first; its controls get none
        }
        // Qt sends this event ahead of the key press itself; closing is left to the KeyPress that
        // follows, so one key acts once.
        return false;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        // Clicks on the text arrive at the viewport, not at the text box, so both are tested.
        if (o == m_txt->viewport() || o == m_txt || o == m_frame) {
            closeNotice();
            return true;
        }
        // The picture and the labels take their clicks without passing
        // them on to the background.
        if (o == m_logo || o == m_custName || o == m_lblMsg)
            return true;
    }
    return QDialog::eventFilter(o, e);
}
