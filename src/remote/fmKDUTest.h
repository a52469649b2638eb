#pragma once
// "松林&禾風APP通訊測試": checks that a customer company's partner hosts
// answer, over the form's own socket; each test appends a report to the
// log box.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace KduTest {
class Runner;
struct TestKind;
}

class fmKDUTest : public QDialog {
    Q_OBJECT
public:
    explicit fmKDUTest(QWidget* parent = nullptr);
    ~fmKDUTest() override;

    // The one form of the program (created on first use, then reused).
    static fmKDUTest& instance();

    // Empties the log box, centres the form and shows it modally.
    void ShowForm();
    // ShowForm's step before the modal show.
    void prepare();

    KduTest::Runner& runner() const { return *m_runner; }
    // The ports of the two tests (tests point them at a fake host).
    quint16 appPort = 3700;
    quint16 ticketPort = 3701;
    // The log box's text, line ends as CR LF.
    QString logText() const { return m_log; }

    QLabel* Label1;
    QLineEdit* txtIP;
    QPlainTextEdit* txtMsg;
    QPushButton* cmdTopSpinTest;
    QPushButton* cmdTest;
    QPushButton* cmdClose;

public slots:
    void cmdTopSpinTest_Click();
    void cmdTest_Click();
    void cmdClose_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void runTest(QPushButton* pressed, const KduTest::TestKind& kind);

    KduTest::Runner* m_runner = nullptr;
    QString m_log;
};
