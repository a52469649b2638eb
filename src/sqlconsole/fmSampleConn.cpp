/*
 * Collects the parts of a database connection in a modal dialog and hands them to the caller of
 * Ask() as one text. Ask() sends a request through Ui; the handler registered here builds a fresh
 * dialog for it, runs it and, once it is accepted, answers with connText(), which is made from
 * values(). The chosen kind decides which boxes take input, which port is offered and whether the
 * file button shows. OK takes the boxes as they stand.
 */
#include "sqlconsole/fmSampleConn.h"

#include "core/Ui.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/RealUi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void registerModalShow()
{
    // The initializer of a static runs once, so repeated Ask() calls register one handler.
    static const bool done = [] {
        RealUi::registerHandler(QStringLiteral("fmSampleConn"), [](const UiRequest&) {
            const AskedBy asker;
            fmSampleConn dialog(asker.window());
            // Escape and the frame's close button end in Rejected just as cmdCancel does, so these
            // share one path. The text is read while the dialog still exists, as it is gone when
            // the handler returns.
            if (dialog.exec() != QDialog::Accepted)
                return UiAnswer{};
            return UiAnswer{true, {{QStringLiteral("text"), dialog.connText()}}};
        });
        return true;
    }();
    Q_UNUSED(done);
}


} // namespace

fmSampleConn::fmSampleConn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmSampleConn"));
    setWindowTitle(QStringLiteral("樣本資料庫連線"));
    setModal(true);

    cboKind = new QComboBox(this);
    cboKind->setObjectName(QStringLiteral("cboKind"));
    // The order must follow the numbers of CompDb::SampleKind, since values() casts the index to
    // that type and cboKind_Click() compares the two.
    cboKind->addItems({QStringLiteral("SQL Server"), QStringLiteral("PostgreSQL"), QStringLiteral("SQLite 檔案")});
    txtServer = NamedBox(this, "txtServer");
    txtPort = NamedBox(this, "txtPort");
    txtDatabase = NamedBox(this, "txtDatabase");
    txtUser = NamedBox(this, "txtUser");
    txtPassword = NamedBox(this, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdFile = new QPushButton(QStringLiteral("..."), this);
    cmdFile->setObjectName(QStringLiteral("cmdFile"));
    cmdOK = new QPushButton(QStringLiteral("確定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* dbRow = new QHBoxLayout;
    dbRow->addWidget(txtDatabase, 1);
    dbRow->addWidget(cmdFile);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("種類"), cboKind);
    form->addRow(QStringLiteral("伺服器"), txtServer);
    form->addRow(QStringLiteral("埠"), txtPort);
    form->addRow(QStringLiteral("資料庫"), dbRow);
    form->addRow(QStringLiteral("使用者"), txtUser);
    form->addRow(QStringLiteral("密碼"), txtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);

    connect(cboKind, &QComboBox::currentIndexChanged, this, &fmSampleConn::cboKind_Click);
    connect(cmdFile, &QPushButton::clicked, this, &fmSampleConn::cmdFile_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Adding the items made index 0 current before the signal was connected, so the first state of
    // the boxes has to be set by hand.
    cboKind_Click();
    SelectTextOnEntry(this);
}

CompDb::SampleConn fmSampleConn::values() const
{
    CompDb::SampleConn c;
    // Keeps the cast inside the three entries: no selection, index -1, becomes 0. A fourth kind
    // needs a higher upper bound here.
    c.kind = CompDb::SampleKind(qBound(0, cboKind->currentIndex(), 2));
    c.server = txtServer->text();
    c.port = txtPort->text();
    c.database = txtDatabase->text();
    c.user = txtUser->text();
    c.password = txtPassword->text();
    return c;
}

// An SQLite file needs neither server nor login.
void fmSampleConn::cboKind_Click()
{
    const bool file = cboKind->currentIndex() == int(CompDb::SampleKind::SqliteFile);
    // Disabled boxes keep their text. It comes back into use when the operator returns to a server
    // kind, and values() still reports it for a file.
    for (QLineEdit* b : {txtServer, txtPort, txtUser, txtPassword})
        b->setEnabled(!file);
    cmdFile->setVisible(file);
    // The usual port of the kind, unless the operator typed another.
    const QString pg = QStringLiteral("5432"), ms = QStringLiteral("1433");
    const QString port = txtPort->text().trimmed();
    // With 1433 in the box, choosing PostgreSQL puts 5432 there; 1500 matches neither default and
    // stays. A default typed by hand counts as untouched and is replaced too.
    if (!file && (port.isEmpty() || port == pg || port == ms))
        txtPort->setText(cboKind->currentIndex() == int(CompDb::SampleKind::PostgreSql) ? pg : ms);
}

void fmSampleConn::cmdFile_Click()
{
    // The database box doubles as the file path, so the picker is given the present entry.
    const QString file = AskOpenFileName(QStringLiteral("樣本資料庫"), txtDatabase->text(),
                                         QStringLiteral("SQLite (*.db *.sqlite *.sqlite3);;*.*"));
    if (!file.isEmpty())
        txtDatabase->setText(file);
}

bool fmSampleConn::Ask(QString* text)
{
    // The handler has to be known before run() asks for it by name.
    registerModalShow();
    const UiAnswer a = Ui::instance().run({QStringLiteral("fmSampleConn"), {}});
    if (!a.ok)
        return false;
    *text = a.values.value(QStringLiteral("text")).toString();
    return true;
}
