/*
 * Turns one column's definition into an SQL statement. ShowForm has Prepare refill the one shared
 * form, then sends a request through the UI seam, whose handler runs that same form modally. A
 * statement button puts the text in mvSQL and hides the form, which ends the modal run, and
 * ShowForm then reads mvSQL. An empty mvSQL stands for a cancel, so Prepare must clear it before
 * each showing.
 */
#include "sqlconsole/fmUpdateField.h"

#include "app/Globals.h"
#include "core/Ui.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FormConventions.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/RealUi.h"
#include "dialogs/StatusLine.h"
#include "sqlconsole/GridSqlText.h"
#include "dialogs/MainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The static's initialiser runs once, so this may be called from several places and registers a
// single handler. The handler asks instance() for the form at each run and keeps no pointer of its
// own. It answers true however the form was left; the outcome travels in mvSQL.
void registerModalShow()
{
    static const bool done = [] {
        RealUi::registerHandler(QStringLiteral("fmUpdateField"), [](const UiRequest&) {
            fmUpdateField::instance()->exec();
            return UiAnswer{true, {}};
        });
        return true;
    }();
    Q_UNUSED(done);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

fmUpdateField* fmUpdateField::instance()
{
    // The main window owns the form when there is one. QPointer turns null once the form is
    // deleted with its parent, so the next call builds another instead of returning a dangling
    // pointer.
    static QPointer<fmUpdateField> form;
    if (!form) {
        registerModalShow();
        form = new fmUpdateField(gMainForm);
    }
    return form.data();
}

fmUpdateField::fmUpdateField(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmUpdateField"));
    setWindowTitle(QStringLiteral("更改欄位定義(SQL指令產生工具)"));
    setModal(true);

    lblHead = makeLabel(this, "lblHead", QStringLiteral("修改欄位"));
    QFont hf = lblHead->font();
    hf.setPointSizeF(hf.pointSizeF() * 1.5);
    hf.setBold(true);
    lblHead->setFont(hf);
    lblHead->setAlignment(Qt::AlignCenter);
    txtTableName = NamedBox(this, "txtTableName");
    txtFieldName = NamedBox(this, "txtFieldName");
    cboDataType = new QComboBox(this);
    cboDataType->setObjectName(QStringLiteral("cboDataType"));
    cboDataType->setEditable(false);
    lblSize = makeLabel(this, "lblSize", QStringLiteral("長度"));
    txtSize = NamedBox(this, "txtSize");
    lblPrec = makeLabel(this, "lblPrec", QStringLiteral("精確度"));
    txtPrec = NamedBox(this, "txtPrec");
    lblDecimal = makeLabel(this, "lblDecimal", QStringLiteral("小數點"));
    txtDecimal = NamedBox(this, "txtDecimal");
    chkAllowNull = NamedCheck(this, "chkAllowNull", QStringLiteral("允許Null"));
    chkAllowNull->setChecked(true);
    cmdUpdate = new QPushButton(QStringLiteral("更新"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdAddNew = new QPushButton(QStringLiteral("新增"), this);
    cmdAddNew->setObjectName(QStringLiteral("cmdAddNew"));
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setProperty("CausesValidation", false);
    for (QPushButton* b : {cmdUpdate, cmdAddNew, cmdCancel}) {
        // Enter moves between fields; it presses no button.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    elaMsg = new ElasticPanel(this);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    elaMsg->setMinimumHeight(28);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Table Name"), this), 0, 0);
    g->addWidget(txtTableName, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Field Name"), this), 1, 0);
    g->addWidget(txtFieldName, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("資料型別"), this), 2, 0);
    g->addWidget(cboDataType, 2, 1);
    g->addWidget(lblSize, 2, 2);
    g->addWidget(txtSize, 2, 3);
    g->addWidget(lblPrec, 3, 0);
    g->addWidget(txtPrec, 3, 1);
    g->addWidget(lblDecimal, 3, 2);
    g->addWidget(txtDecimal, 3, 3);
    g->addWidget(chkAllowNull, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdAddNew);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblHead);
    v->addLayout(g);
    v->addLayout(buttons);
    v->addWidget(elaMsg);

    // Connected after the size, precision and decimals boxes exist, because the slot shows and
    // hides them and runs on changes made by code as well as by the operator.
    connect(cboDataType, &QComboBox::currentIndexChanged, this, &fmUpdateField::cboDataType_Click);
    connect(cmdAddNew, &QPushButton::clicked, this, &fmUpdateField::cmdAddNew_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &fmUpdateField::cmdUpdate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fmUpdateField::cmdCancel_Click);

    for (QLineEdit* box : {txtFieldName, txtSize, txtPrec, txtDecimal}) {
        SelectTextOnEntry(box);
        InstallKeyToTab(box);
    }
    // Only the three number boxes get the check; the field name is free text. Each lambda captures
    // its own copy of box, since the loop variable is gone by the time a check runs.
    for (QLineEdit* box : {txtSize, txtPrec, txtDecimal})
        FieldCheck::attach(box, [this, box](QWidget*) { return NumericCheck(box); });
    chkAllowNull->installEventFilter(this);
}

fmUpdateField::~fmUpdateField() = default;

// Both Enter keys, main and keypad, are turned into a move to the next control and swallowed here.
// Other keys fall through, so Space still ticks the box.
bool fmUpdateField::eventFilter(QObject* o, QEvent* e)
{
    // The check box moves on with Enter only.
    if (o == chkAllowNull && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            KeyToTab(Key::Return);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---- filling and showing ----------------------------------------------------------------

void fmUpdateField::Prepare(const QString& pvTableName, const QString& pvFieldName, const QString& pvDataType,
                            const QString& pvSize)
{
    // Must come before the list is touched: filling it fires cboDataType_Click, which would
    // otherwise move the focus while the boxes are half filled. After Prepare alone it stays
    // false.
    mbReady = false;
    CenterForm(this);
    ClearForm(this);
    cboDataType->clear();
    ApplyFont(this, false);
    mvSQL.clear();
    cboDataType->addItems(ColumnTypeNames());
    // Adding items to an empty list selects the first one. Going back to -1 keeps an unknown type
    // from showing as that first entry, and makes a later choice of index 0 a real change, so the
    // slot still runs.
    cboDataType->setCurrentIndex(-1);
    // Precision and decimals are taken out of the type text, while the length arrives as an
    // argument of its own.
    const TypeText type = SplitTypeText(pvDataType);
    txtPrec->setText(type.precision);
    txtDecimal->setText(type.scale);
    txtTableName->setText(pvTableName);
    txtFieldName->setText(pvFieldName);
    txtSize->setText(pvSize);
    // Compared without case, so a reply's "nvarchar" finds a list entry "NVarChar". Without a
    // match the selection stays empty and the size, precision and decimals boxes stay hidden.
    const QString wanted = type.name.toUpper();
    for (int i = 0; i < cboDataType->count(); ++i)
        if (cboDataType->itemText(i).toUpper() == wanted) {
            cboDataType->setCurrentIndex(i);
            break;
        }
    SetEditMode(this);
}

bool fmUpdateField::ShowForm(const QString& pvTableName, const QString& pvFieldName, const QString& pvDataType,
                             const QString& pvSize, QString& pvSQL)
{
    Prepare(pvTableName, pvFieldName, pvDataType, pvSize);
    // From here on a change of type is the operator's, and the slot may move the focus to the box
    // that type needs.
    mbReady = true;
    registerModalShow();
    Ui::instance().run({QStringLiteral("fmUpdateField"), {}});
    // mvSQL decides, not the answer of run(), because Cancel and closing the frame end the modal
    // run just as a statement button does.
    if (mvSQL.isEmpty())
        return false;
    pvSQL = mvSQL;
    return true;
}

// ---- controls -----------------------------------------------------------------------------

void fmUpdateField::cboDataType_Click()
{
    // Everything is hidden first and then only the chosen type's boxes are shown, so a change from
    // Decimal to VarChar leaves no precision box behind. Hiding does not empty a box.
    for (QWidget* w : {static_cast<QWidget*>(lblSize), static_cast<QWidget*>(txtSize),
                       static_cast<QWidget*>(lblPrec), static_cast<QWidget*>(txtPrec),
                       static_cast<QWidget*>(lblDecimal), static_cast<QWidget*>(txtDecimal)})
        w->setVisible(false);
    const QString type = cboDataType->currentText();
    // The names are matched with exact case against the list's spelling. Another type that takes a
    // length or a precision has to be named here too, or its boxes never appear.
    if (type == QLatin1String("NVarChar") || type == QLatin1String("VarChar")) {
        lblSize->setVisible(true);
        txtSize->setVisible(true);
        if (mbReady)
            txtSize->setFocus();
    } else if (type == QLatin1String("Decimal")) {
        for (QWidget* w : {static_cast<QWidget*>(lblPrec), static_cast<QWidget*>(txtPrec),
                           static_cast<QWidget*>(lblDecimal), static_cast<QWidget*>(txtDecimal)})
            w->setVisible(true);
        if (mbReady)
            txtPrec->setFocus();
    }
}

// Passes all the boxes, hidden ones included, and leaves it to ColumnStatement to pick what the
// type needs. Hiding the dialog ends its exec(). An empty text from ColumnStatement would look
// like a cancel to ShowForm.
void fmUpdateField::makeStatement(bool add)
{
    mvSQL = ColumnStatement(txtTableName->text(), txtFieldName->text(), cboDataType->currentText(), txtSize->text(),
                            txtPrec->text(), txtDecimal->text(), chkAllowNull->isChecked(), add);
    hide();
}

void fmUpdateField::cmdAddNew_Click() { makeStatement(true); }
void fmUpdateField::cmdUpdate_Click() { makeStatement(false); }
// mvSQL is still empty from Prepare, which is how ShowForm knows of the cancel.
void fmUpdateField::cmdCancel_Click() { hide(); }

// Blank and read-only boxes pass, so a length or precision may be left out. A refused text is
// reported on the panel and selected, so that typing replaces it.
bool fmUpdateField::NumericCheck(QLineEdit* box)
{
    if (box->text().trimmed().isEmpty() || box->isReadOnly() || IsNumericText(box->text()))
        return true;
    gMsg = QStringLiteral("必需為數字");
    DispElaMsg(*elaMsg, gMsg);
    SelAllText(box);
    return false;
}
