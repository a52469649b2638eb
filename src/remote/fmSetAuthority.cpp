/*
 * Lets the operator edit seven rights flags in a modal dialog and passes them through the UI seam.
 * AskRightFlags packs the flags into a request by name; the handler from RegisterSetAuthorityUi
 * unpacks them into a form, shows it and packs the result the same way. Inside the form the fv
 * values are copied into the boxes by prepareShow and copied back by finishShow, which does so
 * just after OK. One index, 0 to 6, means the same flag throughout.
 */
#include "remote/fmSetAuthority.h"

#include "app/Globals.h"
#include "core/Ui.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FormConventions.h"
#include "dialogs/MainForm.h"
#include "dialogs/RealUi.h"
#include "dialogs/StatusLine.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// These names are the keys of both request and answer. Their order must match kCaptions, value()
// and flags(), or a flag would be shown under another's caption.
const char* const kValueNames[7] = {"fvRFlag", "fvAFlag", "fvDFlag", "fvUFlag", "fvQFlag", "fvPFlag", "fvCFlag"};
const char* const kCaptions[7] = {"執行權限", "新增權限", "刪除權限", "修改權限", "查詢權限", "列印權限", "審核權限"};
}

fmSetAuthority::fmSetAuthority(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fmSetAuthority"));
    setWindowTitle(QStringLiteral("設定權限"));
    setModal(true);
    QFont base(QStringLiteral("新細明體"));
    base.setPointSize(12);
    setFont(base);

    auto* head = new ElasticPanel(this);
    head->setObjectName(QStringLiteral("elaHead"));
    lblHead = new QLabel(QStringLiteral("設定權限"), head);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    lblHead->setAlignment(Qt::AlignCenter);
    QFont hf(QStringLiteral("標楷體"));
    hf.setPointSize(18);
    lblHead->setFont(hf);
    auto* hl = new QVBoxLayout(head);
    hl->addWidget(lblHead);

    const QString boxLook = QStringLiteral("QLineEdit { background: %1; }").arg(VbColor(kEditBackColor).name());
    auto* rows = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        cmdFlag[i] = new QPushButton(QString::fromUtf8(kCaptions[i]), this);
        cmdFlag[i]->setObjectName(QStringLiteral("cmdFlag%1").arg(i));
        // Buttons in a QDialog are auto-default, so Enter in a box would otherwise press one of
        // them.
        cmdFlag[i]->setAutoDefault(false);
        txtFlag[i] = new QLineEdit(this);
        txtFlag[i]->setObjectName(QStringLiteral("txtFlag%1").arg(i));
        txtFlag[i]->setAlignment(Qt::AlignCenter);
        txtFlag[i]->setStyleSheet(boxLook);
        txtFlag[i]->setFixedWidth(48);
        rows->addWidget(cmdFlag[i], i, 0);
        rows->addWidget(txtFlag[i], i, 1);
        connect(cmdFlag[i], &QPushButton::clicked, this, [this, i] { cmdFlag_Click(i); });

        QLineEdit* box = txtFlag[i];
        SelectTextOnEntry(box);
        InstallKeyToTab(box);
        // The check passes when CheckFlagText has no message for the text; otherwise the focus is
        // kept in the box.
        FieldCheck* check = FieldCheck::attach(
            box, [](QWidget* w) { return StoreUsers::CheckFlagText(static_cast<QLineEdit*>(w)->text()).isEmpty(); });
        // The message flashes once the refused focus change is over, so the
        // click that tried to leave is swallowed whole first.
        connect(check, &FieldCheck::refused, this, [this, box] {
            // The message is taken now, from the text that was refused, and not when the timer
            // fires.
            const QString msg = StoreUsers::CheckFlagText(box->text());
            // elaMsg is created after this loop, which works because the member is read when the
            // signal comes. As the timer's context it also drops the call if the panel is
            // destroyed first.
            QTimer::singleShot(0, elaMsg, [this, msg] { ::DispElaMsg(*elaMsg, msg); });
        });
    }
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK = new QPushButton(QStringLiteral("確認"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Neither button answers Enter as the default, so a key press in a box cannot end the dialog
    // by itself.
    for (QPushButton* b : {cmdCancel, cmdOK}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    rows->addWidget(cmdCancel, 5, 2);
    rows->addWidget(cmdOK, 6, 2);
    rows->setColumnMinimumWidth(2, 90);

    elaMsg = new ElasticPanel(this);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setMinimumHeight(26);

    auto* v = new QVBoxLayout(this);
    v->addWidget(head);
    v->addLayout(rows);
    v->addWidget(elaMsg);
    // Keeps the dialog at the size its layout asks for.
    v->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Set before hide(), which ends exec(): ShowForm then goes straight to finishShow, and
        // that reads m_result.
        m_result = true;
        hide();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_result = false;
        hide();
    });
}

