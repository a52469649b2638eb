/*
 * Gives tests a database of either kind and drives it through DbConnection or through the
 * database's command-line tool. The ScratchDb constructor settles on a file or creates a
 * PostgreSQL database, then runs the schema scripts; ok() is true only once the last has
 * succeeded, and error() tells what stopped it. Every tool run takes its command line from
 * prepareTool and leaves feeding, waiting and collecting output to finish. The free functions read
 * the environment, build connection texts and data tables, and set up triggers and store rows.
 */
#include "TestDb.h"

#include "core/Db.h"
#include "core/Err.h"
#include "core/SqlScript.h"
#include "core/SqlText.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

namespace TestDb {

QString sourceDir()
{
    const QString s = qEnvironmentVariable("TOV_SOURCE_DIR");
    return s.isEmpty() ? QStringLiteral(".") : s;
}

QString binaryDir()
{
    return qEnvironmentVariable("TOV_BINARY_DIR");
}

bool pgAvailable()
{
    return !qEnvironmentVariable("TOV_PG_PORT").isEmpty();
}

QString sqliteConnText(const QString& file)
{
    return QStringLiteral("Provider=SQLite3;Data Source=%1").arg(file);
}

QString pgConnText(const QString& database)
{
    const QString host = qEnvironmentVariable("TOV_PG_HOST", QStringLiteral("127.0.0.1"));
    return QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;PWD=%5")
        .arg(host, qEnvironmentVariable("TOV_PG_PORT"), database,
             qEnvironmentVariable("TOV_PG_USER", QStringLiteral("tov")),
             qEnvironmentVariable("TOV_PG_PASSWORD", QStringLiteral("tov")));
}

QString libpqConnInfo(const QString& connText)
{
    auto part = [&connText](const char* key) {
        for (const QString& piece : connText.split(QLatin1Char(';'))) {
            const qsizetype eq = piece.indexOf(QLatin1Char('='));
            if (eq > 0 && piece.left(eq).trimmed().compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                return piece.mid(eq + 1).trimmed();
        }
        return QString();
    };
    return QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5")
        .arg(part("SERVER"), part("PORT"), part("UID"), part("PWD"), part("DATABASE"));
}

void addDatabaseRows()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("sqlite") << int(ScratchDb::SQLite);
    QTest::newRow("postgresql") << int(ScratchDb::PostgreSQL);
}

void addDatabaseCases(const char* column, const QList<std::pair<const char*, QString>>& cases)
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>(column);
    // Three cases make six rows, the SQLite ones first; the values must follow the order in which
    // the columns were added.
    for (const auto& [db, kind] :
         {std::pair{"sqlite", int(ScratchDb::SQLite)}, std::pair{"postgresql", int(ScratchDb::PostgreSQL)}})
        for (const auto& [label, value] : cases)
            QTest::addRow("%s: %s", db, label) << kind << value;
}

QString firstText(DbConnection& c, const QString& sql, const QString& nullMark)
{
    RecordSet rs = c.query(sql);
    if (!rs.isOpen() || rs.eof())
        return QStringLiteral("<none>");
    return !nullMark.isNull() && rs.isNull(0) ? nullMark : rs.text(0);
}

QString pgProgram(const QString& name)
{
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Numeric order puts 9 before 16, where plain text order would not, so the walk from the end
    // tries the newest first. A version folder without the program is passed over.
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), numeric);
    for (auto v = versions.crbegin(); v != versions.crend(); ++v) {
        const QString path = lib.filePath(*v + QStringLiteral("/bin/") + name);
        if (QFile::exists(path))
            return path;
    }
    return QStandardPaths::findExecutable(name);
}

