#include "app/Globals.h"
#include "core/GridModel.h"
#include "core/UserSettings.h"
#include "core/VbColor.h"
#include "dialogs/ElasticPanel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/FormConventions.h"
#include "dialogs/FormWindows.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/MainForm.h"
#include "dialogs/NamedWidgets.h"
#include "dialogs/RealUi.h"
#include "dialogs/frmMsg.h"
#include "core/Ui.h"
#include "GridClicks.h"
#include "QueuedClicks.h"
#include "WindowSystemKeys.h"
#include "WindowSystemMouse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyleHints>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// A small maintenance form: named as the forms name their controls.
// Counts the presses and double clicks a control gets.
struct PressCounter : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            ++n;
        return false;
    }
};

struct Form {
    QDialog w;
    QLineEdit* txtA;
    QLineEdit* txtRNo;
    QLineEdit* plain;     // no "txt" prefix
    QComboBox* cboType;   // editable
    QComboBox* cboList;   // list only
    QCheckBox* chkDone;
    QRadioButton* optOne;
    QLabel* lblA;
    QPushButton* cmdOK;
    FlexGrid* fgList;
    Form()
    {
        auto* l = new QVBoxLayout(&w);
        auto add = [&](auto* c, const char* name) {
            c->setObjectName(QString::fromLatin1(name));
            l->addWidget(c);
            return c;
        };
        txtA = add(new QLineEdit("aaa"), "txtA");
        txtRNo = add(new QLineEdit("12"), "txtRNo");
        txtRNo->setFocusPolicy(Qt::ClickFocus); // tab stop off
        plain = add(new QLineEdit("p"), "Text1");
        cboType = add(new QComboBox, "cboType");
        cboType->setEditable(true);
        cboType->addItems({"x", "y"});
        cboList = add(new QComboBox, "cboList");
        cboList->addItems({"m", "n"});
        chkDone = add(new QCheckBox("done"), "chkDone");
        optOne = add(new QRadioButton("one"), "optOne");
        lblA = add(new QLabel("label"), "lblA");
        cmdOK = add(new QPushButton("確定"), "cmdOK");
        cmdOK->setAutoDefault(false);
        fgList = add(new FlexGrid, "fgList");
    }
};
}

class TstFormConventions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void colours();
    void placement();
    void editAndViewModes();
    void clearForm();
    void applyFont_data();
    void applyFont();
    void applyFontFromUserSettings();
    void keyToTabMovesFocus();
    void selectOnEntry();
    void fieldCheckKeepsFocus();
    void fieldCheckAsksNothingOfAGoingWindow_data();
    void fieldCheckAsksNothingOfAGoingWindow();
    void hiddenButtonsKeepTheirPlaces();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void heldEnterActsOnce_data();
    void heldEnterActsOnce();
    void escape_data();
    void escape();
    void qtDialogsInsideQtDialogsKeepEscape();
    void eachTestTakesItsFirstClick_data();
    void eachTestTakesItsFirstClick();
    void restOfADoubleClickStaysInItsDialog();
    void restOfADoubleClickStaysInADeletedDialog_data();
    void restOfADoubleClickStaysInADeletedDialog();
    void restOfADoubleClickFromTheWindowSystem_data();
    void restOfADoubleClickFromTheWindowSystem();
    void restOfARefusedClick_data();
    void restOfARefusedClick();
    void sharedDialogShowsOverTheAskingWindow();
    void boxAskedInACommitTakesNoQueuedClick();
    void f8IsTheDoubleClickOfAField_data();
    void f8IsTheDoubleClickOfAField();
    void labelsActOnTheirKeys_data();
    void labelsActOnTheirKeys();
    void disabledWindowGivesTheFocusBack_data();
    void disabledWindowGivesTheFocusBack();
    void shownAgainStartsOnItsFirstField();

private:
    QTemporaryDir m_settings;
};

void TstFormConventions::initTestCase()
{
    UserSettings::setBaseFolder(m_settings.path());
}

void TstFormConventions::colours()
{
    QCOMPARE(VbColor(kEditBackColor), QColor(0xFF, 0xFF, 0xC0));
    QCOMPARE(VbColor(kViewBackColor), QColor(0xE0, 0xE0, 0xE0));
    QCOMPARE(VbColor(0x00FF0000), QColor(Qt::blue));
    QCOMPARE(VbColor(0x00C0C0FF), QColor(0xFF, 0xC0, 0xC0));
    QCOMPARE(VbColorValue(QColor(0xFF, 0xFF, 0xC0)), 0x00C0FFFFu);
    QCOMPARE(VbColor(0x8000000F), QGuiApplication::palette().color(QPalette::Button));
}

void TstFormConventions::placement()
{
    QWidget f;
    const QRect s = f.screen()->geometry();
    f.resize(200, 100);
    CenterForm(&f);
    QCOMPARE(f.x(), s.x() + (s.width() - 200) / 2);
    QCOMPARE(f.y(), s.y() + (s.height() - 100 - 25) / 2);
    CornerForm(&f);
    QCOMPARE(f.x(), s.x() + s.width() - 200);
    QCOMPARE(f.y(), s.y() + s.height() - 100 - 25);
    // As tall as the screen: placed above its top, as the arithmetic says.
    f.resize(200, s.height());
    CenterForm(&f);
    QCOMPARE(f.y(), s.y() + (-25) / 2);
    QVERIFY(f.y() < s.y() + 1);
}

