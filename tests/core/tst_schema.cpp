#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Err.h"
#include "core/SqlScript.h"
#include "core/SqlText.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The central and back-office schemas in db/: they load, they hold the same
// tables and columns on every database, and rows go in and come back.
class TestSchema : public QObject {
    Q_OBJECT

    static QMap<QString, QStringList> tablesOf(const QString& relPath)
    {
        QFile f(QDir(TestDb::sourceDir()).filePath(relPath));
        QMap<QString, QStringList> out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QString text = QString::fromUtf8(f.readAll());
        static const QRegularExpression table(QStringLiteral("CREATE TABLE (\\w+) \\((.*?)\\n\\);"),
                                              QRegularExpression::DotMatchesEverythingOption);
        for (auto it = table.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            QStringList cols;
            for (const QString& line : m.captured(2).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                cols << line.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
            out.insert(m.captured(1).toLower(), cols);
        }
        return out;
    }
    static QStringList central(int kind)
    {
        return kind == ScratchDb::SQLite
                   ? QStringList{QStringLiteral("db/sqlite/central.sql"), QStringLiteral("db/sqlite/seed.sql")}
                   : QStringList{QStringLiteral("db/postgresql/central.sql")};
    }

    static QString sourceText(const QString& relPath)
    {
        QFile f(QDir(TestDb::sourceDir()).filePath(relPath));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // T-SQL as the server reads it: comments gone ("--" to the line end and
    // /* */), string literals kept whole.
    static QString withoutComments(const QString& text)
    {
        QString out;
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('\'')) {
                int j = i + 1;
                for (; j < text.size(); ++j)
                    if (text[j] == QLatin1Char('\'') && !(j + 1 < text.size() && text[j + 1] == QLatin1Char('\'')))
                        break;
                    else if (text[j] == QLatin1Char('\''))
                        ++j;
                out += text.mid(i, j - i + 1);
                i = j;
            } else if (text.mid(i, 2) == QLatin1String("--")) {
                while (i < text.size() && text[i] != QLatin1Char('\n'))
                    ++i;
                out += QLatin1Char('\n');
            } else if (text.mid(i, 2) == QLatin1String("/*")) {
                const int end = text.indexOf(QLatin1String("*/"), i + 2);
                i = end < 0 ? text.size() : end + 1;
                out += QLatin1Char(' ');
            } else {
                out += c;
            }
        }
        return out;
    }
    // The batches sqlcmd sends one at a time: split at the lines that hold GO alone.
    static QStringList batches(const QString& script)
    {
        static const QRegularExpression go(QStringLiteral("^\\s*GO\\s*$"),
                                           QRegularExpression::MultilineOption
                                               | QRegularExpression::CaseInsensitiveOption);
        QStringList out;
        for (const QString& b : withoutComments(script).split(go))
            if (!b.trimmed().isEmpty())
                out << b;
        return out;
    }
    // String literals emptied, so that names inside them are not read as code.
    static QString literalsEmptied(const QString& batch)
    {
        static const QRegularExpression literal(QStringLiteral("N?'(?:[^']|'')*'"));
        QString out = batch;
        return out.replace(literal, QStringLiteral("''"));
    }
    // CREATE TABLE t ( column definitions ) of a script: table -> column -> its definition, lower case.
    static QMap<QString, QMap<QString, QString>> columnsOf(const QString& script)
    {
        QMap<QString, QMap<QString, QString>> out;
        static const QRegularExpression table(QStringLiteral("CREATE TABLE (\\w+) \\((.*?)\\n\\);"),
                                              QRegularExpression::DotMatchesEverythingOption);
        for (auto it = table.globalMatch(script); it.hasNext();) {
            const auto m = it.next();
            for (QString line : m.captured(2).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                line = line.trimmed().toLower();
                if (line.endsWith(QLatin1Char(',')))
                    line.chop(1);
                out[m.captured(1).toLower()].insert(line.section(QLatin1Char(' '), 0, 0),
                                                    line.section(QLatin1Char(' '), 1));
            }
        }
        return out;
    }