bool refuseRows(DbConnection& c, int kind, const QString& table, const QString& column, const QString& value,
                const QString& statement)
{
    // PostgreSQL needs a function for the trigger to call. A Null in the column makes the
    // comparison unknown, so such a row passes.
    if (kind == ScratchDb::PostgreSQL)
        return c.execute(QStringLiteral("CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                        "BEGIN IF NEW.%1 = %2 THEN RAISE EXCEPTION 'refused'; END IF; "
                                        "RETURN NEW; END $$")
                             .arg(column, Quot(value)))
            && c.execute(QStringLiteral("CREATE TRIGGER refuse_row BEFORE %1 ON %2 FOR EACH ROW "
                                        "EXECUTE FUNCTION refuse_row()")
                             .arg(statement, table));
    // ABORT undoes the failed statement but leaves an open transaction usable, whereas the
    // exception on PostgreSQL fails the transaction until it is rolled back.
    return c.execute(QStringLiteral("CREATE TRIGGER refuse_row BEFORE %1 ON %2 WHEN NEW.%3 = %4 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(statement, table, column, Quot(value)));
}

bool allowRows(DbConnection& c, int kind, const QString& table)
{
    return c.execute(kind == ScratchDb::PostgreSQL ? QStringLiteral("DROP TRIGGER refuse_row ON %1").arg(table)
                                                   : QStringLiteral("DROP TRIGGER refuse_row"));
}

bool addStores(DbConnection& c, const QList<std::pair<QString, QString>>& names)
{
    for (const auto& [corp, store] : names) {
        // Both names are filled in by one arg call, so a company name containing "%2" is not
        // replaced again. The lookup also keeps a pair listed twice from being filed twice.
        const QString sql = QStringLiteral("INSERT INTO CustData (CorpName, CustName) SELECT %1, %2 WHERE NOT EXISTS "
                                           "(SELECT 1 FROM CustData WHERE CorpName = %1 AND CustName = %2)")
                                .arg(Quot(corp), Quot(store));
        if (!c.execute(sql))
            return false;
    }
    return true;
}

QStringList centralSchema(int kind)
{
    return {kind == ScratchDb::SQLite ? QStringLiteral("db/sqlite/central.sql")
                                      : QStringLiteral("db/postgresql/central.sql")};
}

} // namespace TestDb

ScratchDb::ScratchDb(Kind kind, const QStringList& schemaFiles) : m_kind(kind)
{
    if (kind == SQLite) {
        // The file lies in m_dir, whose own destructor removes the folder, so ~ScratchDb has no
        // work of its own for SQLite.
        m_file = m_dir.filePath(QStringLiteral("scratch.db"));
        m_connText = TestDb::sqliteConnText(m_file);
    } else {
        if (!TestDb::pgAvailable()) {
            m_error = QStringLiteral("no PostgreSQL cluster (TOV_PG_PORT unset)");
            return;
        }
        // Sixteen hex digits make a name of 24 characters, all lower case, which SQL takes without
        // quotes.
        m_pgName = QStringLiteral("tovtest_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
        DbConnection admin;
        admin.setConnectionString(TestDb::pgConnText(QStringLiteral("postgres")));
        // template0 can be copied with an encoding other than its own, so UTF8 works whatever the
        // cluster's default is.
        if (!admin.open()
            || !admin.execute(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(m_pgName))) {
            m_error = Err().description;
            // An empty name tells the destructor that there is no database to drop.
            m_pgName.clear();
            return;
        }
        m_connText = TestDb::pgConnText(m_pgName);
    }
    // The first failing script ends the constructor with ok() false; a PostgreSQL database made
    // above keeps its name and is still dropped later.
    for (const QString& f : schemaFiles) {
        if (!runScript(QDir(TestDb::sourceDir()).filePath(f)))
            return;
    }
    m_ok = true;
}

ScratchDb::~ScratchDb()
{
    if (!m_pgName.isEmpty()) {
        DbConnection admin;
        // A database cannot be dropped from a session connected to it, hence the one on
        // "postgres". FORCE ends sessions a test left open, which would otherwise make the drop
        // fail.
        admin.setConnectionString(TestDb::pgConnText(QStringLiteral("postgres")));
        if (admin.open())
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
    }
}

std::unique_ptr<DbConnection> ScratchDb::connect() const
{
    auto c = std::make_unique<DbConnection>();
    c->setConnectionString(m_connText);
    c->open();
    return c;
}

bool ScratchDb::setDefaultIsolation(const QString& level)
{
    if (m_pgName.isEmpty())
        return false;
    auto c = connect();
    if (!c->isOpen()
        || !c->execute(
            QStringLiteral("ALTER DATABASE %1 SET default_transaction_isolation = '%2'").arg(m_pgName, level))) {
        m_error = Err().description;
        return false;
    }
    return true;
}

bool ScratchDb::runScript(const QString& path)
{
    // Each script gets a new connection, so session settings made by one do not reach the next.
    auto c = connect();
    if (!c->isOpen() || !RunSqlScriptFile(*c, path)) {
        m_error = QStringLiteral("%1: %2").arg(path, Err().description);
        return false;
    }
    return true;
}

void ScratchDb::prepareTool(QProcess& process, const QStringList& options, const QString& user) const
{
    if (m_kind == SQLite) {
        process.setProgram(QStandardPaths::findExecutable(QStringLiteral("sqlite3")));
        process.setArguments(QStringList(options) << m_file);
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the password in the environment, psql and pg_dump need not prompt for it.
    env.insert(QStringLiteral("PGPASSWORD"), qEnvironmentVariable("TOV_PG_PASSWORD", QStringLiteral("tov")));
    process.setProcessEnvironment(env);
    process.setProgram(TestDb::pgProgram(QStringLiteral("psql")));
    // -X keeps a personal psqlrc from changing the run. A given user replaces only the role: the
    // password stays that of TOV_PG_PASSWORD.
    process.setArguments(QStringList(options)
                         << QStringLiteral("-X") << QStringLiteral("-h")
                         << qEnvironmentVariable("TOV_PG_HOST", QStringLiteral("127.0.0.1")) << QStringLiteral("-p")
                         << qEnvironmentVariable("TOV_PG_PORT") << QStringLiteral("-U")
                         << (user.isEmpty() ? qEnvironmentVariable("TOV_PG_USER", QStringLiteral("tov")) : user)
                         << QStringLiteral("-d") << m_pgName);
}

// A script runs in seconds; the limit only ends a tool that hangs.
static ToolRun finish(QProcess& process, const QByteArray& input)
{
    ToolRun run;
    if (!process.waitForStarted(30000)) {
        run.output = process.errorString();
        return run;
    }
    process.write(input);
    // A tool reading its script from standard input ends at end of file; with the channel left
    // open it would wait for more until the time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(300000)) {
        // The second wait lets the killed process end before its output is read. exitCode keeps
        // its -1 here, as it does after a crash.
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    run.output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return run;
}

ToolRun ScratchDb::runTool(const QString& scriptPath, const QStringList& options, const QString& user) const
{
    QProcess process;
    QStringList args = options;
    QByteArray input;
    // sqlite3 gets the script's bytes on standard input, while psql opens the file itself through
    // -f and so can name file and line in its messages.
    if (m_kind == SQLite) {
        QFile script(scriptPath);
        if (!script.open(QIODevice::ReadOnly))
            return ToolRun{-1, QStringLiteral("cannot read ") + scriptPath};
        input = script.readAll();
    } else {
        args << QStringLiteral("-f") << scriptPath;
    }
    prepareTool(process, args, user);
    process.start();
    return finish(process, input);
}

ToolRun ScratchDb::runToolText(const QString& script, const QString& user) const
{
    QProcess process;
    prepareTool(process, {}, user);
    process.start();
    return finish(process, script.toUtf8());
}

QString ScratchDb::dump() const
{
    QProcess process;
    prepareTool(process);
    QStringList args = process.arguments();
    if (m_kind == SQLite) {
        args << QStringLiteral(".dump");
    } else {
        // pg_dump takes the same host, port, user and database options as psql but has no -X. The
        // environment set by prepareTool, with the password, stays in force.
        args.removeOne(QStringLiteral("-X"));
        process.setProgram(TestDb::pgProgram(QStringLiteral("pg_dump")));
    }
    process.setArguments(args);
    // finish joins both streams into one text, so a warning would otherwise end up inside the
    // dump.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    const ToolRun run = finish(process, {});
    if (run.exitCode != 0)
        return QString();
    // pg_dump fences its output with a key of its own making each time.
    static const QRegularExpression fence(QStringLiteral("^\\\\(?:un)?restrict \\S+$"),
                                          QRegularExpression::MultilineOption);
    return QString(run.output).remove(fence);
}