void TstFormConventions::editAndViewModes()
{
    Form f;
    SetViewMode(&f.w);
    QVERIFY(f.txtA->isReadOnly());
    QVERIFY(f.txtRNo->isReadOnly());
    QVERIFY(!f.plain->isReadOnly()); // no "txt" prefix: left editable
    QCOMPARE(f.txtA->palette().color(QPalette::Base), VbColor(kViewBackColor));
    QVERIFY(!f.cboType->isEnabled());
    QVERIFY(!f.chkDone->isEnabled());
    QVERIFY(!f.optOne->isEnabled());
    QVERIFY(f.cmdOK->isEnabled());
    SetEditMode(&f.w);
    QVERIFY(!f.txtA->isReadOnly());
    QCOMPARE(f.txtA->palette().color(QPalette::Base), VbColor(kEditBackColor));
    QVERIFY(f.txtRNo->isReadOnly()); // tab stop off: stays locked, grey
    QCOMPARE(f.txtRNo->palette().color(QPalette::Base), VbColor(kViewBackColor));
    QVERIFY(!f.plain->isReadOnly());
    QCOMPARE(f.plain->palette().color(QPalette::Base), VbColor(kEditBackColor));
    QVERIFY(f.cboType->isEnabled());
    QVERIFY(f.optOne->isEnabled());
    QVERIFY(!f.chkDone->isEnabled()); // check boxes are not switched back
}

void TstFormConventions::clearForm()
{
    Form f;
    f.cboType->setEditText("typed");
    f.txtRNo->setReadOnly(true);
    ClearForm(&f.w);
    QCOMPARE(f.txtA->text(), QString());
    QCOMPARE(f.txtRNo->text(), QString());
    QCOMPARE(f.plain->text(), QString("p"));
    QCOMPARE(f.cboType->currentText(), QString());
    QCOMPARE(f.cboList->currentText(), QString("m")); // a list-only box keeps its text
}

void TstFormConventions::applyFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("skipGrids");
    QTest::addColumn<double>("applied"); // 0: the controls keep their size
    QTest::newRow("name and size") << "Serif"
                                   << "14" << false << 14.0;
    QTest::newRow("size zero: no size") << "Serif"
                                        << "0" << false << 0.0;
    QTest::newRow("size not a number") << "Serif"
                                       << "big" << false << 0.0;
    QTest::newRow("no name, size 12") << ""
                                      << "12" << false << 12.0;
    QTest::newRow("a fraction") << ""
                                << "10.5" << false << 10.5;
    QTest::newRow("grids skipped") << "Serif"
                                   << "11" << true << 11.0;
    QTest::newRow("size with text after it") << "Serif"
                                             << "13pt" << false << 13.0;
    // Sizes the font dialog does not take (the window would not fit a
    // 1,024 x 768 screen, or be read): stored by hand or by an earlier
    // version, they are not applied.
    QTest::newRow("above the largest") << "Serif"
                                       << "16" << false << 0.0;
    QTest::newRow("105") << ""
                         << "105" << false << 0.0;
    QTest::newRow("below the least") << ""
                                     << "4" << false << 0.0;
}

void TstFormConventions::applyFont()
{
    QFETCH(QString, name);
    QFETCH(QString, size);
    QFETCH(bool, skipGrids);
    QFETCH(double, applied);
    Form f;
    f.lblA->setProperty("Tag", "keep");
    const QFont before = f.txtA->font();
    const QFont optBefore = f.optOne->font();
    const QFont gridBefore = f.fgList->font();
    const QFont lblBefore = f.lblA->font();
    ApplyFontValues(&f.w, skipGrids, name, size);
    const double pt = applied;
    const QString family = name.isEmpty() ? before.family() : name;
    for (QWidget* w : QList<QWidget*>{f.txtA, f.cboType, f.cmdOK, f.chkDone}) {
        QCOMPARE(w->font().family(), family);
        QCOMPARE(w->font().pointSizeF(), pt > 0 ? pt : before.pointSizeF());
    }
    QCOMPARE(f.lblA->font().family(), family);           // a Tag keeps the size only
    QCOMPARE(f.lblA->font().pointSizeF(), lblBefore.pointSizeF());
    QCOMPARE(f.optOne->font(), optBefore);               // option buttons untouched
    if (skipGrids)
        QCOMPARE(f.fgList->font(), gridBefore);
    else
        QCOMPARE(f.fgList->font().family(), family);
}

void TstFormConventions::applyFontFromUserSettings()
{
    gAppName = "TOV";
    UserSettings::setValue("TOV", "txtSQL", "FontName", "Monospace");
    UserSettings::setValue("TOV", "txtSQL", "FontSize", "13.5");
    Form f;
    ApplyFont(&f.w, false);
    QCOMPARE(f.txtA->font().family(), QString("Monospace"));
    QCOMPARE(f.txtA->font().pointSizeF(), 13.5);
    UserSettings::remove("TOV", "txtSQL", "FontName");
    UserSettings::remove("TOV", "txtSQL", "FontSize");
    Form g;
    const QFont before = g.txtA->font();
    ApplyFont(&g.w, false); // missing keys read as empty: nothing changes
    QCOMPARE(g.txtA->font(), before);
}

void TstFormConventions::keyToTabMovesFocus()
{
    Form f;
    InstallKeyToTab(&f.w);
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    f.w.activateWindow();
    f.txtA->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.txtA);
    QTest::keyClick(f.txtA, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), f.plain); // txtRNo is no tab stop
    QTest::keyClick(f.plain, Qt::Key_Up);
    QTRY_COMPARE(QApplication::focusWidget(), f.txtA);
    QTest::keyClick(f.txtA, Qt::Key_Down);
    QTRY_COMPARE(QApplication::focusWidget(), f.plain);
    QTest::keyClick(f.plain, Qt::Key_Right); // other keys move nothing
    QTest::qWait(20);
    QCOMPARE(QApplication::focusWidget(), f.plain);
    QVERIFY(!KeyToTab(Key::Left));
    QVERIFY(KeyToTab(Key::Down));
}

void TstFormConventions::selectOnEntry()
{
    Form f;
    SelectTextOnEntry(&f.w);
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    f.w.activateWindow();
    f.txtA->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(f.txtA->selectedText(), QString("aaa"));
    f.plain->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(f.plain->selectedText(), QString("p"));
}

