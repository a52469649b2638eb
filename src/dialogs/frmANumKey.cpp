/*
 * Collects a short text from large buttons or the keyboard. Both ways end in the same few methods:
 * append, backspace and setText change m_text, while confirm and leave end the modal loop. The
 * static calls build an argument map and go through the UI seam, whose handler comes back to run()
 * on the shared instance; run() prepares, blocks in exec() and then reads m_confirmed. m_text
 * holds the real characters while the display may show asterisks, so a change of text has to go
 * through setText. Because the instance is reused, prepare() must reset what the last entry left.
 */
#include "dialogs/frmANumKey.h"

#include "app/Globals.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/Twips.h"
#include "dialogs/MainForm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

const QString frmANumKey::kLoadedStatus = QStringLiteral("英文/數字輸入視窗");

namespace {
// Converts each of the four numbers by itself: twips(60, 1080, 5775, 4185) gives 4, 72, 385 and
// 279 pixels.
QRect twips(int left, int top, int width, int height)
{
    return QRect(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

QPushButton* key(QWidget* parent, const QString& caption, const QRect& geometry, double points)
{
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(geometry);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(points);
    f.setBold(true);
    b->setFont(f);
    QPalette p = b->palette();
    p.setColor(QPalette::Button, VbColor(0x00E0E0E0));
    b->setPalette(p);
    // Buttons in a dialog are auto-default unless told otherwise; without this a focused key would
    // take the default role away from m_enter.
    b->setAutoDefault(false);
    return b;
}

QVariantMap requestArgs(const char* mode, const QVariant& header, const QVariant& pvDefault)
{
    QVariantMap args{{QStringLiteral("mode"), QString::fromLatin1(mode)}};
    // An invalid QVariant means the caller gave no value, and its entry is left out. A valid but
    // empty string is still sent.
    if (header.isValid())
        args.insert(QStringLiteral("header"), header.toString());
    if (pvDefault.isValid())
        args.insert(QStringLiteral("default"), pvDefault.toString());
    return args;
}

bool ask(QString* out, const QVariantMap& args)
{
    const UiAnswer a = Ui::instance().run({QStringLiteral("frmANumKey"), args});
    // On a refusal *out keeps what the caller had in it.
    if (!a.ok)
        return false;
    if (out)
        *out = a.values.value(QStringLiteral("text")).toString();
    return true;
}
}

bool frmANumKey::ShowInput(QString* pvInputText, const QVariant& pvDefault)
{
    return ask(pvInputText, requestArgs("ShowInput", QVariant(), pvDefault));
}

bool frmANumKey::ShowInput2(QString* pvInputText, const QVariant& pvHeader, const QVariant& pvDefault)
{
    // A missing header is turned into an empty string, which is a valid QVariant, so this mode
    // sends a "header" entry in either case.
    return ask(pvInputText, requestArgs("ShowInput2", pvHeader.isValid() ? pvHeader : QString(), pvDefault));
}

bool frmANumKey::EnterPWD(QString* pvInputText, const QVariant& pvDefault)
{
    return ask(pvInputText, requestArgs("EnterPWD", QVariant(), pvDefault));
}

bool frmANumKey::AskAccessCode(const QVariant& pvHeader)
{
    // A cancelled entry and a wrong code both give false; the caller cannot tell them apart.
    QString entered;
    if (!ShowInput2(&entered, pvHeader))
        return false;
    return entered == AccessCode();
}

frmANumKey* frmANumKey::instance()
{
    // The QPointer turns null if the main form destroys the keypad as its child, so the next call
    // builds a new one instead of using a dangling pointer.
    static QPointer<frmANumKey> pad;
    if (!pad)
        pad = new frmANumKey(gMainForm);
    return pad;
}

frmANumKey::frmANumKey(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
{
    KeepOwnKeys(this);
    setObjectName(QStringLiteral("frmANumKey"));
    setModal(true);
    // The inside holds the keys and, below them, the status bar whole.
    resize(TwipsToPx(kWidth), TwipsToPx(kHeight));
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, VbColor(0x00C0C0C0));
    setPalette(back);

    m_disp = new QLineEdit(this);
    m_disp->setObjectName(QStringLiteral("txtDisp"));
    m_disp->setGeometry(twips(4440, 240, 5955, 675));
    m_disp->setReadOnly(true);
    m_disp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_disp->setFocusPolicy(Qt::NoFocus);
    QPalette dp = m_disp->palette();
    dp.setColor(QPalette::Base, VbColor(0x0080FFFF));
    m_disp->setPalette(dp);
    QFont df(QStringLiteral("Times New Roman"));
    df.setPointSize(24);
    df.setBold(true);
    m_disp->setFont(df);

    auto* letters = new ElasticPanel(this);
    letters->setObjectName(QStringLiteral("vsElastic1"));
    letters->setGeometry(twips(60, 1080, 5775, 4185));
    static const int colLeft[] = {120, 1050, 1995, 2925, 3870, 4800};
    static const int rowTop[] = {105, 900, 1725, 2535, 3360};
    const QString captions = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (int i = 0; i < captions.size(); ++i) {
        // Six keys to a row: "I" is i = 8, so column 2 of row 1. "Z" is i = 25, column 1 of row 4,
        // which leaves the last cell of that row free for "-".
        QPushButton* b = key(letters, captions.mid(i, 1), twips(colLeft[i % 6], rowTop[i / 6], 885, 735), 21.75);
        b->setObjectName(QStringLiteral("cmdAlpha_") + captions.at(i));
        m_alpha.append(b);
    }
    QPushButton* minus = key(letters, QStringLiteral("-"), twips(colLeft[5], rowTop[4], 885, 735), 21.75);
    minus->setObjectName(QStringLiteral("cmdAlpha_-"));
    m_alpha.append(minus);
    // m_enter is still null while these connections are made. The lambdas read the member only
    // when a key is clicked, and by then the constructor has set it.
    for (QPushButton* b : m_alpha)
        connect(b, &QPushButton::clicked, this, [this, b] {
            append(b->text());
            m_enter->setFocus();
        });

    // 7 8 9 / 4 5 6 / 1 2 3 / 0 00
    static const int numCol[] = {5970, 7140, 8310};
    static const int numTop[] = {1080, 2130, 3180, 4230};
    const QStringList digits{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("4"),
                             QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("2"),
                             QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("00")};
    // The order of the list sets the place: "0" is i = 9, column 0 of the fourth row, and "00" is
    // column 1. Column 2 of that row is where m_del goes.
    for (int i = 0; i < digits.size(); ++i) {
        QPushButton* b = key(this, digits[i], twips(numCol[i % 3], numTop[i / 3], 1000, 1000), 24);
        b->setObjectName(QStringLiteral("cmdNum_") + digits[i]);
        m_num.append(b);
        connect(b, &QPushButton::clicked, this, [this, b] {
            append(b->text());
            m_enter->setFocus();
        });
    }

    m_del = key(this, QStringLiteral("清除"), twips(8310, 4230, 1000, 1000), 18);
    m_del->setObjectName(QStringLiteral("cmdDel"));
    m_back = key(this, QString(), twips(9450, 1080, 1000, 1000), 18);
    m_back->setObjectName(QStringLiteral("cmdBack"));
    m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_back->setIconSize(QSize(TwipsToPx(600), TwipsToPx(600)));
    m_exit = key(this, QStringLiteral("離開"), twips(9450, 2130, 1000, 1000), 18);
    m_exit->setObjectName(QStringLiteral("cmdExit"));
    m_enter = key(this, QStringLiteral("確定"), twips(9420, 3180, 1035, 2055), 18);
    m_enter->setObjectName(QStringLiteral("cmdEnter"));
    m_enter->setDefault(true);
    connect(m_del, &QPushButton::clicked, this, [this] { setText(QString()); });
    connect(m_back, &QPushButton::clicked, this, [this] { backspace(); });
    connect(m_exit, &QPushButton::clicked, this, [this] { leave(); });
    connect(m_enter, &QPushButton::clicked, this, [this] { confirm(); });

    m_elaSBar = new ElasticPanel(this);
    m_elaSBar->setObjectName(QStringLiteral("elaSBar"));
    m_elaSBar->setGeometry(twips(0, 5370, 10530, 645));
    m_elaMsg = new ElasticPanel(m_elaSBar);
    m_elaMsg->setObjectName(QStringLiteral("elaMsg"));
    m_elaMsg->setGeometry(twips(180, 120, 10155, 420));

    // The keypad sees every key before its controls do.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    load();
}

frmANumKey::~frmANumKey() = default;

// Runs from the constructor and from the close box. The text is seen in the EnterPWD mode, where
// prepare() leaves the caption alone; the other modes write their own.
void frmANumKey::load()
{
    m_elaMsg->setCaption(kLoadedStatus);
}

QPushButton* frmANumKey::alphaKey(QChar c) const
{
    // The captions are capitals, so a lower-case letter finds no key and gives null.
    for (QPushButton* b : m_alpha)
        if (b->text() == QString(c))
            return b;
    return nullptr;
}

QPushButton* frmANumKey::numKey(const QString& caption) const
{
    for (QPushButton* b : m_num)
        if (b->text() == caption)
            return b;
    return nullptr;
}

QString frmANumKey::shownText() const { return m_disp->text(); }
QString frmANumKey::status() const { return m_elaMsg->caption(); }

// Keeps the real text and the display in step. The mask follows m_masked as it stands at this
// moment, so the flag has to be set before the text. With it on, "A12" is shown as "***".
void frmANumKey::setText(const QString& s)
{
    m_text = s;
    m_disp->setText(m_masked ? QString(s.size(), QLatin1Char('*')) : s);
}

void frmANumKey::append(const QString& s) { setText(m_text + s); }

void frmANumKey::backspace()
{
    // Takes off one character, not one key press: after "00" two steps are needed. On an empty
    // text nothing happens.
    if (!m_text.isEmpty())
        setText(m_text.left(m_text.size() - 1));
}

void frmANumKey::confirm()
{
    // run() decides by this flag and not by the dialog's result code, so without it the entry
    // would count as cancelled.
    m_confirmed = true;
    hide();
    done(QDialog::Accepted);
}

// Leaves m_confirmed as prepare() set it, false, and that makes run() answer false.
void frmANumKey::leave()
{
    hide();
    done(QDialog::Rejected);
}

void frmANumKey::reject() { leave(); }

void frmANumKey::closeEvent(QCloseEvent* e)
{
    // The close box unloads the keypad: the call answers false and the
    // next one loads it afresh.
    m_confirmed = false;
    // This resets only the caption; the text and the mask are reset by the next prepare().
    load();
    // For a visible dialog the base class calls reject(), which ends exec() through leave().
    QDialog::closeEvent(e);
}

void frmANumKey::prepare(const QVariantMap& args)
{
    // A request without "mode" counts as ShowInput, and an unknown mode ends in the same last
    // branch.
    const QString mode = args.value(QStringLiteral("mode"), QStringLiteral("ShowInput")).toString();
    QFont df = m_disp->font();
    if (mode == QLatin1String("ShowInput2")) {
        const QString header = args.value(QStringLiteral("header")).toString();
        setWindowTitle(header);
        m_elaMsg->setCaption(header);
        m_masked = false;
        df.setPointSize(24);
        m_disp->setFont(df);
    } else if (mode == QLatin1String("EnterPWD")) {
        setWindowTitle(QString());
        m_masked = true; // the status line keeps what it shows
    } else {
        setWindowTitle(QString());
        m_elaMsg->setCaption(QString());
        m_masked = false;
    }
    // Has to follow the branches, because setText masks by the flag they set. Without "default"
    // the string is empty, which clears the previous entry.
    setText(args.value(QStringLiteral("default")).toString());
    m_confirmed = false;
    CornerForm(this);
}

bool frmANumKey::run(const QVariantMap& args, QString* text)
{
    prepare(args);
    exec();
    if (!m_confirmed)
        return false;
    if (text)
        *text = m_text;
    return true;
}

// True means the key goes no further, whether it changed the text or was merely swallowed. False
// is left for keys that carry no single character, such as the arrows, and these go on to the
// control that has the focus.
bool frmANumKey::handleKey(QKeyEvent* e)
{
    const int k = e->key();
    if (k == Qt::Key_Escape) {
        leave();
        return true;
    }
    // Delete, and the number pad's decimal point, empty the display.
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    // The modifier tells the two decimal points apart: a period from the main keyboard does not
    // clear the text but falls through to the end, where it is ignored.
    if (k == Qt::Key_Delete || (keypad && (k == Qt::Key_Period || k == Qt::Key_Comma))) {
        setText(QString());
        return true;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        confirm();
        return true;
    }
    if (k == Qt::Key_Backspace) {
        backspace();
        return true;
    }
    const QString t = e->text();
    if (t.size() != 1)
        return false;
    const ushort c = t.at(0).unicode();
    if (c >= 48 && c <= 63) { // digits and : ; < = > ?
        append(t);
        return true;
    }
    if (c >= 'a' && c <= 'z') {
        // Letters are stored as capitals: "a" is 97, and 97 - 32 = 65 is "A".
        append(QString(QChar(c - 32)));
        return true;
    }
    if (c >= 'A' && c <= 'Z') {
        append(t);
        return true;
    }
    // Every other character, "-" and the blank among them, is ignored,
    // whatever key has the focus: a blank would press it (and "確定" take a
    // code half typed), and only Enter confirms.
    return true;
}

bool frmANumKey::eventFilter(QObject* o, QEvent* e)
{
    // Returning true here keeps the key from the control. The filter sits on the children that
    // existed when the constructor ran; a control added later has to be given it as well.
    // Comparing window() leaves out children that are windows of their own.
    if (e->type() == QEvent::KeyPress && o->isWidgetType() && static_cast<QWidget*>(o)->window() == this)
        return handleKey(static_cast<QKeyEvent*>(e));
    return QDialog::eventFilter(o, e);
}

// Gets keys sent to the dialog itself and those a child passed up unused. For the latter handleKey
// has already returned false once; it does so again and changes nothing.
void frmANumKey::keyPressEvent(QKeyEvent* e)
{
    if (handleKey(e)) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
