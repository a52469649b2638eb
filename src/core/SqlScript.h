#pragma once
// Runs a schema or data script on a connection. On PostgreSQL the whole text
// goes in one call (function bodies keep their semicolons); elsewhere it is
// cut into statements at ";" line ends, a CREATE TRIGGER ... END; block
// kept whole, "--" comment lines dropped.
#include <QString>
#include <QStringList>

class DbConnection;

QStringList SplitSqlScript(const QString& text);
// False with Err() set at the first failing statement.
bool RunSqlScript(DbConnection& conn, const QString& text);
bool RunSqlScriptFile(DbConnection& conn, const QString& path);
