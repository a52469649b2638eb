#pragma once
// The delivery slip "耗材出貨單": one page per shipped order, with the
// customer, ship date and remark lines, the table of shipped items, the
// amount, tax and total, and for monthly-billed customers the request to
// sign and fax the slip back. The posting prints it for every posted order,
// the order query's "簽收單" reprints the selected order.
#include "core/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

class ReportPrinter;

namespace DeliverySlip {

struct Item {
    QString name;
    QString price; // a plain number
    QString qty; // a plain number
    Money amount;
};

struct Page {
    QString customerLine;
    QString shipDateLine;
    QString remarkLine; // "" prints no remark line
    QList<Item> items; // numbered from 1 on each page
    QStringList amountLines;
    QStringList faxBack; // the request's paragraphs, or none
};

// The remark the posting prints: Remark, or GAVOMark when Remark is empty or "[]".
QString postingRemark(const QString& remark, const QString& gavoMark);
// The posting's page: the customer cell ("company" or "company-store") with
// the back-office number, the ship date as typed, the header's amount text,
// the tax and the total worked from it.
Page postingPage(const QString& customer, const QString& gavoNo, const QString& shipDate, const QString& remark,
                 const QString& amountText, const QList<Item>& items);

// The reprint's remark: the mark (the back-office CustMark when found,
// else the order's GAVOMark), "-" and Remark; Remark alone without a mark.
QString reprintRemark(const QString& mark, const QString& remark);
// The reprint's page from the query grid's figures.
Page reprintPage(const QString& company, const QString& store, const QString& gavoNo, const QString& shipDate,
                 const QString& remark, Money total, Money tax, Money gross, const QList<Item>& items);

// The table's format and caption row.
QString tableFormat();
QString captionRow();

// Lays the pages out on the engine, portrait, from the start of the document
// to its end.
void lay(ReportPrinter& vsp, const QList<Page>& pages);

} // namespace DeliverySlip
