/*
 * Asks the operator for a free text in a modal box and returns it only after OK. A request reaches
 * the handler set up by RegisterInputUi, which calls ShowInput on the shared instance; that
 * prepares the controls, runs the box and reads the text back. Because the instance is reused,
 * prepare has to reset the cancel flag, the line-break flag and the contents before each showing.
 */
#include "dialogs/frmInput.h"

#include "app/Globals.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/RealUi.h"
#include "dialogs/Twips.h"
#include "dialogs/MainForm.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

// The inside of the window: the designed width less the borders, and
// room below the buttons (the designed height leaves them no margin once
// the title bar is taken off).
constexpr int kClientWidth = frmInput::kWidth - 120;
// Top of the buttons (2580), their height (615) and a margin (105) make 3300 twips; the first two
// repeat the numbers in the button helper below and must change with them.
constexpr int kClientHeight = 2580 + 615 + 105;
}

frmInput* frmInput::instance()
{
    // Becomes null if the main form deletes the box, so the next call creates a new one.
    static QPointer<frmInput> box;
    if (!box)
        box = new frmInput(gMainForm);
    return box;
}

frmInput::frmInput(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmInput"));
    setWindowTitle(QStringLiteral("資料輸入視窗"));
    setModal(true);
    setFixedSize(TwipsToPx(kClientWidth), TwipsToPx(kClientHeight));

    QFont f(QStringLiteral("標楷體"));
    f.setPointSizeF(14.25);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("elaBasic"));
    m_panel->setGeometry(rect());
    m_panel->setFocusPolicy(Qt::NoFocus);

    m_prompt = new QLabel(m_panel);
    m_prompt->setObjectName(QStringLiteral("lblPrompt"));
    m_prompt->setGeometry(twipsRect(180, 210, 5265, 315));
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setAttribute(Qt::WA_TranslucentBackground);
    m_prompt->setFont(f);

    m_text = new QPlainTextEdit(m_panel);
    m_text->setObjectName(QStringLiteral("txtInputStr"));
    m_text->setGeometry(twipsRect(540, 750, 7155, 1695));
    m_text->setFont(f);
    // Enter breaks the line; Tab moves on, as in the other boxes
    // (FormWindows.h).

    auto button = [&](const char* name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, m_panel);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(twipsRect(left, 2580, 1635, 615));
        b->setFont(f);
        b->setAutoDefault(true); // Enter presses the focused button, never a default one
        b->setDefault(false);
        return b;
    };
    m_ok = button("cmdOK", QStringLiteral("確定"), 4140);
    m_cancel = button("cmdCancel", QStringLiteral("取消"), 6060);
    setTabOrder(m_text, m_cancel);
    setTabOrder(m_cancel, m_ok);

    // The one place that clears the flag. Cancel and the close box just end the modal loop and
    // leave it as prepare set it.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_cancelled = false;
        done(QDialog::Accepted);
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

frmInput::~frmInput() = default;

void frmInput::prepare(const QVariant& pvPrompt, const QVariant& pvDefStr, const QVariant& pvTitle)
{
    // Start from "cancelled", so every way out except OK counts as a cancel.
    m_cancelled = true;
    const QString proposal = pvDefStr.isValid() ? pvDefStr.toString() : QString();
    // Must be read from the proposal itself: the editor hands its text back with plain LF breaks,
    // so the difference is lost once the text is in it.
    m_crlf = proposal.contains(QLatin1String("\r\n"));
    m_text->setPlainText(proposal);
    m_prompt->setText(pvPrompt.toString());
    setWindowTitle(pvTitle.isValid() ? pvTitle.toString() : gAppTitle);
    SelAllText(m_text);
    CenterForm(this);
}

// A proposal "a\r\nb" comes back from the editor as "a\nb" and leaves here as "a\r\nb"; breaks the
// operator added become CR LF as well. Without CR LF in the proposal, breaks stay LF.
QString frmInput::inputText() const
{
    QString t = m_text->toPlainText();
    // Texts that came with CR LF line breaks (notes kept in the database) go back the same way.
    if (m_crlf)
        t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

bool frmInput::ShowInput(QString& pvInputStr, const QVariant& pvPrompt, const QVariant& pvDefStr,
                         const QVariant& pvTitle)
{
    prepare(pvPrompt, pvDefStr, pvTitle);
    // The result of exec is ignored; m_cancelled carries the outcome, and pvInputStr is not
    // touched on a cancel.
    exec();
    if (m_cancelled)
        return false;
    pvInputStr = inputText();
    return true;
}

void frmInput::keyPressEvent(QKeyEvent* e)
{
    // Escape does nothing: the operator leaves with a button or the close box.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmInput::event(QEvent* e)
{
    // The shared box would otherwise come up with the focus on the button pressed last time.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        m_text->setFocus(Qt::ActiveWindowFocusReason);
    return QDialog::event(e);
}

void RegisterInputUi()
{
    RealUi::registerHandler(QStringLiteral("frmInput"), [](const UiRequest& r) {
        QString text;
        // A named local, so it lives until the handler returns, after the box has closed.
        const ShownOverAsker over(frmInput::instance());
        // An argument missing from the request arrives as an invalid QVariant, which ShowInput
        // takes as "not given".
        const bool ok = frmInput::instance()->ShowInput(text, r.args.value(QStringLiteral("prompt")),
                                                        r.args.value(QStringLiteral("default")),
                                                        r.args.value(QStringLiteral("title")));
        UiAnswer a;
        a.ok = ok;
        if (ok)
            a.values.insert(QStringLiteral("text"), text);
        return a;
    });
}