// A form closed or deleted while its box holds a value the check refuses:
// the check is not asked as the window goes (a deleted form behind the
// check is half gone by the time its controls lose the focus). The box
// sits in a panel of the form, as the forms' boxes do.
void TstFormConventions::fieldCheckAsksNothingOfAGoingWindow_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("deleted while shown") << 0;
    QTest::newRow("hidden, then deleted") << 1;
    QTest::newRow("modal show ended, then deleted") << 2;
}

void TstFormConventions::fieldCheckAsksNothingOfAGoingWindow()
{
    QFETCH(int, how);
    auto* w = new QDialog;
    auto* l = new QVBoxLayout(w);
    auto* panel = new QWidget;
    auto* box = new QLineEdit(QStringLiteral("bad"));
    (new QVBoxLayout(panel))->addWidget(box);
    l->addWidget(panel);
    l->addWidget(new QLineEdit);
    int checks = 0;
    FieldCheck::attach(box, [&checks](QWidget*) {
        ++checks;
        return false;
    });
    if (how == 2) {
        // As a form shown modally and closed by its own button.
        QTimer::singleShot(0, w, [w] { w->hide(); });
        w->exec();
    } else {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        if (how == 1)
            w->hide();
    }
    delete w;
    QCOMPARE(checks, 0);
}

void TstFormConventions::fieldCheckKeepsFocus()
{
    Form f;
    f.cmdOK->setProperty("CausesValidation", true);
    auto* cancel = new QPushButton("取消", &f.w);
    cancel->setProperty("CausesValidation", false);
    f.w.layout()->addWidget(cancel);
    int checks = 0;
    FieldCheck* fc = FieldCheck::attach(f.txtA, [&](QWidget* box) {
        ++checks;
        return static_cast<QLineEdit*>(box)->text() != "bad";
    });
    QSignalSpy refused(fc, &FieldCheck::refused);
    QSignalSpy clicked(f.cmdOK, &QPushButton::clicked);
    f.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    f.w.activateWindow();
    f.txtA->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), f.txtA);
    f.txtA->setText("bad");
    // Tab away: refused, the focus stays and the text is selected.
    QTest::keyClick(f.txtA, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.txtA);
    QCOMPARE(f.txtA->selectedText(), QString("bad"));
    QCOMPARE(refused.count(), 1);
    // A click on a button that validates: no click, focus stays.
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), f.txtA);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(refused.count(), 2);
    // A cancel button does not validate.
    const int before = checks;
    cancel->setFocus(Qt::MouseFocusReason);
    QCOMPARE(checks, before);
    QCOMPARE(QApplication::focusWidget(), cancel);
    // An accepted value lets the focus go.
    f.txtA->setFocus();
    f.txtA->setText("good");
    QTest::keyClick(f.txtA, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != f.txtA);
    QCOMPARE(refused.count(), 2);
    f.txtA->setText("bad");
    QVERIFY(!fc->validate());
    QCOMPARE(QApplication::focusWidget(), f.txtA);
}

// A row of buttons with some hidden: the visible ones stay where they were
// (a double click's second click must not land on the neighbour).
void TstFormConventions::hiddenButtonsKeepTheirPlaces()
{
    QWidget form;
    auto* row = new QHBoxLayout(&form);
    QList<QPushButton*> buttons;
    for (const char* name : {"cmdFrozenRows", "cmdLoadSQL", "cmdBatchExec", "cmdQryDB", "cmdSaveData"}) {
        auto* b = new QPushButton(QString::fromLatin1(name), &form);
        row->addWidget(b);
        buttons << b;
    }
    auto* chk = new QCheckBox(QStringLiteral("自訂連接埠"), &form);
    row->addWidget(chk);
    row->addStretch();
    KeepButtonPlaces(&form);
    form.resize(900, 60);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QList<QRect> before;
    for (QPushButton* b : buttons)
        before << b->geometry();
    const QRect chkBefore = chk->geometry();

    buttons[2]->hide();
    buttons[3]->hide();
    row->activate();
    QCoreApplication::processEvents();
    QCOMPARE(buttons[0]->geometry(), before[0]);
    QCOMPARE(buttons[1]->geometry(), before[1]);
    QCOMPARE(buttons[4]->geometry(), before[4]);
    QCOMPARE(chk->geometry(), chkBefore);

    // Shown again, each is back in its own place.
    buttons[2]->show();
    buttons[3]->show();
    buttons[0]->hide();
    row->activate();
    QCoreApplication::processEvents();
    for (int i = 1; i < buttons.size(); ++i)
        QCOMPARE(buttons[i]->geometry(), before[i]);
}

// Enter on a focused button presses it, in a dialog and in a plain window
// (the main window), whether the button was made as a named button or with
// Qt's own auto-default; Enter in a box presses no button.
void TstFormConventions::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<bool>("autoDefault");
    QTest::newRow("dialog, named button") << true << false;
    QTest::newRow("dialog, auto-default button") << true << true;
    QTest::newRow("plain window, named button") << false << false;
}

