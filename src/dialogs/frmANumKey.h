#pragma once
// The on-screen keypad: a short code of digits, capital letters and "-"
// typed on large keys or the keyboard, shown in a read-only display (masked
// for a password) and handed back when the operator confirms. One shared
// instance serves the whole program; it hides after each entry.
//
// Program code calls the static operations (ShowInput, ShowInput2,
// EnterPWD), which ask the UI seam: request "frmANumKey", args "mode"
// ("ShowInput", "ShowInput2" or "EnterPWD"), "header" (ShowInput2 only) and
// "default" (only when given); the answer is ok when the operator
// confirmed, with the entered text in "text".
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

class ElasticPanel;
class QLineEdit;
class QPushButton;

class frmANumKey : public QDialog {
    Q_OBJECT
public:
    // The inside of the window, in twips: the keys with the status bar
    // below them (the title bar and frame come on top).
    static constexpr int kWidth = 10530;
    static constexpr int kHeight = 6015;
    static const QString kLoadedStatus; // "英文/數字輸入視窗"

    // True when the operator confirmed; *pvInputText receives the entered
    // text only then.
    static bool ShowInput(QString* pvInputText, const QVariant& pvDefault = QVariant());
    static bool ShowInput2(QString* pvInputText, const QVariant& pvHeader, const QVariant& pvDefault = QVariant());
    static bool EnterPWD(QString* pvInputText, const QVariant& pvDefault = QVariant());
    // The store deletion's check: asks ShowInput2 with the header and
    // compares the entry with the office's access code (a setting the keypad
    // never shows). True only when confirmed with the right code.
    static bool AskAccessCode(const QVariant& pvHeader);

    static frmANumKey* instance(); // created on first use

    explicit frmANumKey(QWidget* parent = nullptr);
    ~frmANumKey() override;

    // Everything a show operation does before the modal show; args as the
    // seam request carries them.
    void prepare(const QVariantMap& args);
    // prepare, the modal show and the answer.
    bool run(const QVariantMap& args, QString* text);

    bool confirmed() const { return m_confirmed; }
    QString text() const { return m_text; }   // the real characters
    QString shownText() const;                // what the display shows
    bool masked() const { return m_masked; }
    QString status() const;

    QLineEdit* txtDisp() const { return m_disp; }
    QPushButton* alphaKey(QChar c) const;     // "A".."Z", "-"
    QPushButton* numKey(const QString& caption) const; // "0".."9", "00"
    QPushButton* cmdDel() const { return m_del; }
    QPushButton* cmdBack() const { return m_back; }
    QPushButton* cmdExit() const { return m_exit; }
    QPushButton* cmdEnter() const { return m_enter; }
    ElasticPanel* elaMsg() const { return m_elaMsg; }

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The keyboard, seen before any control: true when the key was used.
    bool handleKey(QKeyEvent* e);
    void append(const QString& s);
    void setText(const QString& s);
    void backspace();
    void confirm();
    void leave();
    void load();

    QLineEdit* m_disp = nullptr;
    QList<QPushButton*> m_alpha;
    QList<QPushButton*> m_num;
    QPushButton* m_del = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_enter = nullptr;
    ElasticPanel* m_elaSBar = nullptr;
    ElasticPanel* m_elaMsg = nullptr;
    QString m_text;
    bool m_masked = false;
    bool m_confirmed = false;
};