    // Two spellings of a company in every table with names: equal, one in a
    // DISTINCT and a GROUP BY, sorted as one word, found by LIKE in either case.
    static void checkNamesIgnoreCase(DbConnection& c)
    {
        for (const QString t : {"CustData", "ServiceLog", "CustNote", "WSINFO", "PM_H", "PM_I", "Bill", "MQRight"}) {
            for (const char* row : {"('delta', 'Shop A')", "('DELTA', '台中店')", "('Beta', 'x')", "('alpha', 'y')"})
                QVERIFY2(
                    c.execute(
                        QStringLiteral("INSERT INTO %1 (CorpName, CustName) VALUES %2").arg(t, QLatin1String(row))),
                    qPrintable(t + ": " + Err().description));
            auto count = [&](const QString& where) {
                return TestDb::firstText(c, QStringLiteral("Select count(*) From %1 Where %2").arg(t, where));
            };
            QCOMPARE(count(QStringLiteral("CorpName = 'Delta'")), QStringLiteral("2"));
            QCOMPARE(count(QStringLiteral("'DELTA' = CorpName And CustName = 'shop a'")), QStringLiteral("1"));
            QCOMPARE(count(QStringLiteral("CorpName In ('BETA', 'ALPHA')")), QStringLiteral("2"));
            QCOMPARE(count(QStringLiteral("CorpName Like '%ELT%'")), QStringLiteral("2"));
            QCOMPARE(count(QStringLiteral("CustName <> 'SHOP A'")), QStringLiteral("3"));
            QCOMPARE(TestDb::firstText(
                         c, QStringLiteral("Select count(*) From (Select distinct CorpName From %1) d").arg(t)),
                     QStringLiteral("3"));
            QCOMPARE(
                TestDb::firstText(
                    c, QStringLiteral("Select count(*) From (Select CorpName From %1 Group By CorpName) g").arg(t)),
                QStringLiteral("3"));
            RecordSet rs = c.query(QStringLiteral("Select CorpName From %1 Order By CorpName, CustName").arg(t));
            QStringList order;
            for (; !rs.eof(); rs.moveNext())
                order << rs.text(0).toLower();
            QCOMPARE(order, (QStringList{"alpha", "beta", "delta", "delta"}));
        }
        // A special price: its company in CodeType, its store in Remark.
        QVERIFY(
            c.execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Remark) VALUES ('delta', 'P1', 'Shop A')")));
        QCOMPARE(TestDb::firstText(
                     c, QStringLiteral("Select count(*) From xxCODE Where CodeType = 'DELTA' And Remark = 'shop a'")),
                 QStringLiteral("1"));
    }

private Q_SLOTS:
    // One table list for the three central scripts.
    void scriptsInStep()
    {
        const auto lite = tablesOf(QStringLiteral("db/sqlite/central.sql"));
        const auto pg = tablesOf(QStringLiteral("db/postgresql/central.sql"));
        const auto ms = tablesOf(QStringLiteral("db/mssql/central.sql"));
        QVERIFY(lite.size() >= 15);
        QCOMPARE(pg, lite);
        QCOMPARE(ms, lite);
        for (const QString t : {"custdata", "xxcode", "xxcodetype", "xxparam", "xxno", "xxaplog", "servicelog", "custnote",
                                 "wsinfo", "pm_h", "pm_i", "bill", "bulletin", "mquser", "mqright"}) {
            QVERIFY2(lite.contains(t), qPrintable(t));
            const QStringList& cols = lite[t];
            QVERIFY2(cols.first() == QLatin1String("rno") && cols.contains(QStringLiteral("filedate"))
                         && cols.contains(QStringLiteral("upddate")), qPrintable(t));
        }
        for (const QString c : {"mcdatee", "mcamt", "m01", "m12", "eiopendate", "eibilldate", "eienddate", "eiperiod", "eifee",
                                 "eifirstfee", "eiremark", "mailreceiver", "zip", "billaddr1", "billaddr2", "custtitle", "custno",
                                 "ap7cid", "warrantyrmk", "email"})
            QVERIFY2(lite["custdata"].contains(c), qPrintable(c));
        const QFile proc(QDir(TestDb::sourceDir()).filePath(QStringLiteral("db/mssql/central.sql")));
        QVERIFY(proc.exists());
    }