void TstFormConventions::enterPressesTheFocusedButton()
{
    QFETCH(bool, dialog);
    QFETCH(bool, autoDefault);
    std::unique_ptr<QWidget> w(dialog ? new QDialog : new QWidget);
    auto* l = new QVBoxLayout(w.get());
    auto* txt = NamedBox(w.get(), "txtA");
    auto* first = NamedButton(w.get(), "cmdFirst", QStringLiteral("存檔"));
    auto* second = NamedButton(w.get(), "cmdSecond", QStringLiteral("離開"));
    first->setAutoDefault(autoDefault);
    second->setAutoDefault(autoDefault);
    for (QWidget* c : {static_cast<QWidget*>(txt), static_cast<QWidget*>(first), static_cast<QWidget*>(second)})
        l->addWidget(c);
    InstallKeyToTab(w.get());
    QSignalSpy firstSpy(first, &QPushButton::clicked), secondSpy(second, &QPushButton::clicked);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));

    second->setFocus(Qt::TabFocusReason);
    QTest::keyClick(second, Qt::Key_Return);
    QCOMPARE(secondSpy.count(), 1);
    QTest::keyClick(second, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(secondSpy.count(), 2);
    QTest::keyClick(second, Qt::Key_Space);
    QCOMPARE(secondSpy.count(), 3);
    QCOMPARE(firstSpy.count(), 0);
    QVERIFY(w->isVisible());

    // Enter in the box moves on to the next field and presses nothing.
    txt->setFocus(Qt::TabFocusReason);
    QTest::keyClick(txt, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QCOMPARE(firstSpy.count(), 0);
    QCOMPARE(secondSpy.count(), 3);
    // A disabled button takes nothing.
    first->setEnabled(false);
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(firstSpy.count(), 0);
}

// Enter held down, the keyboard repeating it, acts once: on a button that
// takes Enter itself (an auto-default one), in a window with keys of its
// own whose default button takes the Enter no control kept, and on a list
// whose Enter is its double click.
void TstFormConventions::heldEnterActsOnce_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("auto-default button") << "button";
    QTest::newRow("default button of a window with keys of its own") << "default";
    QTest::newRow("list whose double click acts") << "list";
}

void TstFormConventions::heldEnterActsOnce()
{
    QFETCH(QString, where);
    QDialog w;
    auto* l = new QVBoxLayout(&w);
    auto* txt = new QLineEdit(&w);
    auto* grid = new FlexGrid(&w);
    auto* ok = new QPushButton(QStringLiteral("確定"), &w);
    l->addWidget(txt);
    l->addWidget(grid);
    l->addWidget(ok);
    grid->setFormatString("name");
    grid->addItem("a");
    int acts = 0;
    connect(ok, &QPushButton::clicked, &w, [&acts] { ++acts; });
    connect(grid, &FlexGrid::dblClick, &w, [&acts] { ++acts; });
    QWidget* focus = ok;
    if (where == QLatin1String("button")) {
        ok->setAutoDefault(true);
    } else if (where == QLatin1String("default")) {
        KeepOwnKeys(&w);
        ok->setDefault(true);
        focus = txt;
    } else {
        ok->setAutoDefault(false);
        focus = grid;
        grid->setRow(1);
    }
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    focus->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), focus);

    HeldKey held(&w, Qt::Key_Return, {}, QStringLiteral("\r"), 6, 30);
    QTRY_VERIFY(held.done());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(acts, 1);
}

// Escape closes a form's dialog only where the window gives it a role; Qt's
// own boxes keep theirs; a control that takes Escape itself keeps it.
void TstFormConventions::escape_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("closes");
    QTest::newRow("form") << "form" << false;
    QTest::newRow("form with an Escape role") << "role" << true;
    QTest::newRow("Qt's message box") << "box" << true;
}

void TstFormConventions::escape()
{
    QFETCH(QString, kind);
    QFETCH(bool, closes);
    Form f;
    std::unique_ptr<QMessageBox> box;
    QDialog* d = &f.w;
    if (kind == QLatin1String("role"))
        GiveEscapeRole(d);
    if (kind == QLatin1String("box")) {
        box = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                                            QMessageBox::Yes | QMessageBox::No);
        d = box.get();
    }
    QSignalSpy rejected(d, &QDialog::rejected);
    d->show();
    QVERIFY(QTest::qWaitForWindowActive(d));
    QWidget* focus = d->focusWidget() ? d->focusWidget() : d;
    QTest::keyClick(focus, Qt::Key_Escape);
    QCOMPARE(!d->isVisible(), closes);
    QCOMPARE(rejected.count(), closes ? 1 : 0);
    if (kind != QLatin1String("form"))
        return;
    // Typed text stays, on every kind of field.
    f.txtA->setText(QStringLiteral("typed"));
    for (QWidget* c : {static_cast<QWidget*>(f.txtA), static_cast<QWidget*>(f.cboType), static_cast<QWidget*>(f.cmdOK),
                       static_cast<QWidget*>(f.fgList)}) {
        c->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c, Qt::Key_Escape);
        QVERIFY2(f.w.isVisible(), qPrintable(c->objectName()));
    }
    QCOMPARE(f.txtA->text(), QStringLiteral("typed"));
}

// A dialog Qt builds inside one of its own (the printer's "Properties"
// behind the print dialog's button) keeps Qt's keys: Escape closes it, and
// then the print dialog.
void TstFormConventions::qtDialogsInsideQtDialogsKeepEscape()
{
    QPrinter printer;
    QPrintDialog print(&printer);
    print.show();
    QVERIFY(QTest::qWaitForWindowActive(&print));
    QPushButton* properties = print.findChild<QPushButton*>(QStringLiteral("properties"));
    QVERIFY(properties);
    QVERIFY(properties->isEnabled());
    QString shown;
    bool closedByEscape = false;
    QTimer poll;
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, [&] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || d == &print || !d->isVisible() || QApplication::activeWindow() != d)
            return;
        poll.stop();
        shown = QString::fromLatin1(d->metaObject()->className());
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
        closedByEscape = !d->isVisible();
        d->close(); // never left waiting
    });
    poll.start();
    QTest::mouseClick(properties, Qt::LeftButton);
    QVERIFY(!shown.isEmpty());
    QVERIFY2(closedByEscape, qPrintable(shown));
    // Offscreen, no window system gives the print dialog back its turn.
    print.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&print));
    QTest::keyClick(print.focusWidget() ? print.focusWidget() : &print, Qt::Key_Escape);
    QVERIFY(!print.isVisible());
}

// What one test leaves pending in the program's input (the click that
// closed its dialog holding back the rest of a double click) does not reach
// the next test: each row below shows a dialog at the same place and closes
// it with a click on the same point, the second row at once after the first.
void TstFormConventions::eachTestTakesItsFirstClick_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("a click closes a dialog") << 1;
    QTest::newRow("the next test clicks the same point at once") << 2;
}

