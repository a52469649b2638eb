// The central database's own rules on store names, on SQLite and
// PostgreSQL (SQL Server's text is read in its schema's test): a row of a
// table that carries a store by its names is written only under the names
// of a store in CustData, and CustData holds one store per company and store
// name in any letters. Every writer, form or batch, is held by them, so they
// are tested here with plain statements as any writer sends them.
#include "HeldTransaction.h"
#include "TestDb.h"
#include "core/CurrentStore.h"
#include "core/Db.h"
#include "core/Err.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {
const QStringList kStoreTables{QStringLiteral("WSINFO"),     QStringLiteral("PM_H"),     QStringLiteral("PM_I"),
                               QStringLiteral("ServiceLog"), QStringLiteral("CustNote"), QStringLiteral("Bill"),
                               QStringLiteral("MQRight")};

QString insertRow(const QString& table, const QString& corp, const QString& cust)
{
    return QStringLiteral("INSERT INTO %1 (CorpName, CustName) VALUES ('%2', '%3')").arg(table, corp, cust);
}
}

class TestStoreNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The failure a database reports for either rule carries the rule's
    // number, so a form can tell the clerk; other failures keep their own,
    // the number the database gave them included: SQL Server gives 2601 to a
    // duplicate in any unique index, and only the register's index is a
    // store of those names.
    void refusalNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<long>("native"); // the number the database gave
        QTest::addColumn<long>("number");
        QTest::newRow("postgresql trigger")
            << QStringLiteral("ERROR:  STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store "
                              "names\nCONTEXT:  PL/pgSQL function tov_store_names_held() line 9 at RAISE")
            << -7L << kErrStoreNotInRegister;
        QTest::newRow("sql server trigger")
            << QStringLiteral("[Microsoft][ODBC Driver 17 for SQL Server][SQL Server]STORE_NOT_IN_CUSTDATA: no "
                              "store of CustData has these company and store names")
            << 50010L << kErrStoreNotInRegister;
        QTest::newRow("postgresql unique")
            << QStringLiteral("ERROR:  duplicate key value violates unique constraint \"uq_custdata_name\"") << 23505L
            << kErrStoreNamesTaken;
        QTest::newRow("postgresql, another unique index named after the register's")
            << QStringLiteral("ERROR:  duplicate key value violates unique constraint \"uq_custdata_name_custno\"\n"
                              "DETAIL:  Key (custno)=(C001) already exists.")
            << 23505L << 23505L;
        // PostgreSQL says it in the server's language (lc_messages), quoting
        // the index as the language does; the number is the SQLSTATE. The
        // second text of each is the stores' customer numbers' index, named
        // after the register's, and its duplicate value the register's name.
        const struct {
            const char* language;
            const char* taken;
            const char* other;
        } localized[] = {
            {"english",
             "ERROR:  duplicate key value violates unique constraint \"uq_custdata_name\"\n"
             "DETAIL:  Key (corpname, custname)=(A, S) already exists.\n(23505) QPSQL: Unable to create query",
             "ERROR:  duplicate key value violates unique constraint \"uq_custdata_name_custno\"\n"
             "DETAIL:  Key (custno)=(UQ_CustData_Name) already exists.\n(23505) QPSQL: Unable to create query"},
            {"german",
             "FEHLER:  doppelter Schlüsselwert verletzt Unique-Constraint »uq_custdata_name«\n"
             "DETAIL:  Schlüssel »(corpname, custname)=(A, S)« existiert bereits.",
             "FEHLER:  doppelter Schlüsselwert verletzt Unique-Constraint »uq_custdata_name_custno«\n"
             "DETAIL:  Schlüssel »(custno)=(uq_custdata_name)« existiert bereits."},
            {"french",
             "ERREUR:  la valeur d'une clé dupliquée rompt la contrainte unique « uq_custdata_name »\n"
             "DETAIL:  La clé « (corpname, custname)=(A, S) » existe déjà.",
             "ERREUR:  la valeur d'une clé dupliquée rompt la contrainte unique « uq_custdata_name_custno »\n"
             "DETAIL:  La clé « (custno)=(uq_custdata_name) » existe déjà."},
            {"japanese",
             "ERROR:  重複したキー値は一意性制約\"uq_custdata_name\"違反となります\n"
             "DETAIL:  キー (corpname, custname)=(A, S) はすでに存在します。",
             "ERROR:  重複したキー値は一意性制約\"uq_custdata_name_custno\"違反となります\n"
             "DETAIL:  キー (custno)=(uq_custdata_name) はすでに存在します。"},
            {"simplified chinese",
             "错误:  重复键违反唯一约束\"uq_custdata_name\"\n"
             "DETAIL:  键值\"(corpname, custname)=(A, S)\" 已经存在",
             "错误:  重复键违反唯一约束\"uq_custdata_name_custno\"\n"
             "DETAIL:  键值\"(custno)=(uq_custdata_name)\" 已经存在"},
            // Quoted as other languages may quote it, or with a name that
            // runs on in letters of another script.
            {"corner brackets", "错误:  重复键违反唯一约束「uq_custdata_name」",
             "错误:  重复键违反唯一约束「uq_custdata_name索引」"},
            {"curly quotes", "ERROR:  duplicate key value violates unique constraint “UQ_CUSTDATA_NAME”",
             "ERROR:  duplicate key value violates unique constraint “uq_custdata_name$1”"},
        };
        for (const auto& l : localized) {
            QTest::addRow("postgresql unique, %s", l.language)
                << QString::fromUtf8(l.taken) << 23505L << kErrStoreNamesTaken;
            QTest::addRow("postgresql, another unique index, %s", l.language)
                << QString::fromUtf8(l.other) << 23505L << 23505L;
        }
        // The index's name in a failure of another kind is not a duplicate.
        QTest::newRow("postgresql, the index named in another failure")
            << QStringLiteral("ERROR:  relation \"uq_custdata_name\" already exists") << -2147217900L << -2147217900L;
        QTest::newRow("sql server unique")
            << QStringLiteral("Cannot insert duplicate key row in object 'dbo.CustData' with unique index "
                              "'UQ_CustData_Name'. The duplicate key value is (A, S).")
            << 2601L << kErrStoreNamesTaken;
        QTest::newRow("sql server, another unique index")
            << QStringLiteral("[Microsoft][ODBC Driver 17 for SQL Server][SQL Server]Cannot insert duplicate key row "
                              "in object 'dbo.xxNO' with unique index 'UQ_xxNO'. The duplicate key value is (S, 1).")
            << 2601L << 2601L;
        QTest::newRow("sql server, another unique constraint")
            << QStringLiteral("Violation of UNIQUE KEY constraint 'UQ_CustData_CustNo'. Cannot insert duplicate key "
                              "in object 'dbo.CustData'. The duplicate key value is (C001).")
            << 2627L << 2627L;
        QTest::newRow("sqlite unique") << QStringLiteral("UNIQUE constraint failed: CustData.CorpName, "
                                                         "CustData.CustName Unable to fetch row")
                                       << 2067L << kErrStoreNamesTaken;
        QTest::newRow("sqlite unique, by the index's name")
            << QStringLiteral("UNIQUE constraint failed: index 'UQ_CustData_Name' Unable to fetch row") << 2067L
            << kErrStoreNamesTaken;
        QTest::newRow("another unique index")
            << QStringLiteral("UNIQUE constraint failed: xxNO.NoCode, xxNO.NoBy") << 2067L << 2067L;
        QTest::newRow("another failure") << QStringLiteral("no such table: CustDatum") << -7L << -7L;
    }
    void refusalNumbers()
    {
        QFETCH(QString, text);
        QFETCH(long, native);
        QFETCH(long, number);
        QCOMPARE(RefusalNumber(text, native), number);
        // The clerk is told in the rule's words only of the two rules.
        QCOMPARE(RefusalText(number).isEmpty(),
                 !text.contains(QLatin1String("STORE_NOT_IN_CUSTDATA")) && number == native);
    }

    // Each table: a row of a store in the register is written (in any
    // letters); a row under names no store has is not, nor a change of a
    // row's names to such names; a row of a store deleted since stays
    // editable while its names stay as they are.
    void rowsNeedTheirStore_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        for (const QString& t : kStoreTables) {
            QTest::newRow(qPrintable(QStringLiteral("sqlite %1").arg(t))) << int(ScratchDb::SQLite) << t;
            QTest::newRow(qPrintable(QStringLiteral("postgresql %1").arg(t))) << int(ScratchDb::PostgreSQL) << t;
        }
    }
    void rowsNeedTheirStore()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db(ScratchDb::Kind(kind), TestDb::centralSchema(kind));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(TestDb::addStores(
            *c, {{QStringLiteral("Acme"), QStringLiteral("One")}, {QStringLiteral("Acme"), QStringLiteral("Two")}}));
        auto count = [&] { return TestDb::firstText(*c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)); };

        QVERIFY2(c->execute(insertRow(table, QStringLiteral("Acme"), QStringLiteral("One"))),
                 qPrintable(Err().description));
        QVERIFY2(c->execute(insertRow(table, QStringLiteral("ACME"), QStringLiteral("one"))),
                 qPrintable(Err().description));
        QVERIFY(!c->execute(insertRow(table, QStringLiteral("Acme"), QStringLiteral("Gone"))));
        QCOMPARE(Err().number, kErrStoreNotInRegister);
        QVERIFY(!c->execute(insertRow(table, QStringLiteral("Other"), QStringLiteral("One"))));
        QCOMPARE(count(), QStringLiteral("2"));
        // No store name: the company's as a whole, while it has a store.
        QVERIFY2(c->execute(insertRow(table, QStringLiteral("acme"), QString())), qPrintable(Err().description));
        QVERIFY(!c->execute(insertRow(table, QStringLiteral("Other"), QString())));
        QCOMPARE(Err().number, kErrStoreNotInRegister);
        // No company name: no store's row, as a service log taken without a store.
        QVERIFY2(c->execute(insertRow(table, QString(), QString())), qPrintable(Err().description));
        QVERIFY(c->execute(QStringLiteral("DELETE FROM %1 WHERE CustName = ''").arg(table)));

        // Names moved to another store of the register, or to none.
        QVERIFY(c->execute(
            QStringLiteral("UPDATE %1 SET CustName = 'TWO' WHERE RNo = (SELECT MIN(RNo) FROM %1)").arg(table)));
        QVERIFY(!c->execute(QStringLiteral("UPDATE %1 SET CustName = 'Three'").arg(table)));
        QCOMPARE(Err().number, kErrStoreNotInRegister);
        QVERIFY(!c->execute(QStringLiteral("UPDATE %1 SET CorpName = 'Other'").arg(table)));
        QCOMPARE(TestDb::firstText(*c,
                                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CorpName = 'Acme' AND "
                                                  "CustName IN ('One', 'Two')")
                                       .arg(table)),
                 QStringLiteral("2"));

        // The store deleted: its rows stay, and a save that leaves their
        // names as they are (in any letters) still goes through.
        QVERIFY(c->execute(QStringLiteral("DELETE FROM CustData WHERE CustName = 'Two'")));
        int changed = 0;
        QVERIFY2(c->execute(QStringLiteral("UPDATE %1 SET UpdDate = FileDate, CorpName = 'ACME', CustName = "
                                           "'two' WHERE CustName = 'Two'")
                                .arg(table),
                            &changed),
                 qPrintable(Err().description));
        QCOMPARE(changed, 1);
        QVERIFY(!c->execute(insertRow(table, QStringLiteral("Acme"), QStringLiteral("Two"))));
        QCOMPARE(count(), QStringLiteral("2"));
    }

    // A store deleted earlier leaves its rows under its names. A company
    // rename writes CustData first, then each table: the deleted store's
    // rows go with the company, as its living stores' rows do. Such a row
    // is still held to a store elsewhere: it is not moved to another store
    // name no store has, nor to a company without stores; and a living
    // store's row is not moved to a company without that store.
    void deletedStoresRowsFollowTheirCompany_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        for (const QString& t : kStoreTables) {
            QTest::newRow(qPrintable(QStringLiteral("sqlite %1").arg(t))) << int(ScratchDb::SQLite) << t;
            QTest::newRow(qPrintable(QStringLiteral("postgresql %1").arg(t))) << int(ScratchDb::PostgreSQL) << t;
        }
    }
    void deletedStoresRowsFollowTheirCompany()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db(ScratchDb::Kind(kind), TestDb::centralSchema(kind));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(TestDb::addStores(*c,
                                  {{QStringLiteral("Acme"), QStringLiteral("One")},
                                   {QStringLiteral("Acme"), QStringLiteral("Gone")},
                                   {QStringLiteral("Beta"), QStringLiteral("One")}}));
        for (const char* cust : {"One", "Gone", ""})
            QVERIFY2(c->execute(insertRow(table, QStringLiteral("Acme"), QLatin1String(cust))),
                     qPrintable(Err().description));
        QVERIFY(c->execute(QStringLiteral("DELETE FROM CustData WHERE CustName = 'Gone'")));

        QVERIFY(c->beginTransaction());
        QVERIFY(c->execute(QStringLiteral("UPDATE CustData SET CorpName = 'ACME2' WHERE CorpName = 'Acme'")));
        QVERIFY2(c->execute(QStringLiteral("UPDATE %1 SET CorpName = 'ACME2' WHERE CorpName = 'Acme'").arg(table)),
                 qPrintable(Err().description));
        QVERIFY(c->commit());
        QCOMPARE(TestDb::firstText(*c,
                                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CorpName = 'ACME2' "
                                                  "AND CustName IN ('One', 'Gone', '')")
                                       .arg(table)),
                 QStringLiteral("3"));

        for (const QString& sql : {QStringLiteral("UPDATE %1 SET CustName = 'Gone2' WHERE CustName = 'Gone'"),
                                   QStringLiteral("UPDATE %1 SET CorpName = 'Nobody' WHERE CustName = 'Gone'"),
                                   QStringLiteral("UPDATE %1 SET CorpName = 'Beta', CustName = 'Gone2' "
                                                  "WHERE CustName = 'Gone'"),
                                   QStringLiteral("UPDATE %1 SET CorpName = 'Beta', CustName = 'Two' "
                                                  "WHERE CustName = 'One'")}) {
            QVERIFY2(!c->execute(sql.arg(table)), qPrintable(sql));
            QCOMPARE(Err().number, kErrStoreNotInRegister);
        }
        // Moved to a store of the register, it is that store's.
        QVERIFY2(
            c->execute(
                QStringLiteral("UPDATE %1 SET CorpName = 'Beta', CustName = 'One' WHERE CustName = 'Gone'").arg(table)),
            qPrintable(Err().description));
    }

    // Names are written without blanks at either end, in the register and
    // in every table that carries a store by its names, whoever writes: a
    // name with a blank before or after it is refused, on insert and on
    // update, and the table keeps what it had.
    void namesWithoutOuterBlanks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        for (const QString& t : QStringList{QStringLiteral("CustData")} + kStoreTables) {
            QTest::newRow(qPrintable(QStringLiteral("sqlite %1").arg(t))) << int(ScratchDb::SQLite) << t;
            QTest::newRow(qPrintable(QStringLiteral("postgresql %1").arg(t))) << int(ScratchDb::PostgreSQL) << t;
        }
    }
    void namesWithoutOuterBlanks()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db(ScratchDb::Kind(kind), TestDb::centralSchema(kind));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(TestDb::addStores(*c, {{QStringLiteral("Kappa"), QStringLiteral("Shop")}}));
        if (table != QLatin1String("CustData"))
            QVERIFY2(c->execute(insertRow(table, QStringLiteral("Kappa"), QStringLiteral("Shop"))),
                     qPrintable(Err().description));
        const auto rows = [&] {
            return TestDb::firstText(*c,
                                     QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CorpName = 'Kappa' "
                                                    "AND CustName = 'Shop'")
                                         .arg(table));
        };
        // The space, the full-width space of a Chinese input method, a tab
        // and a no-break space, before and after either name.
        QList<std::pair<QString, QString>> blanks{{QStringLiteral(" "), QString()}};
        for (const QString& b :
             {QStringLiteral(" "), QStringLiteral("\u3000"), QStringLiteral("\t"), QStringLiteral("\u00A0")})
            blanks << std::pair{QStringLiteral("Kappa"), QStringLiteral("Shop") + b}
                   << std::pair{QStringLiteral("Kappa"), b + QStringLiteral("Shop")}
                   << std::pair{QStringLiteral("Kappa") + b, QStringLiteral("Shop")}
                   << std::pair{b + QStringLiteral("Kappa"), QStringLiteral("Shop")};
        for (const auto& [corp, cust] : blanks) {
            const QByteArray what = (corp + QLatin1Char('/') + cust).toUtf8().toPercentEncoding("/");
            QVERIFY2(!c->execute(insertRow(table, corp, cust)), what.constData());
            QVERIFY2(Err().description.contains(QLatin1String("STORE_NAME_BLANKS")), qPrintable(Err().description));
            QVERIFY2(
                !c->execute(QStringLiteral("UPDATE %1 SET CorpName = '%2', CustName = '%3'").arg(table, corp, cust)),
                what.constData());
            QVERIFY2(Err().description.contains(QLatin1String("STORE_NAME_BLANKS")), qPrintable(Err().description));
        }
        QCOMPARE(rows(), QStringLiteral("1"));
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), QStringLiteral("1"));
    }

    // Every white space a name is written without (TrimName) is refused at
    // either end of either name, in every table; a character that is no
    // white space, however invisible, is taken.
    void everyBlankRefused_data() { TestDb::addDatabaseRows(); }
    void everyBlankRefused()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db(ScratchDb::Kind(kind), TestDb::centralSchema(kind));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(TestDb::addStores(*c, {{QStringLiteral("Kappa"), QStringLiteral("Shop")}}));
        QStringList refused;
        for (char32_t code = 1; code <= 0xFFFF; ++code) {
            const QString b(QChar{char16_t(code)});
            if (QChar::isSurrogate(code) || !TrimName(b).isEmpty())
                continue;
            for (const QString& table : QStringList{QStringLiteral("CustData")} + kStoreTables) {
                const std::pair<QString, QString> names[] = {{b + QStringLiteral("Kappa"), QStringLiteral("Shop")},
                                                             {QStringLiteral("Kappa") + b, QStringLiteral("Shop")},
                                                             {QStringLiteral("Kappa"), b + QStringLiteral("Shop")},
                                                             {QStringLiteral("Kappa"), QStringLiteral("Shop") + b}};
                for (const auto& [corp, cust] : names)
                    if (c->execute(insertRow(table, corp, cust))
                        || !Err().description.contains(QLatin1String("STORE_NAME_BLANKS")))
                        refused
                            << QStringLiteral("%1 U+%2 not refused").arg(table).arg(int(code), 4, 16, QLatin1Char('0'));
            }
        }
        QCOMPARE(refused, QStringList());
        for (const char16_t code : {u'\u200B', u'\u180E', u'\u2060', u'\uFEFF', u'\u3001'}) {
            const QString k(QChar{code});
            QVERIFY2(c->execute(insertRow(QStringLiteral("CustData"), k + QStringLiteral("Kappa") + k, k)),
                     qPrintable(Err().description));
            QVERIFY2(c->execute(insertRow(QStringLiteral("ServiceLog"), k + QStringLiteral("Kappa") + k, k)),
                     qPrintable(Err().description));
        }
    }

    // A second store of one company and store name, in any letters, is
    // refused whoever writes it: a new store or a rename.
    void oneStorePerName_data() { TestDb::addDatabaseRows(); }
    void oneStorePerName()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db(ScratchDb::Kind(kind), TestDb::centralSchema(kind));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(TestDb::addStores(*c,
                                  {{QStringLiteral("Acme"), QStringLiteral("One")},
                                   {QStringLiteral("Acme"), QStringLiteral("Two")},
                                   {QStringLiteral("Beta"), QStringLiteral("One")}}));
        for (const QString& sql :
             {QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('Acme', 'One')"),
              QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('ACME', 'one')"),
              QStringLiteral("UPDATE CustData SET CustName = 'ONE' WHERE CorpName = 'Acme' AND CustName = 'Two'"),
              QStringLiteral("UPDATE CustData SET CorpName = 'acme' WHERE CorpName = 'Beta'")}) {
            QVERIFY2(!c->execute(sql), qPrintable(sql));
            QCOMPARE(Err().number, kErrStoreNamesTaken);
        }
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("SELECT COUNT(*) FROM CustData WHERE CustName = 'One'")),
                 QStringLiteral("2"));
        // Another letter case of the store's own names is the same store.
        QVERIFY(c->execute(QStringLiteral("UPDATE CustData SET CustName = 'TWO' WHERE CustName = 'Two'")));
    }

    // A store of the register has a company name and a store name, whoever
    // writes it: a new store without one, or a rename to none, is refused.
    // A store written so earlier (before the rule) keeps its empty name
    // through other changes, its company's rename included.
    void storeHasBothNames_data() { TestDb::addDatabaseRows(); }
    void storeHasBothNames()
    {
        QFETCH(int, kind);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db(ScratchDb::Kind(kind), TestDb::centralSchema(kind));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(TestDb::addStores(*c, {{QStringLiteral("Acme"), QStringLiteral("One")}}));
        for (const QString& sql : {QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('', 'Two')"),
                                   QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('Acme', '')"),
                                   QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES (NULL, 'Two')"),
                                   QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('Acme', NULL)"),
                                   QStringLiteral("INSERT INTO CustData (CorpName) VALUES ('Acme')"),
                                   QStringLiteral("UPDATE CustData SET CorpName = '' WHERE CustName = 'One'"),
                                   QStringLiteral("UPDATE CustData SET CustName = '' WHERE CustName = 'One'"),
                                   QStringLiteral("UPDATE CustData SET CustName = NULL WHERE CustName = 'One'")}) {
            QVERIFY2(!c->execute(sql), qPrintable(sql));
            QVERIFY2(Err().description.contains(QLatin1String("STORE_NAME_EMPTY")), qPrintable(Err().description));
        }
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("SELECT CorpName || '/' || CustName FROM CustData")),
                 QStringLiteral("Acme/One"));
        // A store an earlier version wrote without a store name.
        if (kind == ScratchDb::SQLite) {
            const QString trigger = TestDb::firstText(
                *c, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'TOV_StoreNames_CustData_Ins'"));
            QVERIFY(c->execute(QStringLiteral("DROP TRIGGER TOV_StoreNames_CustData_Ins")));
            QVERIFY(c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('Beta', '')")));
            QVERIFY(c->execute(trigger));
        } else {
            QVERIFY(c->execute(QStringLiteral("ALTER TABLE CustData DISABLE TRIGGER tov_store_names")));
            QVERIFY(c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName) VALUES ('Beta', '')")));
            QVERIFY(c->execute(QStringLiteral("ALTER TABLE CustData ENABLE TRIGGER tov_store_names")));
        }
        QVERIFY2(c->execute(QStringLiteral("UPDATE CustData SET Remark = 'old' WHERE CorpName = 'Beta'")),
                 qPrintable(Err().description));
        QVERIFY2(c->execute(QStringLiteral("UPDATE CustData SET CorpName = 'Beta 2', CustName = '' "
                                           "WHERE CorpName = 'Beta'")),
                 qPrintable(Err().description));
        QVERIFY2(c->execute(QStringLiteral("UPDATE CustData SET CustName = 'Shop' WHERE CorpName = 'Beta 2'")),
                 qPrintable(Err().description));
        QVERIFY(!c->execute(QStringLiteral("UPDATE CustData SET CustName = '' WHERE CorpName = 'Beta 2'")));
    }

    // A duplicate in a unique index of the site's own is no store of the
    // same names, whatever the index is called: the clerk is not told the
    // store is filed already, and the failure keeps the database's number.
    void anotherUniqueIndexIsNoStoreOfTheName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("duplicate");
        const QString custNo = QStringLiteral("CREATE UNIQUE INDEX UQ_CustData_Name_CustNo ON CustData (CustNo)");
        const QString secondStore
            = QStringLiteral("INSERT INTO CustData (CorpName, CustName, CustNo) VALUES ('Beta', 'Two', 'C001')");
        const QString servNo = QStringLiteral("CREATE UNIQUE INDEX UQ_ServiceLog_ServNo ON ServiceLog (ServNo)");
        const QString secondLog
            = QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName) VALUES ('S1', 'Acme', 'One')");
        for (const int kind : {int(ScratchDb::SQLite), int(ScratchDb::PostgreSQL)}) {
            const char* k = kind == ScratchDb::SQLite ? "sqlite" : "postgresql";
            QTest::addRow("%s: the stores' customer numbers, named after the register's", k)
                << kind << custNo << secondStore;
            QTest::addRow("%s: another table's", k) << kind << servNo << secondLog;
        }
    }
    void anotherUniqueIndexIsNoStoreOfTheName()
    {
        QFETCH(int, kind);
        QFETCH(QString, index);
        QFETCH(QString, duplicate);
        TOV_SKIP_WITHOUT_PG(kind);
        ScratchDb db(ScratchDb::Kind(kind), TestDb::centralSchema(kind));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, CustNo) "
                                          "VALUES ('Acme', 'One', 'C001')")));
        QVERIFY(c->execute(QStringLiteral("INSERT INTO ServiceLog (ServNo, CorpName, CustName) "
                                          "VALUES ('S1', 'Acme', 'One')")));
        QVERIFY2(c->execute(index), qPrintable(Err().description));
        QVERIFY(!c->execute(duplicate));
        QVERIFY2(Err().number != kErrStoreNamesTaken && RefusalText(Err().number).isEmpty(),
                 qPrintable(QString::number(Err().number) + QLatin1Char(' ') + Err().description));
        // The register's own still says so.
        QVERIFY(!c->execute(QStringLiteral("INSERT INTO CustData (CorpName, CustName, CustNo) "
                                           "VALUES ('ACME', 'one', 'C002')")));
        QCOMPARE(Err().number, kErrStoreNamesTaken);
    }

    // PostgreSQL: a row written while another console's rename of its store
    // is in progress waits for the rename and is then refused; a rename that
    // comes while a writer's transaction is open waits for it and then
    // carries the new row along.
    void writersAndRenamesWaitForEachOther()
    {
        TOV_REQUIRE_PG();
        ScratchDb db(ScratchDb::PostgreSQL, TestDb::centralSchema(ScratchDb::PostgreSQL));
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto c = db.connect();
        QVERIFY(TestDb::addStores(*c, {{QStringLiteral("Acme"), QStringLiteral("One")}}));
        const QStringList rename{
            QStringLiteral("UPDATE CustData SET CustName = 'One2' WHERE CorpName = 'Acme' AND CustName = 'One'"),
            QStringLiteral("UPDATE ServiceLog SET CustName = 'One2' WHERE CorpName = 'Acme' AND CustName = 'One'")};
        {
            HeldTransaction renaming(db.connText(), rename);
            QTRY_VERIFY_WITH_TIMEOUT(renaming.held() || renaming.done(), 30000);
            QVERIFY2(renaming.held(), qPrintable(renaming.error()));
            QVERIFY(
                !c->execute(insertRow(QStringLiteral("ServiceLog"), QStringLiteral("Acme"), QStringLiteral("One"))));
            QCOMPARE(Err().number, kErrStoreNotInRegister);
            QVERIFY2(renaming.finish(), qPrintable(renaming.error()));
        }
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("SELECT COUNT(*) FROM ServiceLog")), QStringLiteral("0"));

        const QStringList writing{
            insertRow(QStringLiteral("ServiceLog"), QStringLiteral("Acme"), QStringLiteral("One2"))};
        {
            HeldTransaction writer(db.connText(), writing);
            QTRY_VERIFY_WITH_TIMEOUT(writer.held() || writer.done(), 30000);
            QVERIFY2(writer.held(), qPrintable(writer.error()));
            QVERIFY(c->beginTransaction());
            QVERIFY(c->execute(
                QStringLiteral("UPDATE CustData SET CustName = 'One3' WHERE CorpName = 'Acme' AND CustName = 'One2'")));
            QVERIFY(c->execute(QStringLiteral(
                "UPDATE ServiceLog SET CustName = 'One3' WHERE CorpName = 'Acme' AND CustName = 'One2'")));
            QVERIFY(c->commit());
            QVERIFY2(writer.finish(), qPrintable(writer.error()));
        }
        QCOMPARE(TestDb::firstText(*c, QStringLiteral("SELECT CustName FROM ServiceLog")), QStringLiteral("One3"));
    }

    // SQL Server is not run here: its schema must hold the same rules.
    void sqlServerHoldsTheSameRules()
    {
        QFile f(TestDb::sourceDir() + QStringLiteral("/db/mssql/central.sql"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(
            text.contains(QStringLiteral("CREATE UNIQUE INDEX UQ_CustData_Name ON CustData (CorpName, CustName);")));
        for (const QString& t : kStoreTables) {
            const QRegularExpression trigger(QStringLiteral("CREATE TRIGGER TR_%1_StoreNames ON %1 AFTER INSERT, "
                                                            "UPDATE AS\\nBEGIN\\n(.*?)\\nEND\\nGO")
                                                 .arg(t),
                                             QRegularExpression::DotMatchesEverythingOption);
            const QRegularExpressionMatch m = trigger.match(text);
            QVERIFY2(m.hasMatch(), qPrintable(t));
            const QString body = m.captured(1);
            QVERIFY(body.contains(QStringLiteral("FROM CustData c WITH (HOLDLOCK)")));
            QVERIFY(body.contains(QStringLiteral("THROW 50010, N'STORE_NOT_IN_CUSTDATA")));
            QVERIFY(body.contains(QStringLiteral("LEFT JOIN deleted d ON d.RNo = i.RNo")));
            QVERIFY(body.contains(QStringLiteral("AND NOT (ISNULL(i.CustName, N'') = N''")));
            QVERIFY(body.contains(QStringLiteral("AND ISNULL(i.CorpName, N'') <> N''")));
            // A deleted store's row goes with its company's rename.
            QVERIFY(body.contains(QStringLiteral("AND NOT (ISNULL(d.CorpName, N'') <> N'' AND ISNULL(d.CustName, "
                                                 "N'') <> N''\n                          AND i.CustName = "
                                                 "d.CustName")));
        }
        // Names without blanks at either end: the first and the last
        // character of each name, judged by its code point (the server's
        // collation takes a full-width space for a space, and compares a
        // name without the spaces after it), against every white space
        // TrimName drops, and no other.
        QStringList blanks;
        for (char32_t code = 1; code <= 0xFFFF; ++code)
            if (!QChar::isSurrogate(code) && TrimName(QString(QChar{char16_t(code)})).isEmpty())
                blanks << QString::number(code);
        const QRegularExpression blankTest(
            QStringLiteral("\\n    IF EXISTS \\(SELECT 1 FROM inserted i\\n"
                           "               CROSS APPLY \\(VALUES \\(LEFT\\(i.CorpName, 1\\)\\), "
                           "\\(RIGHT\\(i.CorpName, 1\\)\\),\\n"
                           " +\\(LEFT\\(i.CustName, 1\\)\\), \\(RIGHT\\(i.CustName, 1\\)\\)\\) AS e \\(c\\)\\n"
                           "               WHERE UNICODE\\(e.c\\) IN \\(([0-9, \\n]*)\\)\\)\\n"
                           "        THROW 50012, N'STORE_NAME_BLANKS"));
        for (const QString& t : QStringList{QStringLiteral("CustData")} + kStoreTables) {
            const QRegularExpression trigger(QStringLiteral("CREATE TRIGGER TR_%1_StoreNames ON %1 AFTER INSERT, "
                                                            "UPDATE AS\\nBEGIN\\n(.*?)\\nEND\\nGO")
                                                 .arg(t),
                                             QRegularExpression::DotMatchesEverythingOption);
            const QString body = trigger.match(text).captured(1);
            const QRegularExpressionMatch m = blankTest.match(body);
            QVERIFY2(m.hasMatch(), qPrintable(t));
            QCOMPARE(m.captured(1)
                         .split(QLatin1Char(','), Qt::SkipEmptyParts)
                         .replaceInStrings(QRegularExpression(QStringLiteral("\\s")), QString()),
                     blanks);
        }
    }
};

QTEST_GUILESS_MAIN(TestStoreNames)
#include "tst_storenames.moc"
