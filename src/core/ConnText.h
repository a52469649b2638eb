#pragma once
// Connection texts as the settings keep them (ADO style: "Provider=...;Data
// Source=...", "DRIVER={...};SERVER=...") turned into a QtSql database.
#include <QSqlDatabase>
#include <QString>

struct ConnTextInfo {
    QString driver;   // "QSQLITE", "QPSQL", "QODBC"
    QString provider; // what the connection reports as its provider
    QString database, host, user, password, options;
    int port = -1;
};

// Reads a connection text; false (and *error) when no driver can serve it.
bool ParseConnText(const QString& text, ConnTextInfo* info, QString* error);
// Value of one key of a "k=v;k=v" text, keys compared without case.
QString ConnTextValue(const QString& text, const QString& key);
// The text with every password value replaced by "****" (for logs).
QString MaskConnText(const QString& text);