void TstFormConventions::eachTestTakesItsFirstClick()
{
    QFETCH(int, row);
    QDialog form;
    form.setGeometry(200, 200, 300, 120);
    auto* save = new QPushButton(QStringLiteral("存檔"), &form);
    save->setGeometry(20, 20, 100, 40);
    int clicks = 0;
    connect(save, &QPushButton::clicked, &form, [&] {
        ++clicks;
        form.hide();
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(50, 20));
    QVERIFY2(clicks == 1, qPrintable(QStringLiteral("row %1").arg(row)));
    QVERIFY(!form.isVisible());
}

// A dialog that closes on the first click of a double click: the second
// press, the double click and the release at that place never reach the
// window below; a click elsewhere, or later, does.
void TstFormConventions::restOfADoubleClickStaysInItsDialog()
{
    QWidget below;
    below.resize(300, 300);
    auto* target = new QPushButton(QStringLiteral("below"), &below);
    target->setGeometry(0, 0, 300, 300);
    PressCounter presses;
    target->installEventFilter(&presses);
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));

    QDialog picker(&below);
    auto* pick = new QPushButton(QStringLiteral("pick"), &picker);
    pick->setGeometry(0, 0, 100, 40);
    QObject::connect(pick, &QPushButton::clicked, &picker, &QDialog::hide);
    auto pickThenLand = [&](QPoint offset) {
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        const QPoint at(50, 20);
        QTest::mouseClick(pick, Qt::LeftButton, {}, at);
        QVERIFY(!picker.isVisible());
        const QPoint there = target->mapFromGlobal(pick->mapToGlobal(at)) + offset;
        QTest::mousePress(target, Qt::LeftButton, {}, there);
        QTest::mouseDClick(target, Qt::LeftButton, {}, there);
        QTest::mouseRelease(target, Qt::LeftButton, {}, there);
    };
    pickThenLand(QPoint());
    QCOMPARE(presses.n, 0);
    // Far from where the dialog was clicked: a click of its own.
    pickThenLand(QPoint(60, 60));
    QCOMPARE(presses.n, 2);
    // Once the double-click time is over, the window below takes clicks again.
    presses.n = 0;
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(pick->mapToGlobal(QPoint(50, 20))));
    QCOMPARE(presses.n, 1);
}

// A window that is deleted as it closes (the timed notice unloads itself, a
// form made to be deleted on closing): the rest of the double click whose
// first press closed it reaches neither the grid nor the button under it.
void TstFormConventions::restOfADoubleClickStaysInADeletedDialog_data()
{
    QTest::addColumn<bool>("notice");
    QTest::addColumn<bool>("onButton");
    QTest::newRow("timed notice over a grid") << true << false;
    QTest::newRow("timed notice over a button") << true << true;
    QTest::newRow("dialog deleted on close, over a grid") << false << false;
}

void TstFormConventions::restOfADoubleClickStaysInADeletedDialog()
{
    QFETCH(bool, notice);
    QFETCH(bool, onButton);
    // The window below fills the screen, so whatever shows lies over it.
    QWidget below;
    below.setGeometry(below.screen()->availableGeometry());
    auto* l = new QVBoxLayout(&below);
    l->setContentsMargins(0, 0, 0, 0);
    QWidget* target = nullptr;
    if (onButton) {
        auto* b = new QPushButton(QStringLiteral("below"), &below);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        target = b;
    } else {
        auto* g = new FlexGrid(&below);
        g->grid()->setCols(4);
        g->grid()->setRows(40);
        target = g->viewport();
    }
    l->addWidget(onButton ? target : target->parentWidget());
    PressCounter presses;
    target->installEventFilter(&presses);
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));

    // The first click of the double click closes the window, as soon as it shows.
    QPoint at;
    QPointer<QDialog> shown;
    QTimer poll;
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || !at.isNull())
            return;
        shown = d;
        QWidget* on = notice ? static_cast<frmMsg*>(d)->txtMsg()->viewport() : d->findChild<QPushButton*>();
        const QPoint local = on->rect().center();
        at = on->mapToGlobal(local);
        QTest::mouseClick(on, Qt::LeftButton, {}, local);
    });
    poll.start();
    if (notice) {
        auto* n = new frmMsg(&below);
        n->run(QStringLiteral("作業完成"), 30);
    } else {
        auto* d = new QDialog(&below);
        d->setAttribute(Qt::WA_DeleteOnClose);
        auto* close = new QPushButton(QStringLiteral("pick"), d);
        close->setGeometry(0, 0, 100, 40);
        connect(close, &QPushButton::clicked, d, &QDialog::close);
        d->exec();
    }
    poll.stop();
    QVERIFY(!at.isNull());
    QTRY_VERIFY(!shown); // gone, not only hidden
    const QPoint there = target->mapFromGlobal(at);
    QVERIFY(target->rect().contains(there));
    QTest::mousePress(target, Qt::LeftButton, {}, there);
    QTest::mouseDClick(target, Qt::LeftButton, {}, there);
    QTest::mouseRelease(target, Qt::LeftButton, {}, there);
    QCOMPARE(presses.n, 0);
    // Once the double-click time is over, the window below takes clicks again.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseClick(target, Qt::LeftButton, {}, there);
    QCOMPARE(presses.n, 1);
}