fmSetAuthority::~fmSetAuthority() = default;

// Gives the member itself, so callers can read and write a flag by index. The index must be 0 to
// 6.
QString* fmSetAuthority::value(int index)
{
    QString* values[7] = {&fvRFlag, &fvAFlag, &fvDFlag, &fvUFlag, &fvQFlag, &fvPFlag, &fvCFlag};
    return values[index];
}

StoreUsers::RightFlags fmSetAuthority::flags() const
{
    return {fvRFlag, fvAFlag, fvDFlag, fvUFlag, fvQFlag, fvPFlag, fvCFlag};
}

void fmSetAuthority::setFlags(const StoreUsers::RightFlags& flags)
{
    for (int i = 0; i < 7; ++i)
        *value(i) = flags[i];
}

void fmSetAuthority::prepareShow()
{
    // Starts as a cancel, so leaving the dialog other than by OK gives false.
    m_result = false;
    for (int i = 0; i < 7; ++i)
        txtFlag[i]->setText(value(i)->trimmed());
    elaMsg->setCaption(QString());
    // Done before centring, so that CenterForm works with the final size.
    adjustSize();
    CenterForm(this);
}

bool fmSetAuthority::finishShow()
{
    // After a cancel the values stay exactly as the caller set them: " Y" is still " Y", while
    // after OK it is "Y".
    if (m_result)
        for (int i = 0; i < 7; ++i)
            *value(i) = txtFlag[i]->text().trimmed();
    return m_result;
}

bool fmSetAuthority::ShowForm()
{
    prepareShow();
    // The return value of exec() is ignored, since the buttons just hide the dialog; m_result
    // holds the answer.
    exec();
    return finishShow();
}

void fmSetAuthority::cmdFlag_Click(int index)
{
    // Changes the box alone; the flag value follows when the dialog ends with OK.
    txtFlag[index]->setText(StoreUsers::ToggledFlag(txtFlag[index]->text()));
}

void fmSetAuthority::closeEvent(QCloseEvent* e)
{
    // The close box is a cancel.
    m_result = false;
    QDialog::closeEvent(e);
}

bool AskRightFlags(StoreUsers::RightFlags& flags)
{
    UiRequest r;
    r.dialog = QStringLiteral("fmSetAuthority");
    for (int i = 0; i < 7; ++i)
        r.args.insert(QLatin1String(kValueNames[i]), flags[i]);
    const UiAnswer a = Ui::instance().run(r);
    // On a cancel the caller's flags are left untouched.
    if (!a.ok)
        return false;
    // A name absent from the answer gives an empty text, so that flag ends up not granted.
    for (int i = 0; i < 7; ++i)
        flags[i] = a.values.value(QLatin1String(kValueNames[i])).toString();
    return true;
}

void RegisterSetAuthorityUi()
{
    RealUi::registerHandler(QStringLiteral("fmSetAuthority"), [](const UiRequest& r) {
        // Lives just for this request, so the flags are copied into the answer before it goes.
        fmSetAuthority form(gMainForm);
        StoreUsers::RightFlags flags;
        for (int i = 0; i < 7; ++i)
            flags[i] = r.args.value(QLatin1String(kValueNames[i])).toString();
        form.setFlags(flags);
        UiAnswer a;
        a.ok = form.ShowForm();
        // The values are filled in after OK alone; AskRightFlags does not look at them otherwise.
        if (a.ok)
            for (int i = 0; i < 7; ++i)
                a.values.insert(QLatin1String(kValueNames[i]), form.flags()[i]);
        return a;
    });
}
