#pragma once
// The central database of a test's environment (gConn), with the helpers
// the order tests share: code rows, single values, dates, and inserts into a
// table refused by a trigger to see a save fail part-way.
#include "core/Db.h"
#include "core/SqlText.h"
#include "TestDb.h"
#include "TestEnv.h"

#include <QDate>
#include <QDateTime>
#include <QTest>

struct CentralFixture {
    TestEnv& env;
    bool ok = false;
    DbConnection* conn = nullptr;
    CentralFixture(TestEnv& e, int kind) : env(e), ok(e.openCentral(ScratchDb::Kind(kind))), conn(e.central()) { }
    bool pg() const { return env.centralDb()->kind() == ScratchDb::PostgreSQL; }
    // An xxCODE row; the remark "NULL" stores a NULL.
    void code(const QString& type, const QString& code, const QString& dscp, const QString& remark)
    {
        const QString r = remark == QLatin1String("NULL") ? remark : Quot(remark);
        QVERIFY(
            conn->execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES (%1, %2, %3, %4)")
                              .arg(Quot(type), Quot(code), Quot(dscp), r)));
    }
    QString one(const QString& sql) { return TestDb::firstText(*conn, sql); }
    QDate date(const QString& sql)
    {
        RecordSet rs = conn->query(sql);
        QDateTime dt;
        return rs.isOpen() && !rs.eof() && ReadsAsDate(rs.value(0), &dt) ? dt.date() : QDate();
    }
    // From now on an insert into table whose column holds value fails.
    void refuseInserts(const QString& table, const QString& column, const QString& value)
    {
        QVERIFY(TestDb::refuseRows(*conn, kind(), table, column, value));
    }
    void allowInserts(const QString& table) { QVERIFY(TestDb::allowRows(*conn, kind(), table)); }
    int kind() const { return pg() ? ScratchDb::PostgreSQL : ScratchDb::SQLite; }
};

// Store S1 of company A, whose orders the order tests write, is in the
// register, and so are companies B and 甲, whose orders of the company as a
// whole they write.
struct OrderFixture : CentralFixture {
    OrderFixture(TestEnv& e, int kind) : CentralFixture(e, kind)
    {
        ok = ok
            && TestDb::addStores(*conn,
                                 {{QStringLiteral("A"), QStringLiteral("S1")},
                                  {QStringLiteral("B"), QStringLiteral("B1")},
                                  {QStringLiteral("甲"), QStringLiteral("甲一店")}});
    }
};