// Under a real window system the second press of a double click goes to the
// window under the pointer once the box its first click closed is gone: it
// must neither move the focus there (the note grid taking it from an open
// editor, the ADSL box), select a row, nor close or press the box of the
// same kind that the same operation shows next in its place.
void TstFormConventions::restOfADoubleClickFromTheWindowSystem_data()
{
    QTest::addColumn<QString>("kind"); // "notice", or "box": a message box closed with its OK
    QTest::addColumn<bool>("again"); // the operation shows a box of that kind next
    QTest::addColumn<bool>("overGrid"); // the note grid below, else a text box
    QTest::addColumn<int>("gap"); // ms between the two clicks
    QTest::addColumn<bool>("moved"); // the hand moved a little between them
    QTest::addColumn<int>("late"); // ms the second click is handed over later than its times say
    QTest::newRow("notice over the grid, 80 ms") << "notice" << false << true << 80 << false << 0;
    QTest::newRow("notice over the grid, 200 ms") << "notice" << false << true << 200 << false << 0;
    QTest::newRow("notice over a text box, 80 ms") << "notice" << false << false << 80 << false << 0;
    QTest::newRow("notice over a text box, 200 ms") << "notice" << false << false << 200 << false << 0;
    QTest::newRow("a second notice next") << "notice" << true << true << 80 << true << 0;
    QTest::newRow("a message box next to one") << "box" << true << false << 200 << false << 0;
    // The program was busy after the box closed: the window system hands
    // the second click over long after the double-click time by the
    // program's clock, still within it by its own.
    QTest::newRow("notice over the grid, 80 ms, handed over late")
        << "notice" << false << true << 80 << false << QGuiApplication::styleHints()->mouseDoubleClickInterval() + 300;
}

void TstFormConventions::restOfADoubleClickFromTheWindowSystem()
{
    QFETCH(QString, kind);
    QFETCH(bool, again);
    QFETCH(bool, overGrid);
    QFETCH(int, gap);
    QFETCH(bool, moved);
    QFETCH(int, late);
    // A second press a little further off than a double click of the window
    // system's own, still within the place of the first.
    const QPoint off(moved ? QGuiApplication::styleHints()->mouseDoubleClickDistance() + 2 : 0, 0);
    QVERIFY(off.manhattanLength() <= QGuiApplication::styleHints()->startDragDistance());
    RealUi::install();
    // The window below fills the screen: a box shows over it, its text box
    // or its grid under the box's middle.
    QDialog below;
    below.setGeometry(below.screen()->availableGeometry());
    auto* l = new QVBoxLayout(&below);
    auto* txtFirst = new QLineEdit(&below);
    txtFirst->setObjectName(QStringLiteral("txtFirst"));
    l->addWidget(txtFirst);
    auto* grid = new FlexGrid(&below);
    grid->grid()->setCols(3);
    grid->grid()->setRows(80);
    for (int r = 1; r < 80; ++r)
        grid->grid()->setTextMatrix(r, 1, QString::number(r));
    auto* txtADSL = new QLineEdit(&below);
    txtADSL->setObjectName(QStringLiteral("txtADSL"));
    if (!overGrid)
        txtADSL->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    l->addWidget(overGrid ? static_cast<QWidget*>(grid) : txtADSL, 1);
    l->addWidget(overGrid ? static_cast<QWidget*>(txtADSL) : grid);
    QWidget* target = overGrid ? grid->viewport() : static_cast<QWidget*>(txtADSL);
    PressCounter presses;
    target->installEventFilter(&presses);
    gMainForm = &below;
    below.show();
    below.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&below));
    txtFirst->setFocus();
    grid->grid()->setCurrentCell(1, 1);

    auto show = [](const QString& which) {
        if (which == QLatin1String("notice"))
            frmMsg::SHOWMSG(QStringLiteral("請先指定記錄人"), 10);
        else if (which == QLatin1String("box"))
            Ui::instance().run({QStringLiteral("warning"), {{QStringLiteral("text"), QStringLiteral("存檔失敗")}}});
    };
    // The clerk double-clicks the first box as soon as it is up; the box the
    // operation shows next is looked at once the rest of the click is in,
    // then closed.
    WindowSystemMouse mouse;
    mouse.below = &below;
    QPointer<QWidget> firstBox;
    bool clicked = false;
    bool nextOpenAfterTheClick = false;
    QTimer poll;
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible() || box == &below)
            return;
        // The clerk aims at the box once it is placed and in front: a window
        // system may move a box it has just mapped.
        if (!clicked && !box->isActiveWindow())
            return;
        if (!clicked) {
            clicked = true;
            firstBox = box;
            QWidget* on = box->findChild<QPushButton*>();
            if (auto* n = qobject_cast<frmMsg*>(box))
                on = n->txtMsg()->viewport();
            mouse.doubleClick(on->mapToGlobal(on->rect().center()), gap, off, late);
        } else if (box != firstBox && mouse.secondDone()) {
            nextOpenAfterTheClick = true;
            box->close();
        }
    });
    poll.start();
    show(kind);
    QVERIFY(!firstBox || !firstBox->isVisible());
    if (again)
        show(kind);
    QTRY_VERIFY(mouse.secondDone());
    QCoreApplication::processEvents();
    poll.stop();
    gMainForm = nullptr;

    if (again)
        QVERIFY2(nextOpenAfterTheClick, "the box shown next took the rest of the double click");
    QCOMPARE(presses.n, 0);
    QCOMPARE(below.focusWidget(), txtFirst);
    QCOMPARE(grid->grid()->row(), 1);
    Ui::install(nullptr);
}

// A click whose operation is refused and puts the stored value back on
// screen: the rest of its double click does nothing there, by either
// clock, so the stored value is not taken and the refusal stays shown. A
// click of its own (later, elsewhere, or after a key) is taken.
void TstFormConventions::restOfARefusedClick_data()
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QTest::addColumn<int>("gap"); // ms between the two clicks, by the window system's clock
    QTest::addColumn<int>("late"); // ms the second is handed over later than that
    QTest::addColumn<int>("off"); // px the second press lies from the first, to the right
    QTest::addColumn<bool>("byKey"); // the button was first pressed with Enter, then clicked
    QTest::addColumn<QString>("acted"); // what the second click did ("" nothing)
    QTest::newRow("80 ms") << 80 << 0 << 0 << false << "";
    QTest::newRow("200 ms, moved a little") << 200 << 0 << 3 << false << "";
    QTest::newRow("80 ms, handed over late") << 80 << interval + 300 << 0 << false << "";
    QTest::newRow("after the double-click time") << interval + 200 << 0 << 0 << false << "save stored";
    QTest::newRow("on the next button") << 80 << 0 << 110 << false << "next";
    QTest::newRow("after Enter on the button") << 80 << 0 << 0 << true << "save stored";
}

