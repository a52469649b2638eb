#pragma once
// The back-office accounting database: each feature opens its own
// connection for one operation from the operator's stored connection text
// (per-user setting DUNMERE / TOV / GAVODB) and drops it when done.
#include <QString>
#include <memory>

class DbConnection;

// True when a back-office connection was opened into conn (the caller owns
// it). No setting, or a failing open, gives false without a message.
bool ConnectGAVO(std::unique_ptr<DbConnection>& conn);

// The store's billing address from the back-office customer table; true
// when found. The three texts are written only then. An empty connection
// gives false at once.
bool QueryCustAddr(const QString& corpName, const QString& custName, QString& addr1, QString& addr2,
                   QString& zip, DbConnection* backOffice);
