#include "TestDb.h"

#include "core/Db.h"
#include "core/Err.h"
#include "core/SqlScript.h"
#include "core/SqlText.h"

#include <QDir>
#include <QTest>
#include <QRandomGenerator>
#include <QUuid>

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

QString firstText(DbConnection& c, const QString& sql, const QString& nullMark)
{
    RecordSet rs = c.query(sql);
    if (!rs.isOpen() || rs.eof())
        return QStringLiteral("<none>");
    return !nullMark.isNull() && rs.isNull(0) ? nullMark : rs.text(0);
}

bool refuseRows(DbConnection& c, int kind, const QString& table, const QString& column, const QString& value,
                const QString& statement)
{
    if (kind == ScratchDb::PostgreSQL)
        return c.execute(QStringLiteral("CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                        "BEGIN IF NEW.%1 = %2 THEN RAISE EXCEPTION 'refused'; END IF; "
                                        "RETURN NEW; END $$")
                             .arg(column, Quot(value)))
            && c.execute(QStringLiteral("CREATE TRIGGER refuse_row BEFORE %1 ON %2 FOR EACH ROW "
                                        "EXECUTE FUNCTION refuse_row()")
                             .arg(statement, table));
    return c.execute(QStringLiteral("CREATE TRIGGER refuse_row BEFORE %1 ON %2 WHEN NEW.%3 = %4 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(statement, table, column, Quot(value)));
}

bool allowRows(DbConnection& c, int kind, const QString& table)
{
    return c.execute(kind == ScratchDb::PostgreSQL ? QStringLiteral("DROP TRIGGER refuse_row ON %1").arg(table)
                                                   : QStringLiteral("DROP TRIGGER refuse_row"));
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
        m_connText = TestDb::sqliteConnText(m_dir.filePath(QStringLiteral("scratch.db")));
    } else {
        if (!TestDb::pgAvailable()) {
            m_error = QStringLiteral("no PostgreSQL cluster (TOV_PG_PORT unset)");
            return;
        }
        m_pgName = QStringLiteral("tovtest_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
        DbConnection admin;
        admin.setConnectionString(TestDb::pgConnText(QStringLiteral("postgres")));
        if (!admin.open()
            || !admin.execute(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(m_pgName))) {
            m_error = Err().description;
            m_pgName.clear();
            return;
        }
        m_connText = TestDb::pgConnText(m_pgName);
    }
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
    auto c = connect();
    if (!c->isOpen() || !RunSqlScriptFile(*c, path)) {
        m_error = QStringLiteral("%1: %2").arg(path, Err().description);
        return false;
    }
    return true;
}