void TstFormConventions::restOfARefusedClick()
{
    QFETCH(int, gap);
    QFETCH(int, late);
    QFETCH(int, off);
    QFETCH(bool, byKey);
    QFETCH(QString, acted);
    QDialog form;
    form.setGeometry(200, 200, 320, 120);
    auto* txtDate = new QLineEdit(QStringLiteral("typed"), &form);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtDate->setGeometry(20, 70, 200, 30);
    auto* cmdSave = new QPushButton(QStringLiteral("存檔"), &form);
    cmdSave->setGeometry(20, 20, 100, 40);
    auto* cmdNext = new QPushButton(QStringLiteral("下一筆"), &form);
    cmdNext->setGeometry(130, 20, 100, 40);
    for (QPushButton* b : {cmdSave, cmdNext})
        b->setAutoDefault(false);
    // The first press is refused with the stored value put back; a press
    // that acts takes what the box shows.
    QStringList done;
    bool refusedOnce = false;
    connect(cmdSave, &QPushButton::clicked, &form, [&] {
        if (!refusedOnce) {
            refusedOnce = true;
            txtDate->setText(QStringLiteral("stored"));
            txtDate->setFocus();
            HoldRestOfClick(cmdSave);
            return;
        }
        done << QStringLiteral("save ") + txtDate->text();
    });
    connect(cmdNext, &QPushButton::clicked, &form, [&] { done << QStringLiteral("next"); });
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    WindowSystemMouse mouse;
    mouse.below = &form;
    const QPoint at = cmdSave->mapToGlobal(cmdSave->rect().center());
    if (byKey) {
        cmdSave->setFocus();
        QTest::keyClick(cmdSave, Qt::Key_Return);
        QVERIFY(refusedOnce);
        mouse.press(at);
        mouse.release(at);
    } else {
        mouse.doubleClick(at, gap, QPoint(off, 0), late);
        QVERIFY(refusedOnce);
        QTRY_VERIFY(mouse.secondDone());
    }
    QCOMPARE(done, acted.isEmpty() ? QStringList() : QStringList{acted});
    if (!acted.isEmpty())
        return;
    QCOMPARE(QApplication::focusWidget(), txtDate);
    // Once the double click is over, the next click acts.
    mouse.press(at);
    mouse.release(at);
    QCOMPARE(done, QStringList{QStringLiteral("save stored")});
}

// A shared dialog shows over the window that asks for it (the active one),
// not over the main window, and is the main window's again afterwards; a
// disabled asking window does not disable it.
void TstFormConventions::sharedDialogShowsOverTheAskingWindow()
{
    QWidget main;
    gMainForm = &main;
    main.show();
    QPointer<QDialog> shared = new QDialog(&main);
    {
        QDialog form; // modeless beside the main window
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(AskingWindow(), &form);
        QCOMPARE(AskingWindow(&form), &main);
        form.setEnabled(false);
        {
            const ShownOverAsker over(shared);
            QCOMPARE(shared->parentWidget(), &form);
            QVERIFY(shared->isWindow());
            QVERIFY(shared->isEnabled());
        }
        QCOMPARE(shared->parentWidget(), &main);
    }
    QVERIFY(shared); // not taken away with the form
    gMainForm = nullptr;
}

namespace {
// Counts the double clicks, clicks (releases) and F8 keys a control gets,
// taking F8 itself where the control has a key of its own for it.
struct MouseCounter : QObject {
    int doubleClicks = 0, clicks = 0, f8 = 0;
    bool ownF8 = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            ++doubleClicks;
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            ++clicks;
            return true;
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F8) {
            ++f8;
            return ownF8;
        }
        return false;
    }
};
} // namespace

// F8 is the double click of the field with the focus, unless the field's
// form takes F8 itself: the picker a double click opens, opened once.
void TstFormConventions::f8IsTheDoubleClickOfAField_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("ownF8");
    QTest::addColumn<int>("doubleClicks");
    QTest::newRow("text box") << "line" << false << 1;
    QTest::newRow("read-only box") << "readonly" << false << 1;
    QTest::newRow("multi-line box") << "plain" << false << 1;
    QTest::newRow("combo box") << "combo" << false << 1;
    QTest::newRow("a box with its own F8") << "line" << true << 0;
    QTest::newRow("a button") << "button" << false << 0;
}

void TstFormConventions::f8IsTheDoubleClickOfAField()
{
    QFETCH(QString, kind);
    QFETCH(bool, ownF8);
    QFETCH(int, doubleClicks);
    QDialog w;
    auto* l = new QVBoxLayout(&w);
    auto* first = new QLineEdit(&w);
    l->addWidget(first);
    QWidget* field = nullptr;
    if (kind == "line" || kind == "readonly") {
        auto* box = new QLineEdit("abc def", &w);
        box->setReadOnly(kind == "readonly");
        field = box;
    } else if (kind == "plain") {
        field = new QPlainTextEdit("abc", &w);
    } else if (kind == "combo") {
        auto* c = new QComboBox(&w);
        c->addItems({"x", "y"});
        field = c;
    } else {
        field = new QPushButton("ok", &w);
    }
    l->addWidget(field);
    MouseCounter counter;
    counter.ownF8 = ownF8;
    field->installEventFilter(&counter);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    field->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    auto* line = qobject_cast<QLineEdit*>(field);
    const QString selected = line ? line->selectedText() : QString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(counter.doubleClicks, doubleClicks);
    QCOMPARE(counter.f8, 1);
    QCOMPARE(counter.clicks, 0);
    if (line) // no word chosen as a double click of the mouse chooses one
        QCOMPARE(line->selectedText(), selected);
    QVERIFY(w.isVisible());
}

