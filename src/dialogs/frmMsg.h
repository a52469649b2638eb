#pragma once
// The timed notice: a short message that closes itself after a few seconds
// (3 unless the caller asks for more), beeping once a second meanwhile, and
// closes at once on any character key or a click on the message or the
// background. It needs no answer.
//
// Program code calls frmMsg::SHOWMSG, which asks the UI seam (request
// "frmMsg", args "msg" and "seconds"); the real seam's handler shows a new
// notice modally and the notice unloads itself when it closes.
#include <QDialog>
#include <QString>
#include <QVariant>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QTimer;

class frmMsg : public QDialog {
    Q_OBJECT
public:
    // Designed sizes, in twips.
    static constexpr int kWidth = 6795;
    static constexpr int kHeight = 3885;

    // Shows pvMsg as text for pvSeconds (3 when omitted); returns when the
    // notice has closed. A seconds value outside the 16-bit range, or a
    // message that is no text, is reported ("frmMsg_ShowMsg") and nothing
    // is shown.
    static void SHOWMSG(const QVariant& pvMsg, const QVariant& pvSeconds = QVariant());
    // The seconds of a pvSeconds value (3 when omitted); false when it is
    // not a whole number of the 16-bit range.
    static bool SecondsOf(const QVariant& pvSeconds, int* seconds);

    // The timer's tick in ms (1000); tests shorten it.
    static int tickInterval();
    static void setTickInterval(int ms);

    explicit frmMsg(QWidget* parent = nullptr);
    ~frmMsg() override;

    // Sets the seconds and the message and starts the timer; the caller
    // then shows the notice. The handler's whole job is prepare + exec.
    void prepare(const QString& message, int seconds);
    // Shows modally until the notice closes.
    void run(const QString& message, int seconds);

    int seconds() const { return m_seconds; }
    int ticks() const { return m_ticks; }
    bool timerActive() const;

    QPlainTextEdit* txtMsg() const { return m_txt; }
    QFrame* background() const { return m_frame; }
    QLabel* imgLogo() const { return m_logo; }
    QLabel* lblCustName() const { return m_custName; }
    QLabel* lblMsg() const { return m_lblMsg; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void tick();
    void closeNotice();
    // Any key that types a character closes; arrows and function keys do not.
    bool closesOnKey(const QKeyEvent* e) const;

    QFrame* m_frame = nullptr;
    QPlainTextEdit* m_txt = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_custName = nullptr;
    QLabel* m_lblMsg = nullptr;
    QTimer* m_timer = nullptr;
    int m_seconds = 3;
    int m_ticks = 0;
};
