#pragma once
// Throw-away databases for tests.
//  - SQLite: a file in a temporary folder.
//  - PostgreSQL: a fresh database on the cluster that scripts/test starts
//    (TOV_PG_HOST, TOV_PG_PORT, TOV_PG_USER in the environment), dropped when
//    the object goes away. pgAvailable() is false when no cluster was started;
//    tests then QSKIP their PostgreSQL rows, and scripts/test always starts one.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <utility>

class DbConnection;
class QProcess;

// What a database's own command-line tool did with a script.
struct ToolRun {
    int exitCode = -1; // -1: it did not start, or did not end by itself
    QString output; // standard output and standard error, in that order
};

namespace TestDb {
QString sourceDir(); // the source tree (TOV_SOURCE_DIR)
QString binaryDir(); // the build tree (TOV_BINARY_DIR)
bool pgAvailable();
QString sqliteConnText(const QString& file);
QString pgConnText(const QString& database); // "Provider=PostgreSQL;SERVER=...;..."
// The same database as libpq's connection text ("host=... dbname=..."), for
// benchmarks that fetch beside the program.
QString libpqConnInfo(const QString& connText);
// The central schema of a database kind (a ScratchDb::Kind).
QStringList centralSchema(int kind);
// A data table over both databases: the int column "kind" (a ScratchDb::Kind)
// with the rows "sqlite" and "postgresql".
void addDatabaseRows();
// A data table over both databases and a few cases: the int column "kind"
// and a text column named column (what another console does meanwhile, how
// the clerk moves a view), a row "<database>: <label>" for each database and
// each case (label, value).
void addDatabaseCases(const char* column, const QList<std::pair<const char*, QString>>& cases);
// The first value of a statement's first row as its text: "<none>" when the
// statement fails or gives no row; Null reads as "" or, given, as nullMark.
QString firstText(DbConnection& c, const QString& sql, const QString& nullMark = QString());
// A PostgreSQL program (psql, pg_dump) of the newest server installed, as
// scripts/test finds the server's; else the one on the PATH.
QString pgProgram(const QString& name);
// From now on a statement of that kind ("INSERT" or "UPDATE") that leaves
// column holding value in a row of table fails with "refused", as a trigger
// a site added would refuse it; allowRows takes the trigger away. kind is a
// ScratchDb::Kind; false when the trigger could not be made or dropped.
bool refuseRows(DbConnection& c, int kind, const QString& table, const QString& column, const QString& value,
                const QString& statement = QStringLiteral("INSERT"));
bool allowRows(DbConnection& c, int kind, const QString& table);
// Files a store in CustData under each pair of company and store names that
// no store has yet (in any letters), so that rows may be written under them:
// the central database takes a store's rows only under the names of a store
// it holds. False when an insert failed.
bool addStores(DbConnection& c, const QList<std::pair<QString, QString>>& names);
}

// Skips the current (PostgreSQL) row when no cluster was started.
#define TOV_SKIP_WITHOUT_PG(kind)                                                                                      \
    do {                                                                                                               \
        if ((kind) == ScratchDb::PostgreSQL && !TestDb::pgAvailable())                                                 \
            QSKIP("no PostgreSQL cluster");                                                                            \
    } while (false)
#define TOV_REQUIRE_PG() TOV_SKIP_WITHOUT_PG(ScratchDb::PostgreSQL)

// One database, created empty or from schema files (paths relative to the
// source tree, run in order; ";" ends each statement, "--" lines are comments).
class ScratchDb {
public:
    enum Kind { SQLite, PostgreSQL };
    explicit ScratchDb(Kind kind, const QStringList& schemaFiles = {});
    ~ScratchDb();
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QString connText() const { return m_connText; }
    Kind kind() const { return m_kind; }
    // A new open connection on this database (dialect not set).
    std::unique_ptr<DbConnection> connect() const;
    // Runs a script (statements separated by ";" at line ends).
    bool runScript(const QString& path);
    // The database's own command-line tool, as a person runs a script with
    // it: "sqlite3 [options] FILE < script" or "psql [options] -d DATABASE -f
    // script" on the test cluster (as user, when given, a role of the
    // cluster). Nothing else is set: the script sets what it needs itself.
    ToolRun runTool(const QString& scriptPath, const QStringList& options = {}, const QString& user = {}) const;
    // The same with the script's text on standard input.
    ToolRun runToolText(const QString& script, const QString& user = {}) const;
    // The tool readied for a script on standard input (not started), for a
    // test that feeds it while something else goes on.
    void prepareTool(QProcess& process, const QStringList& options = {}, const QString& user = {}) const;
    // Everything the database holds as text: "sqlite3 FILE .dump" or
    // "pg_dump" (its schema, rows and key series); empty when it failed.
    QString dump() const;
    // The SQLite file, or the PostgreSQL database's name.
    QString sqliteFile() const { return m_file; }
    QString pgName() const { return m_pgName; }
    // PostgreSQL: the isolation level ("read committed", "repeatable
    // read", ...) sessions opened on this database from now on start with,
    // as a server set up so would give them. False on SQLite.
    bool setDefaultIsolation(const QString& level);

private:
    Kind m_kind;
    bool m_ok = false;
    QString m_error, m_connText, m_pgName, m_file;
    QTemporaryDir m_dir;
};