// A label that acts on a click or a double click takes the focus from Tab,
// shows it, and does its click or double click on Enter, Space or F8.
void TstFormConventions::labelsActOnTheirKeys_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("key");
    QTest::newRow("click: Enter") << false << int(Qt::Key_Return);
    QTest::newRow("click: Space") << false << int(Qt::Key_Space);
    QTest::newRow("click: F8") << false << int(Qt::Key_F8);
    QTest::newRow("double click: Enter") << true << int(Qt::Key_Return);
    QTest::newRow("double click: F8") << true << int(Qt::Key_F8);
}

void TstFormConventions::labelsActOnTheirKeys()
{
    QFETCH(bool, doubleClick);
    QFETCH(int, key);
    QDialog w;
    auto* l = new QVBoxLayout(&w);
    auto* box = new QLineEdit(&w);
    auto* label = new QLabel("預定處理日", &w);
    auto* after = new QLineEdit(&w);
    l->addWidget(box);
    l->addWidget(label);
    l->addWidget(after);
    MouseCounter counter;
    label->installEventFilter(&counter);
    GiveClickKeys(label, doubleClick);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    box->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), label);
    auto* mark = label->findChild<QWidget*>("focusMark");
    QVERIFY(mark);
    QVERIFY(mark->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTRY_COMPARE(counter.doubleClicks + counter.clicks, 1);
    QCOMPARE(counter.doubleClicks, doubleClick ? 1 : 0);
    QCOMPARE(QApplication::focusWidget(), label);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), after);
    QVERIFY(!mark->isVisible());
}

// A window disabled for an operation gets its focus back where it was,
// also when a box showed meanwhile and was closed with Escape.
void TstFormConventions::disabledWindowGivesTheFocusBack_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("box");
    QTest::newRow("disabled") << false << false;
    QTest::newRow("busy") << true << false;
    QTest::newRow("disabled, a box meanwhile") << false << true;
    QTest::newRow("busy, a box meanwhile") << true << true;
}

void TstFormConventions::disabledWindowGivesTheFocusBack()
{
    QFETCH(bool, busy);
    QFETCH(bool, box);
    QDialog w;
    auto* l = new QVBoxLayout(&w);
    auto* first = new QPushButton("first", &w);
    auto* typed = new QLineEdit(&w);
    l->addWidget(first);
    l->addWidget(typed);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    typed->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), typed);
    {
        std::unique_ptr<DisabledWindow> off;
        std::unique_ptr<BusyWindow> wait;
        if (busy)
            wait = std::make_unique<BusyWindow>(typed);
        else
            off = std::make_unique<DisabledWindow>(typed);
        QVERIFY(!w.isEnabled());
        if (box) {
            QDialog asked;
            GiveEscapeRole(&asked);
            QTimer::singleShot(0, &asked, [&asked] {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &asked, Qt::Key_Escape);
            });
            asked.exec();
        }
    }
    QVERIFY(w.isEnabled());
    // The window system makes the window active again once the box is gone.
    if (QApplication::activeWindow() != &w) {
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    QTRY_COMPARE(QApplication::focusWidget(), typed);
    QTest::keyClicks(QApplication::focusWidget(), "ab");
    QCOMPARE(typed->text(), QString("ab"));
}

// A form shown again after the button that hid it does not start on that
// button: typed text goes to its first field, and Enter does not hide it.
void TstFormConventions::shownAgainStartsOnItsFirstField()
{
    QDialog w;
    auto* l = new QVBoxLayout(&w);
    auto* field = new QLineEdit(&w);
    auto* leave = NamedButton(&w, "cmdCancel", "離開");
    l->addWidget(field);
    l->addWidget(leave);
    QObject::connect(leave, &QPushButton::clicked, &w, [&w] { w.hide(); });
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    leave->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), leave);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!w.isVisible());
    // Back in the window that opens it, which opens it again.
    QWidget console;
    console.show();
    console.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&console));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(QApplication::focusWidget(), field);
    for (const char c : QByteArrayLiteral("X1"))
        QTest::keyClick(w.windowHandle(), c);
    QTest::keyClick(w.windowHandle(), Qt::Key_Return);
    QCOMPARE(field->text(), QString("X1"));
    QVERIFY(w.isVisible());
}

QTEST_MAIN(TstFormConventions)
// A box asked in the middle of a cell's commit (a rename's question) is up
// before any click the window system had queued: the box's modality keeps
// them from the grid, which does not move or open another editor under the
// question; the check runs once and the cell takes the answered text.
void TstFormConventions::boxAskedInACommitTakesNoQueuedClick()
{
    RealUi::install();
    QDialog window;
    auto* l = new QVBoxLayout(&window);
    auto* g = new FlexGrid(&window);
    l->addWidget(g);
    GridModel& m = *g->grid();
    m.setCols(3);
    m.setRows(4);
    for (int r = 1; r < 4; ++r)
        m.setTextMatrix(r, 1, QStringLiteral("r%1").arg(r));
    g->setEditable(true);
    int asked = 0;
    connect(g, &FlexGrid::validateEdit, this, [&](int, int, QString&, bool& cancel) {
        ++asked;
        cancel = !SureMsg(QStringLiteral("是否要修改客戶名稱?"));
    });
    // The clerk answers 確定 once the box is up.
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, this, [&answer] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSure") && w->isVisible() && w->isActiveWindow()) {
                answer.stop();
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
                return;
            }
    });
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget* editor = TypeOverCell(g, 1, 1, QStringLiteral("new"));
    QVERIFY(editor);
    answer.start();
    QTest::keyClick(editor, Qt::Key_Return);
    QueueCellDoubleClick(g, 2, 1);
    QTRY_VERIFY(!answer.isActive());
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(asked, 1);
    QCOMPARE(m.textMatrix(1, 1), QStringLiteral("new"));
    QCOMPARE(m.textMatrix(2, 1), QStringLiteral("r2"));
    // The grid did not move under the question, nor open another editor.
    QCOMPARE(g->row(), 1);
    QVERIFY(!g->isEditing());
}

#include "tst_formconventions.moc"
