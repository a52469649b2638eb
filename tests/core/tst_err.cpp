/*
 * Checks that dialog questions are answered from a script queued beforehand, and that one shared
 * failure record holds its number until it is cleared.
 */
#include "core/Err.h"
#include "core/Ui.h"
#include "ScriptedUi.h"

#include <QTest>

class TestErr : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scriptedUiAnswersInOrder()
    {
        ScriptedUi ui;
        ui.answer(QStringLiteral("openFile"), true, {{QStringLiteral("path"), QStringLiteral("/tmp/a.sql")}});
        QCOMPARE(AskOpenFileName(QStringLiteral("t"), QString(), QString()), QStringLiteral("/tmp/a.sql"));
        // The one queued answer is used up, so this ask yields an empty string yet still counts as
        // a request.
        QCOMPARE(AskOpenFileName(QStringLiteral("t"), QString(), QString()), QString());
        QCOMPARE(ui.count(QStringLiteral("openFile")), 2);
    }
    void errObjectKeepsFailure()
    {
        Err().raise(5, QStringLiteral("x"));
        QCOMPARE(Err().number, 5L);
        Err().clear();
        QCOMPARE(Err().number, 0L);
    }
};

QTEST_GUILESS_MAIN(TestErr)
#include "tst_err.moc"
