#pragma once
// The input box: one free text under a prompt, with an optional proposed
// text, handed back when the operator presses OK. One shared instance
// serves the whole program; it hides after each answer.
//
// Program code asks for it through the UI seam (AskInput in
// core/AskInput.h, request "frmInput"); RegisterInputUi() puts the handler
// that calls ShowInput into the real seam.
#include <QDialog>
#include <QString>
#include <QVariant>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmInput : public QDialog {
    Q_OBJECT
public:
    // Designed size, in twips.
    static constexpr int kWidth = 7845;
    static constexpr int kHeight = 3420;

    static frmInput* instance(); // created on first use

    explicit frmInput(QWidget* parent = nullptr);
    ~frmInput() override;

    // True when the operator pressed OK; pvInputStr receives the text
    // exactly as typed, and only then. An invalid pvDefStr starts the box
    // empty; an invalid pvTitle shows the program's title (an empty text
    // shows an empty title).
    bool ShowInput(QString& pvInputStr, const QVariant& pvPrompt, const QVariant& pvDefStr = QVariant(),
                   const QVariant& pvTitle = QVariant());

    // Everything ShowInput does before the modal show.
    void prepare(const QVariant& pvPrompt, const QVariant& pvDefStr = QVariant(), const QVariant& pvTitle = QVariant());
    bool cancelled() const { return m_cancelled; }
    // The text as ShowInput hands it back.
    QString inputText() const;

    QLabel* lblPrompt() const { return m_prompt; }
    QPlainTextEdit* txtInputStr() const { return m_text; }
    QPushButton* cmdOK() const { return m_ok; }
    QPushButton* cmdCancel() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    QFrame* m_panel = nullptr;
    QLabel* m_prompt = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_cancelled = true;
    bool m_crlf = false; // the proposal broke its lines with CR LF
};

// Adds the "frmInput" handler to the real UI seam (call once at start-up).
void RegisterInputUi();
