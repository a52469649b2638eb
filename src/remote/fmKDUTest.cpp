/*
 * Runs the two partner connection tests from one reusable modal dialog. Each test button builds a
 * TestKind, sets its port from the form's public field and hands it to runTest, which drives the
 * shared runner and adds its report to m_log. The runner's connection is closed before each test
 * and again when the dialog is closed.
 */
#include "remote/fmKDUTest.h"

#include "app/Globals.h"
#include "core/Ui.h"
#include "core/UserSettings.h"
#include "dialogs/FormConventions.h"
#include "remote/KduTest.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

fmKDUTest& fmKDUTest::instance()
{
    // Built on the first call, with gMainForm as it stands then as parent; later calls return the
    // same form, whose host text is therefore kept between uses.
    static fmKDUTest* form = nullptr;
    if (!form)
        form = new fmKDUTest(gMainForm);
    return *form;
}

fmKDUTest::fmKDUTest(QWidget* parent)
    : QDialog(parent)
    , m_runner(new KduTest::Runner(this))
{
    setObjectName(QStringLiteral("fmKDUTest"));
    setWindowTitle(QStringLiteral("松林&禾風APP通訊測試"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* hostRow = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("翠嶺公司IP"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtIP = NamedBox(this, "txtIP");
    txtIP->setText(UserSettings::text(UserSettings::kPartnerTestHost));
    hostRow->addWidget(Label1);
    hostRow->addWidget(txtIP, 1);
    outer->addLayout(hostRow);

    txtMsg = new QPlainTextEdit(this);
    txtMsg->setObjectName(QStringLiteral("txtMsg"));
    outer->addWidget(txtMsg, 1);

    auto* buttons = new QHBoxLayout;
    auto makeButton = [this, buttons](const QString& caption, const char* name) {
        auto* b = NamedButton(this, name, caption);
        buttons->addWidget(b);
        return b;
    };
    cmdTopSpinTest = makeButton(QStringLiteral("禾風APP通訊測試"), "cmdTopSpinTest");
    cmdTest = makeButton(QStringLiteral("松林及禾風票券通訊測試"), "cmdTest");
    cmdClose = makeButton(QStringLiteral("關閉"), "cmdClose");
    outer->addLayout(buttons);

    connect(cmdTopSpinTest, &QPushButton::clicked, this, &fmKDUTest::cmdTopSpinTest_Click);
    connect(cmdTest, &QPushButton::clicked, this, &fmKDUTest::cmdTest_Click);
    connect(cmdClose, &QPushButton::clicked, this, &fmKDUTest::cmdClose_Click);
    resize(640, 420);
}

fmKDUTest::~fmKDUTest() = default;

void fmKDUTest::prepare()
{
    // Both must be emptied: txtMsg is refilled from m_log after each report, so old text left in
    // m_log would come back.
    m_log.clear();
    txtMsg->clear();
}

void fmKDUTest::ShowForm()
{
    prepare();
    exec();
}

void fmKDUTest::runTest(QPushButton* pressed, const KduTest::TestKind& kind)
{
    // A click that arrives while a test is still running is dropped.
    if (m_runner->running())
        return;
    // Whatever the last test left open is closed, so each test starts with a new connection.
    m_runner->close();
    // The three buttons share one socket: none can be pressed meanwhile.
    const QList<QPushButton*> all{cmdTopSpinTest, cmdTest, cmdClose};
    for (auto* b : all)
        b->setEnabled(false);
    pressed->hide();
    PaintPending();

    const QString host = txtIP->text().trimmed();
    // An empty host does not return early, because the buttons disabled above must still be
    // restored at the end.
    if (host.isEmpty()) {
        SureMsg(QStringLiteral("請輸入翠嶺公司IP位址"), QStringLiteral("訊息視窗"), QStringLiteral("N"));
    } else {
        const QString log = m_runner->run(host, kind);
        // An empty report adds nothing, not even the separator line.
        if (!log.isEmpty()) {
            m_log += QStringLiteral("   ------------   ") + QStringLiteral("\r\n") + log + QStringLiteral("\r\n");
            // The text is kept in m_log because a QPlainTextEdit does not give CR LF line ends
            // back.
            txtMsg->setPlainText(m_log);
        }
    }
    pressed->show();
    for (auto* b : all)
        b->setEnabled(true);
}

void fmKDUTest::cmdTopSpinTest_Click()
{
    KduTest::TestKind kind =
        KduTest::appTest(m_runner->clock().date(), UserSettings::text(UserSettings::kPartnerAppCode));
    // Set after appTest has built the kind, so the form's appPort decides. The date comes from the
    // runner's clock, not straight from the system.
    kind.port = appPort;
    runTest(cmdTopSpinTest, kind);
}

void fmKDUTest::cmdTest_Click()
{
    KduTest::TestKind kind = KduTest::ticketTest(m_runner->clock().date());
    kind.port = ticketPort;
    runTest(cmdTest, kind);
}

void fmKDUTest::cmdClose_Click()
{
    // hide() ends the modal exec() but sends no close event, so closeEvent does not run and the
    // runner must be closed here as well.
    m_runner->close();
    hide();
}

void fmKDUTest::closeEvent(QCloseEvent* e)
{
    m_runner->close();
    QDialog::closeEvent(e);
}

void fmKDUTest::showEvent(QShowEvent* e)
{
    // The one form is shown many times, so it is centred at each show.
    QDialog::showEvent(e);
    CenterForm(this);
}
