#pragma once
// The contract query window's test database: the test environment with a
// scratch central database, stores with their contract and mailing
// columns, service logs, and a back office (the customer table) named in
// the operator's GAVODB setting.
#include "TestEnv.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class DbConnection;
class PreviewForm;

// A preview's export rows, each without its trailing empty cells.
QList<QStringList> mirrorRows(const PreviewForm& f);

struct StoreRow {
    QString corp = QStringLiteral("C1");
    QString cust;
    QVariant remark = QString(); // a null QVariant is NULL
    QString dateE; // "" is no end date (NULL)
    QString amt;
    QString months[12];
    QString custNo;
    QString contact;
    QString tel;
    QString mailReceiver;
    QString zip, addr1, addr2, title;
};

struct LogRow {
    QString servNo, corp = QStringLiteral("C1"), cust;
    QString fileDate;
    QString user, apid = QStringLiteral("POS"), type, closeDate;
    QString processRmk, followRmk;
};

class QryCFixture {
public:
    explicit QryCFixture(int kind);
    ~QryCFixture();
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    int kind() const { return m_kind; }
    TestEnv env;
    DbConnection& conn();

    bool store(const StoreRow& s);
    bool log(const LogRow& l);
    bool code(const QString& type, const QString& code, const QString& dscp);

    // A back office with the customer table, named in GAVODB.
    bool openBackOffice();
    DbConnection* backOffice() { return m_bo.get(); }
    bool cust(const QString& custNo, const QString& sales, const QString& comId = QString(),
              const QString& zip = QString(), const QString& addr1 = QString(), const QString& addr2 = QString());

private:
    int m_kind;
    bool m_ok = false;
    QString m_error;
    std::unique_ptr<ScratchDb> m_office;
    std::unique_ptr<DbConnection> m_bo;
};
