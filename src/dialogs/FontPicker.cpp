#include "dialogs/FontPicker.h"

#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/RealUi.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// The sizes offered in the list, as far as the bounds go; any other within
// them may be typed.
const char* const kListedSizes[] = {"6", "7", "8", "9", "10", "10.5", "11", "12", "13", "14", "16", "18", "20"};
} // namespace

FontPicker::FontPicker(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontPicker"));
    setWindowTitle(QStringLiteral("字型"));
    // In place of the system's font dialog, with its keys: Enter is OK and
    // Escape cancels.
    KeepOwnKeys(this);
    cboFontName = new QFontComboBox(this);
    cboFontName->setObjectName(QStringLiteral("cboFontName"));
    cboFontSize = new QComboBox(this);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    cboFontSize->setEditable(true);
    cboFontSize->setInsertPolicy(QComboBox::NoInsert);
    // What is typed stays as typed: "10." is not completed to a listed "10.5".
    cboFontSize->setCompleter(nullptr);
    for (const char* size : kListedSizes)
        if (FontPointsOf(QString::fromLatin1(size)))
            cboFontSize->addItem(QString::fromLatin1(size));
    // Digits and one point: a size as it is written, its fraction kept.
    cboFontSize->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\s*[0-9]{0,3}(\\.[0-9]{0,2})?\\s*")), cboFontSize));
    lblSample = new QLabel(QStringLiteral("AaBbYyZz 中文字型"), this);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setAlignment(Qt::AlignCenter);
    lblSample->setFrameShape(QFrame::StyledPanel);
    // Big enough for the largest size taken, so the dialog keeps its size.
    QFont most = lblSample->font();
    most.setPointSizeF(kMostFontPoints);
    lblSample->setMinimumHeight(QFontMetrics(most).height() * 2);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setStyleSheet(QStringLiteral("color: red"));
    cmdOK = new QPushButton(QStringLiteral("確定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* g = new QGridLayout;
    auto* nameLabel = new QLabel(QStringLiteral("字型(&F):"), this);
    nameLabel->setBuddy(cboFontName);
    auto* sizeLabel = new QLabel(QStringLiteral("大小(&S):"), this);
    sizeLabel->setBuddy(cboFontSize);
    g->addWidget(nameLabel, 0, 0);
    g->addWidget(cboFontName, 0, 1);
    g->addWidget(sizeLabel, 1, 0);
    g->addWidget(cboFontSize, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(lblSample);
    v->addWidget(lblMsg);
    v->addLayout(buttons);
    setTabOrder(cboFontName, cboFontSize);
    setTabOrder(cboFontSize, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(cboFontName, &QFontComboBox::currentFontChanged, this, &FontPicker::showSample);
    connect(cboFontSize, &QComboBox::currentTextChanged, this, [this] {
        lblMsg->clear();
        showSample();
    });
    connect(cmdOK, &QPushButton::clicked, this, &FontPicker::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &FontPicker::reject);
}

void FontPicker::setChoice(const QString& name, const QString& size)
{
    if (!name.isEmpty())
        cboFontName->setCurrentFont(QFont(name));
    cboFontSize->setEditText(size.trimmed());
    lblMsg->clear();
    showSample();
    cboFontSize->setFocus();
    cboFontSize->lineEdit()->selectAll();
}

QString FontPicker::fontName() const
{
    return cboFontName->currentFont().family();
}

QString FontPicker::sizeText() const
{
    return cboFontSize->currentText().trimmed();
}

void FontPicker::showSample()
{
    QFont f = cboFontName->currentFont();
    f.setPointSizeF(FontPointsOf(sizeText()).value_or(font().pointSizeF()));
    lblSample->setFont(f);
}

void FontPicker::accept()
{
    // An empty size keeps the size stored; any other must be a number, and
    // one the main window can be worked at.
    static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (!sizeText().isEmpty() && (!number.match(sizeText()).hasMatch() || !FontPointsOf(sizeText()))) {
        lblMsg->setText(FontSizeRangeMsg());
        cboFontSize->setFocus();
        cboFontSize->lineEdit()->selectAll();
        return;
    }
    QDialog::accept();
}

void RegisterFontUi()
{
    RealUi::registerHandler(QStringLiteral("font"), [](const UiRequest& r) {
        const AskedBy asker;
        FontPicker picker(asker.window());
        // A window busy with the operation that asks stays disabled; its
        // dialog must still take the answer.
        picker.setEnabled(true);
        picker.setChoice(r.args.value(QStringLiteral("name")).toString(),
                         r.args.value(QStringLiteral("size")).toString());
        UiAnswer a;
        a.ok = picker.exec() == QDialog::Accepted;
        if (a.ok)
            a.values = {{QStringLiteral("name"), picker.fontName()}, {QStringLiteral("size"), picker.sizeText()}};
        return a;
    });
}