    // The SQL Server upgrade (no SQL Server runs here), read as the server
    // reads it: a string EXEC() runs takes only literals and variables joined
    // by +; a variable lives in its batch and is declared there once; what
    // the upgrade makes of a column, a default or an index is what
    // central.sql makes of it; it is all or nothing; statistics over a name
    // column, which stop a change of its collation as an index does, are
    // dropped first; stores whose names become one, and rows that would
    // belong to another store, stop it first; it makes the unique index over
    // the register's names and the store-names triggers as central.sql
    // does; and it waits at most 5 s for another connection's lock on each
    // table, all taken first.
    void sqlServerUpgrade()
    {
        const QString script = sourceText(QStringLiteral("db/mssql/upgrade.sql"));
        QVERIFY(!script.isEmpty());
        const auto central = columnsOf(sourceText(QStringLiteral("db/mssql/central.sql")));
        const QString centralText = withoutComments(sourceText(QStringLiteral("db/mssql/central.sql"))).toLower();
        const QStringList parts = batches(script);
        QCOMPARE(parts.size(), 1);
        static const QRegularExpression exec(QStringLiteral("\\bEXEC(?:UTE)?\\s*\\("),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression piece(QStringLiteral("^(?:N?'(?:[^']|'')*'|@\\w+)$"));
        static const QRegularExpression declare(QStringLiteral("\\bDECLARE\\s+(@\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression centralIndex(
            QStringLiteral("create (?:unique )?index (\\w+) on (\\w+) \\(([^)]*)\\)"));
        static const QRegularExpression variable(QStringLiteral("(?<![@\\w])@\\w+"));
        static const QRegularExpression alter(
            QStringLiteral("ALTER TABLE (\\w+) ALTER COLUMN (\\w+) ([\\w(),]+)( COLLATE \\w+)?( NOT NULL| NULL)?\\s*;"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression addDefault(
            QStringLiteral("ALTER TABLE (\\w+) ADD DEFAULT (\\S+) FOR (\\w+)\\s*;"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression index(
            QStringLiteral("IF NOT EXISTS \\(SELECT 1 FROM sys\\.indexes WHERE object_id = OBJECT_ID\\('(\\w+)'\\) AND "
                           "name = '(\\w+)'\\)\\s*(CREATE (?:UNIQUE )?INDEX (\\w+) ON (\\w+) \\([^)]*\\));"),
            QRegularExpression::CaseInsensitiveOption);
        int alters = 0, indexes = 0;
        for (const QString& batch : parts) {
            // EXEC( ... ): each piece between the +s a literal or a variable.
            for (auto it = exec.globalMatch(batch); it.hasNext();) {
                const auto m = it.next();
                int depth = 1, i = m.capturedEnd();
                QString inside;
                for (; i < batch.size() && depth > 0; ++i) {
                    const QChar c = batch[i];
                    if (c == QLatin1Char('\'')) {
                        const int end = batch.indexOf(QRegularExpression(QStringLiteral("'(?!')")), i + 1);
                        inside += batch.mid(i, end - i + 1);
                        i = end;
                        continue;
                    }
                    depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
                    if (depth > 0)
                        inside += c;
                }
                for (const QString& p : literalsEmptied(inside).split(QLatin1Char('+')))
                    QVERIFY2(piece.match(p.trimmed()).hasMatch(), qPrintable(QStringLiteral("EXEC(") + inside + ")"));
            }
            // Variables: declared in this batch, once.
            const QString code = literalsEmptied(batch);
            QStringList declared;
            for (auto it = declare.globalMatch(code); it.hasNext();) {
                const QString name = it.next().captured(1).toLower();
                QVERIFY2(!declared.contains(name), qPrintable(name + " declared twice"));
                declared << name;
            }
            for (auto it = variable.globalMatch(code); it.hasNext();) {
                const QString name = it.next().captured(0).toLower();
                QVERIFY2(declared.contains(name), qPrintable(name + " is not declared in its batch"));
            }
            // A column as central.sql makes it: its type, its collation, and its
            // nullability (ALTER COLUMN without NULL or NOT NULL makes the column
            // nullable).
            for (auto it = alter.globalMatch(code); it.hasNext();) {
                const auto m = it.next();
                const QString def = central.value(m.captured(1).toLower()).value(m.captured(2).toLower());
                QVERIFY2(def.startsWith(m.captured(3).toLower() + m.captured(4).toLower() + QLatin1Char(' ')),
                         qPrintable(m.captured(0)));
                QCOMPARE(m.captured(5).trimmed().toLower() == QLatin1String("not null"),
                         def.contains(QLatin1String("not null")));
                // A collation does not change under an index: each index over
                // the column is dropped earlier in the batch.
                if (!m.captured(4).isEmpty()) {
                    for (auto ix = centralIndex.globalMatch(centralText); ix.hasNext();) {
                        const auto i = ix.next();
                        const QStringList columns = i.captured(3).remove(QLatin1Char(' ')).split(QLatin1Char(','));
                        if (i.captured(2) != m.captured(1).toLower() || !columns.contains(m.captured(2).toLower()))
                            continue;
                        const int drop
                            = code.indexOf(QStringLiteral("DROP INDEX %1 ON %2").arg(i.captured(1), i.captured(2)), 0,
                                           Qt::CaseInsensitive);
                        QVERIFY2(drop >= 0 && drop < m.capturedStart(),
                                 qPrintable(i.captured(0) + " stays under " + m.captured(0)));
                    }
                }
                ++alters;
            }
            for (auto it = addDefault.globalMatch(code); it.hasNext();) {
                const auto m = it.next();
                const QString def = central.value(m.captured(1).toLower()).value(m.captured(3).toLower());
                QVERIFY2(def.contains(QStringLiteral("default ") + m.captured(2).toLower()), qPrintable(m.captured(0)));
            }
            // An index made once, as central.sql makes it, under the name the guard looks for.
            for (auto it = index.globalMatch(batch); it.hasNext();) {
                const auto m = it.next();
                QCOMPARE(m.captured(2), m.captured(4));
                QCOMPARE(m.captured(1), m.captured(5));
                QVERIFY2(centralText.contains(m.captured(3).toLower() + QLatin1Char(';')), qPrintable(m.captured(3)));
                ++indexes;
            }
        }
        QCOMPARE(alters, 19); // PM_I.Price, the names of nine tables
        QCOMPARE(indexes, 5); // IX_PM_I_STKNo, the three plain ones over the names, UQ_CustData_Name

        // All or nothing: sqlcmd stops at an error (as -b has it), and the one
        // batch runs with XACT_ABORT on in one transaction inside TRY, whose
        // CATCH rolls it back and raises the error again for a non-zero exit.
        const QString text = parts.first();
        const QString code = literalsEmptied(text);
        QVERIFY(withoutComments(script).trimmed().startsWith(QLatin1String(":on error exit"), Qt::CaseInsensitive));
        auto at = [&code](const char* pattern) {
            return int(
                code.indexOf(QRegularExpression(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption)));
        };
        const QList<int> frame{
            at("\\bSET XACT_ABORT ON\\s*;"), at("\\bBEGIN TRY\\s+BEGIN TRAN(SACTION)?\\s*;"),
            at("\\bCOMMIT TRAN(SACTION)?\\s*;\\s*END TRY\\s+BEGIN CATCH\\b"),
            at("\\bIF @@TRANCOUNT > 0\\s+ROLLBACK TRAN(SACTION)?\\s*;\\s*THROW\\s*;\\s*END CATCH\\s*$")};
        for (int i = 0; i < frame.size(); ++i)
            QVERIFY2(frame[i] >= 0 && (i == 0 || frame[i - 1] < frame[i]), qPrintable(QString::number(i)));
        static const QRegularExpression change(QStringLiteral("\\b(?:ALTER|DROP|CREATE|EXEC)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        for (auto it = change.globalMatch(code); it.hasNext();) {
            const int pos = int(it.next().capturedStart());
            QVERIFY2(pos > frame[1] && pos < frame[2], qPrintable(code.mid(pos, 60)));
        }

        // Statistics: those over any column whose collation changes, the
        // server's own and the ones made by CREATE STATISTICS, are collected
        // and dropped before the first such change; the ones a person made
        // are made again after the last.
        const int collect = int(text.indexOf(QLatin1String("INSERT INTO @stats")));
        QVERIFY(collect > 0);
        const QString collected = text.mid(collect, text.indexOf(QLatin1Char(';'), collect) - collect);
        QVERIFY(collected.contains(QLatin1String("sys.stats_columns")));
        QVERIFY(collected.contains(QLatin1String("s.auto_created = 1 OR s.user_created = 1")));
        int firstCollate = -1, lastCollate = -1;
        for (auto it = alter.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(4).isEmpty())
                continue;
            QVERIFY2(collected.contains(QStringLiteral("OBJECT_ID('%1')").arg(m.captured(1)))
                         && collected.contains(QStringLiteral("'%1'").arg(m.captured(2))),
                     qPrintable(m.captured(0)));
            if (firstCollate < 0)
                firstCollate = int(m.capturedStart());
            lastCollate = int(m.capturedStart());
        }
        QVERIFY(firstCollate > 0);
        const int dropStats = int(text.indexOf(QLatin1String("N'DROP STATISTICS '")));
        const int makeStats = int(text.indexOf(QLatin1String("N'CREATE STATISTICS '")));
        QVERIFY2(collect < dropStats && dropStats < firstCollate, "statistics dropped before the collation changes");
        QVERIFY2(makeStats > lastCollate, "statistics a person made are made again after");
        QVERIFY(text.mid(makeStats, text.indexOf(QLatin1Char(';'), makeStats) - makeStats)
                    .contains(QLatin1String("userMade = 1")));

        // Stores whose names become one (equal under the names' collation,
        // written alike or not, two NULLs alike as the unique index has
        // them) stop it before anything changes, listed with the rows whose
        // store among them the names do not tell.
        const QString check = text.left(int(text.indexOf(change)));
        const int pairs = int(check.indexOf(QLatin1String("FROM CustData a JOIN CustData b")));
        QVERIFY(pairs > 0);
        const QString pairCheck = check.mid(pairs, check.indexOf(QLatin1String("THROW 50001")) - pairs);
        for (const char* part : {"(b.CorpName = a.CorpName COLLATE Chinese_Taiwan_Stroke_CI_AS OR b.CorpName IS NULL "
                                 "AND a.CorpName IS NULL)",
                                 "(b.CustName = a.CustName COLLATE Chinese_Taiwan_Stroke_CI_AS OR b.CustName IS NULL "
                                 "AND a.CustName IS NULL)",
                                 "AND b.RNo <> a.RNo", "INSERT INTO @oneStore", "FROM @named n", "JOIN @oneStore g"})
            QVERIFY2(pairCheck.contains(QLatin1String(part)), part);
        QVERIFY(!pairCheck.contains(QLatin1String("<> a.CorpName COLLATE Latin1_General_BIN2")));

        // So do rows of the other tables that would belong to another store:
        // every name column of the eight tables (a special price's only where
        // its code type is no system code type), grouped as written with a
        // bill's customer number, and matched with a store under the names'
        // collation but not byte for byte, listed before the error.
        const int namedAt = int(check.indexOf(QLatin1String("INSERT INTO @named")));
        const int rowsCheck = int(check.indexOf(QLatin1String("INSERT INTO @taken")));
        QVERIFY(namedAt > 0 && namedAt < pairs && pairs < rowsCheck);
        const QString named = check.mid(namedAt, pairs - namedAt);
        QVERIFY(named.contains(QLatin1String("CodeType COLLATE Latin1_General_BIN2 AS corp,")));
        QVERIFY(named.contains(QLatin1String("ISNULL(Remark, N'') COLLATE Latin1_General_BIN2 AS cust,")));
        QVERIFY(named.contains(QLatin1String("WHERE NOT EXISTS (SELECT 1 FROM xxCODETYPE t")));
        for (const char* t : {"ServiceLog", "CustNote", "WSINFO", "PM_H", "PM_I", "Bill", "MQRight"})
            // A row with no store name is its company's as a whole.
            QVERIFY2(
                named.simplified().contains(
                    QStringLiteral("CorpName COLLATE Latin1_General_BIN2, ISNULL(CustName, "
                                   "N'') COLLATE Latin1_General_BIN2, CASE WHEN "
                                   "ISNULL(CustName, N'') = N'' THEN 1 ELSE 0 END, %1 FROM %2")
                        .arg(QLatin1String(qstrcmp(t, "Bill") == 0 ? "ISNULL(CustNo, N'') COLLATE Latin1_General_BIN2"
                                                                   : "N''"),
                             QLatin1String(t))),
                t);
        const QString moved = check.mid(rowsCheck);
        QVERIFY(moved.contains(QLatin1String("s.CorpName COLLATE Chinese_Taiwan_Stroke_CI_AS = g.corp COLLATE "
                                             "Chinese_Taiwan_Stroke_CI_AS")));
        QVERIFY(moved.contains(QLatin1String("WHERE NOT (s.CorpName COLLATE Latin1_General_BIN2 = g.corp")));
        QVERIFY(moved.contains(QLatin1String("s.CustNo COLLATE Latin1_General_BIN2 <> g.custNo")));
        const int listed = int(check.indexOf(QLatin1String("FROM @taken"), rowsCheck));
        QVERIFY(listed > rowsCheck && listed < int(check.indexOf(QLatin1String("THROW 50002"))));

        // The rules central.sql holds besides the collation: the unique
        // index over the register's names, in place of the plain one, and
        // the store-names triggers, each made again by sp_executesql (a
        // trigger is the only statement of its batch) from central.sql's
        // text, after the columns change.
        const int lastAlter = int(code.lastIndexOf(QLatin1String("ALTER TABLE")));
        const int commit = int(code.lastIndexOf(QRegularExpression(QStringLiteral("\\bCOMMIT TRAN"))));
        const int plainGone = int(code.lastIndexOf(QLatin1String("DROP INDEX IX_CustData_Name ON CustData;")));
        const int unique = int(
            code.indexOf(QLatin1String("CREATE UNIQUE INDEX UQ_CustData_Name ON CustData (CorpName, CustName);")));
        QVERIFY(lastAlter < plainGone && plainGone < unique && unique < commit);
        QVERIFY(!code.contains(QLatin1String("CREATE INDEX IX_CustData_Name")));
        static const QRegularExpression centralTrigger(
            QStringLiteral("^CREATE TRIGGER (\\w+) ON (\\w+) AFTER INSERT, UPDATE AS\\n.*?\\nEND$"),
            QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
        int triggers = 0;
        for (auto it = centralTrigger.globalMatch(sourceText(QStringLiteral("db/mssql/central.sql"))); it.hasNext();) {
            const auto m = it.next();
            const QString made = QStringLiteral("EXEC sp_executesql N'%1';")
                                     .arg(QString(m.captured(0)).replace(QLatin1String("'"), QLatin1String("''")));
            const int madeAt = int(text.indexOf(made));
            QVERIFY2(madeAt > int(text.lastIndexOf(QLatin1String("ALTER TABLE"))), qPrintable(m.captured(1)));
            const QString dropped
                = QStringLiteral("IF OBJECT_ID(N'%1', N'TR') IS NOT NULL\n        DROP TRIGGER %1;\n    ")
                      .arg(m.captured(1));
            QVERIFY2(text.mid(madeAt - dropped.size(), dropped.size()) == dropped, qPrintable(m.captured(1)));
            ++triggers;
        }
        QCOMPARE(triggers, 8);

        // Another console's lock: at most 5 s for each of the nine tables,
        // all taken before the checks. The time-out (error 1222) cancels
        // only its statement, so XACT_ABORT and the CATCH checked above are
        // what roll the rest back.
        QVERIFY(code.indexOf(QRegularExpression(QStringLiteral("\\bSET LOCK_TIMEOUT 5000\\s*;"))) >= 0);
        QVERIFY(code.indexOf(QRegularExpression(QStringLiteral("\\bSET LOCK_TIMEOUT 5000\\s*;"))) < frame[1]);
        static const QRegularExpression take(QStringLiteral("FROM (\\w+) WITH \\(TABLOCKX, HOLDLOCK\\)"));
        const int begun = int(text.indexOf(QRegularExpression(QStringLiteral("\\bBEGIN TRAN(SACTION)?\\s*;"))));
        QStringList taken;
        for (auto it = take.globalMatch(check); it.hasNext();) {
            const auto m = it.next();
            QVERIFY2(m.capturedStart() > begun && m.capturedStart() < check.indexOf(QLatin1String("CustData a")),
                     qPrintable(m.captured(0)));
            taken << m.captured(1);
        }
        taken.sort();
        QCOMPARE(
            taken,
            (QStringList{"Bill", "CustData", "CustNote", "MQRight", "PM_H", "PM_I", "ServiceLog", "WSINFO", "xxCODE"}));
    }

    // Company and store names ignore letter case in every table that holds
    // them, and so do a special price's company and store (xxCODE's CodeType
    // and Remark), on each of the three databases; nothing else is marked.
    void nameColumnsIgnoreCase_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("mark");
        QTest::newRow("sqlite") << "db/sqlite/central.sql"
                                << " collate nocase ";
        QTest::newRow("postgresql") << "db/postgresql/central.sql"
                                    << "ci_";
        QTest::newRow("sql server") << "db/mssql/central.sql"
                                    << " collate chinese_taiwan_stroke_ci_as ";
    }
    void nameColumnsIgnoreCase()
    {
        QFETCH(QString, script);
        QFETCH(QString, mark);
        const auto tables = columnsOf(sourceText(script));
        QStringList named;
        for (auto t = tables.begin(); t != tables.end(); ++t)
            for (auto col = t->begin(); col != t->end(); ++col) {
                const bool name = col.key() == QLatin1String("corpname") || col.key() == QLatin1String("custname")
                    || (t.key() == QLatin1String("xxcode")
                        && (col.key() == QLatin1String("codetype") || col.key() == QLatin1String("remark")));
                const QString what = t.key() + '.' + col.key() + ": " + col.value();
                QVERIFY2(name == col.value().contains(mark), qPrintable(what));
                QVERIFY2(name || !col.value().contains(QLatin1String("collate")), qPrintable(what));
                if (name)
                    named << t.key();
            }
        named.removeDuplicates();
        QCOMPARE(named.size(), 9);
    }

    // The SQLite upgrade makes each table anew exactly as central.sql makes it.
    void sqliteUpgradeTablesAsCentral()
    {
        const auto central = columnsOf(sourceText(QStringLiteral("db/sqlite/central.sql")));
        const auto upgrade = columnsOf(sourceText(QStringLiteral("db/sqlite/upgrade.sql")));
        QCOMPARE(upgrade.size(), 9);
        for (auto t = upgrade.begin(); t != upgrade.end(); ++t) {
            QVERIFY2(t.key().endsWith(QLatin1String("_new")), qPrintable(t.key()));
            QCOMPARE(t.value(), central.value(t.key().chopped(4)));
        }
    }

    // "beta" and "BETA" are one company wherever a statement compares,
    // groups or sorts the names, LIKE included; other text keeps its case.
    void namesCompareWithoutCase_data() { TestDb::addDatabaseRows(); }
    void namesCompareWithoutCase()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db{ScratchDb::Kind(kind), central(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        checkNamesIgnoreCase(*c);
        QVERIFY(
            c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, Remark) VALUES ('x', 'y', 'abc')")));
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("Select count(*) From CustData Where Remark = 'ABC'")),
                 QStringLiteral("0"));
        if (kind == ScratchDb::PostgreSQL) {
            // The names keep their fifty characters.
            QVERIFY(c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('%1', 'y')")
                                   .arg(QString(50, QLatin1Char('n')))));
            QVERIFY(!c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('%1', 'y')")
                                    .arg(QString(51, QLatin1Char('n')))));
        }
    }

    // A database made before the names ignored case: the upgrade keeps every
    // row and key, the next key follows the highest ever given, and the names
    // compare without case afterwards; it may run twice.
    void upgradeMakesNamesIgnoreCase_data() { TestDb::addDatabaseRows(); }
    void upgradeMakesNamesIgnoreCase()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        const bool pg = kind == ScratchDb::PostgreSQL;
        ScratchDb db{ScratchDb::Kind(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QString old
            = sourceText(pg ? QStringLiteral("db/postgresql/central.sql") : QStringLiteral("db/sqlite/central.sql"));
        if (pg) {
            old.remove(QRegularExpression(QStringLiteral("^CREATE (EXTENSION|DOMAIN) [^\\n]*\\n"),
                                          QRegularExpression::MultilineOption));
            old.replace(QStringLiteral(" ci_name "), QStringLiteral(" varchar(50) "));
            old.replace(QStringLiteral(" ci_remark "), QStringLiteral(" varchar(255) "));
        } else {
            old.remove(QStringLiteral(" COLLATE NOCASE"));
        }
        QVERIFY(!old.contains(QLatin1String("NOCASE")) && !old.contains(QLatin1String("ci_")));
        auto c = db.connect();
        QVERIFY2(RunSqlScript(*c, old), qPrintable(Err().description));
        QVERIFY(c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('x', 'old')")));
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("Select count(*) From CustData Where CorpName = 'X'")),
                 QStringLiteral("0"));
        QVERIFY(c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('x', 'gone')")));
        QVERIFY(c->execute(QStringLiteral("DELETE FROM CustData Where CustName = 'gone'")));
        const QString path
            = QDir(TestDb::sourceDir())
                  .filePath(pg ? QStringLiteral("db/postgresql/upgrade.sql") : QStringLiteral("db/sqlite/upgrade.sql"));
        for (int run = 1; run <= 2; ++run) {
            const ToolRun upgrade = db.runTool(path);
            QVERIFY2(upgrade.exitCode == 0, qPrintable(upgrade.output));
        }
        c = db.connect();
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("Select RNo From CustData Where CorpName = 'X'")),
                 QStringLiteral("1"));
        QVERIFY(c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('y', 'new')")));
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("Select RNo From CustData Where CustName = 'NEW'")),
                 QStringLiteral("3"));
        QVERIFY(c->execute(QStringLiteral("DELETE FROM CustData")));
        checkNamesIgnoreCase(*c);
        const QString indexSql = pg
            ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname LIKE 'ix_%'")
            : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'IX_%'");
        // Every index of central.sql, those over the rebuilt tables included.
        const int indexes
            = sourceText(QStringLiteral("db/sqlite/central.sql")).count(QLatin1String("CREATE INDEX IX_"));
        QCOMPARE(TestDb::firstText(*c, indexSql), QString::number(indexes));
    }

    // The schema loads, and a store row written the way the add-store dialog
    // writes it comes back whole, with its key and stamp.
    void storeRoundTrip_data() { TestDb::addDatabaseRows(); }
    void storeRoundTrip()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db{ScratchDb::Kind(kind), central(kind)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        SetDBType(c.get());
        const Dialect& d = c->dialect();
        const QString insert =
            QStringLiteral("INSERT INTO CustData (  CorpName,  CustName,  ListNo,  IPAddr,  PWD,  TEL1,  TEL2,  Contact,  ADSL,  "
                           "HubLocation,  VNCPWD,  Remark,  FileDate  ) VALUES ( %1, %2, 3, '10.0.0.5', '', '', '', '', '', '', '', "
                           "%3, %4) ")
                .arg(Quot(QStringLiteral("澄岳 O'Neil")), Quot(QStringLiteral("台北店")), Quot(QStringLiteral("閉#")), d.nowFunc);
        QVERIFY2(c->execute(insert), qPrintable(Err().description));
        RecordSet key = c->query(d.newIDSQL);
        QVERIFY2(key.isOpen() && !key.eof(), qPrintable(Err().description));
        const int rno = key.value(0).toInt();
        QVERIFY(rno >= 1);
        key.close();
        QVERIFY(c->execute(QStringLiteral("Update CustData set MCDateE = %1 Where RNo = %2")
                               .arg(QuotDate(QStringLiteral("2024/12/31"), d)).arg(rno)));
        RecordSet rs = c->query(QStringLiteral("Select * from CustData Where RNo = %1").arg(rno));
        QVERIFY(!rs.eof());
        QCOMPARE(rs.text(QStringLiteral("CorpName")), QStringLiteral("澄岳 O'Neil"));
        QCOMPARE(rs.text(QStringLiteral("CustName")), QStringLiteral("台北店"));
        QCOMPARE(rs.value(QStringLiteral("ListNo")).toInt(), 3);
        QCOMPARE(rs.text(QStringLiteral("Remark")), QStringLiteral("閉#"));
        QCOMPARE(rs.text(QStringLiteral("CustNo")), QString()); // columns not named keep their default
        QVERIFY(rs.isNull(rs.fieldIndex(QStringLiteral("UpdDate"))));
        QVERIFY(!rs.isNull(rs.fieldIndex(QStringLiteral("FileDate"))));
        const QVariant mc = rs.value(QStringLiteral("MCDateE"));
        if (kind == ScratchDb::SQLite)
            QCOMPARE(mc.toString(), QStringLiteral("2024/12/31 00:00:00"));
        else
            QCOMPARE(mc.toDateTime(), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
        rs.close();
        // Remark markers are tested with NOT LIKE: a store without a remark must not fall out.
        QVERIFY(c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, FileDate) VALUES ('A', 'B', %1)").arg(d.nowFunc)));
        rs = c->query(QStringLiteral("Select count(*) From CustData Where Remark not like '%閉#%'"));
        QCOMPARE(rs.value(0).toInt(), 1);
    }

    // Number series on PostgreSQL: the table way's rule and texts.
    void getNoNextPg()
    {
        TOV_REQUIRE_PG();
        ScratchDb db{ScratchDb::PostgreSQL, central(ScratchDb::PostgreSQL)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        auto draw = [&](const QString& code, const QString& period) {
            RecordSet rs = c->query(QStringLiteral("Select * From getnonext( %1, %2 )").arg(Quot(code), Quot(period)));
            return rs.eof() ? QString() : rs.text(QStringLiteral("pnonext")) + QLatin1Char('|') + rs.text(QStringLiteral("pnonextstr"));
        };
        QCOMPARE(draw(QStringLiteral("O"), QStringLiteral("240101")), QStringLiteral("1|240101-001"));
        QCOMPARE(draw(QStringLiteral("O"), QStringLiteral("240101")), QStringLiteral("2|240101-002"));
        QCOMPARE(draw(QString(), QStringLiteral("240101")), QStringLiteral("1|240101-001"));
        RecordSet rs = c->query(QStringLiteral("Select NoNext From xxNO Where NoCode = 'O' And NoBy = '240101'"));
        QCOMPARE(rs.value(0).toInt(), 3);
        rs.close();
        QVERIFY(c->execute(QStringLiteral("Update xxNO Set NoNext = 999 Where NoCode = 'O'")));
        QCOMPARE(draw(QStringLiteral("O"), QStringLiteral("240101")), QStringLiteral("999|240101-999"));
        QCOMPARE(draw(QStringLiteral("O"), QStringLiteral("240101")), QStringLiteral("1000|2401011000"));
        QVERIFY(c->execute(QStringLiteral("Update xxNO Set NoNext = 12345 Where NoCode = 'O'")));
        QCOMPARE(draw(QStringLiteral("O"), QStringLiteral("240101")), QStringLiteral("12345|24010112345"));
        // The series key is unique.
        QVERIFY(!c->execute(QStringLiteral("INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES ('O', '240101', 1)")));
    }

    void xxNoUniqueSqlite()
    {
        ScratchDb db{ScratchDb::SQLite, central(ScratchDb::SQLite)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(c->execute(QStringLiteral("INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES ('', '240101', 2)")));
        QVERIFY(!c->execute(QStringLiteral("INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES ('', '240101', 5)")));
        // The rows the console needs to start.
        RecordSet rs = c->query(QStringLiteral("Select code , Dscp , Remark From xxCode Where CodeType = 'APID' order by code "));
        QStringList codes;
        for (; !rs.eof(); rs.moveNext()) {
            codes << rs.text(0);
            QVERIFY(rs.text(2).toInt() > 0);
        }
        QVERIFY(codes.contains(QStringLiteral("QJ62")));
    }

    // The back office loads and takes a sales slip the way the console writes one.
    void backOffice()
    {
        TOV_REQUIRE_PG();
        ScratchDb db{ScratchDb::PostgreSQL, {QStringLiteral("db/postgresql/backoffice.sql")}};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        SetDBType(c.get());
        const Dialect& d = c->dialect();
        QCOMPARE(d.dbType, QStringLiteral("PG_SQL"));
        QVERIFY(c->execute(QStringLiteral("INSERT INTO stk (stkno, Unit, DSpec, UQty, BuyPrice) VALUES ('P1', '盒', '10入', 10, 35)")));
        QVERIFY(c->execute(QStringLiteral("INSERT INTO cust (custno, CustName, csales, CustMark) VALUES ('C001', '客戶', '王', 'A')")));
        QVERIFY2(c->execute(QStringLiteral("INSERT INTO SALE_H (  SPODate,  SinDate,  SlipDate,  SendDate,  PayDate,  SINNO,  DeptNo,  SuppNO,  "
                                           "SlipType,  TaxRate,  Paid,  InvNO,  UpdUserID,  Remark,  UserID,  SlipNo , FileDate  ) VALUES "
                                           "( NULL, %1, NULL, NULL, NULL, '001R240101-001', '001', 'C001', '9', 0.05, '', '', '', "
                                           "'O240101-001', 'TOV', '', %2) ")
                                .arg(QuotDate(QStringLiteral("2024/01/01"), d), d.nowFunc)),
                 qPrintable(Err().description));
        RecordSet key = c->query(d.newIDSQL);
        QCOMPARE(key.value(0).toInt(), 1);
        key.close();
        RecordSet rs = c->query(QStringLiteral("Select s.SINNO, s.TaxRate, k.Unit, c.CustMark From SALE_H s, stk k, cust c "
                                               "Where k.stkno = 'P1' And c.custno = s.SuppNO"));
        QVERIFY2(!rs.eof(), qPrintable(Err().description));
        QCOMPARE(rs.text(0), QStringLiteral("001R240101-001"));
        QCOMPARE(rs.value(1).toDouble(), 0.05);
        QCOMPARE(rs.text(2), QStringLiteral("盒"));
        QCOMPARE(rs.text(3), QStringLiteral("A"));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
