#pragma once
// A clerk's store row read before another console's work: the main window
// over the test's central database with one store's row clicked, another
// console's statements on a connection of its own, and the register read
// back.
//
// Header only: the tests that use it link the main window.
#include "GridClicks.h"
#include "TestEnv.h"

#include "console/CustomerPage.h"
#include "console/StoreList.h"
#include "console/fmTOV.h"
#include "core/Db.h"
#include "core/GridModel.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/MainForm.h"

#include <QTest>

#include <memory>

namespace StoreRowFixture {

// A new main window, shown, made the program's main form; ending the
// program does nothing. The test deletes it (and the forms made over it).
inline fmTOV* mainWindow()
{
    auto* w = new fmTOV;
    w->setProgramEnder([] {});
    gMainForm = w;
    w->show();
    w->activateWindow();
    return w;
}

// Once the window is active: the company's row clicked, then the store's
// row (its address cell, not the mark column); true when that store is the
// one selected.
inline bool clickStoreRow(fmTOV* w, const QString& corp, const QString& store)
{
    if (!QTest::qWaitForWindowActive(w))
        return false;
    CustomerPage* page = w->page0;
    const int corpRow = page->fgCorp->grid()->findName(corp, 0, 1);
    if (corpRow < 1)
        return false;
    ClickGridCell(page->fgCorp, corpRow, 0);
    const int storeRow = page->fgIP->grid()->findName(store, StoreList::ColCustName, 1);
    if (storeRow < 1)
        return false;
    ClickGridCell(page->fgIP, storeRow, StoreList::ColIPAddr);
    return page->selectedStore().custName == store;
}

// Another console's statements, in order, on a connection of its own to the
// test's central database.
inline void otherConsole(TestEnv& env, const QStringList& statements)
{
    QCOMPARE(env.otherConsole(statements), QString());
}

// Every store as "RNo:company/store", in key order.
inline QStringList stores(DbConnection& central)
{
    QStringList out;
    RecordSet rs = central.query(QStringLiteral("SELECT RNo, CorpName || '/' || CustName FROM CustData ORDER BY RNo"));
    for (; rs.isOpen() && !rs.eof(); rs.moveNext())
        out << rs.text(0) + QLatin1Char(':') + rs.text(1);
    return out;
}

} // namespace StoreRowFixture
