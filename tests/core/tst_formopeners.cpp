// The road from a caller to a feature form: OpenForm sends "openForm"
// through the seam; the seam's serve runs the registered opener with the
// store and the extras apart.
#include "ScriptedUi.h"
#include "core/FormOpeners.h"

#include <QTest>

namespace {
// A seam that serves "openForm" as the real one does.
class ServingUi : public Ui {
public:
    // Takes the place of the installed Ui and remembers it; the destructor puts it back. Nested
    // instances must therefore go in reverse order, as local variables do.
    ServingUi() { m_previous = Ui::install(this); }
    ~ServingUi() override { Ui::install(m_previous); }
    UiAnswer serve(const UiRequest& r) override
    {
        // Other dialogs get a default answer, so a test sees only what the openers return.
        return r.dialog == QLatin1String("openForm") ? FormOpeners::serve(r) : UiAnswer{};
    }

private:
    Ui* m_previous = nullptr;
};
}

class TestFormOpeners : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The registered openers outlive a test function. Clearing them drops lambdas that refer to
    // locals already gone and keeps one test's forms out of the next.
    void cleanup() { FormOpeners::clear(); }

    void registeredOpenerGetsStoreAndExtras()
    {
        ServingUi ui;
        CurrentStore got;
        QVariantMap gotExtra;
        FormOpeners::add(QStringLiteral("fmQryServ.ShowForm"), [&](const CurrentStore& s, const QVariantMap& extra) {
            got = s;
            gotExtra = extra;
            return true;
        });
        const CurrentStore store{QStringLiteral("全家"), QStringLiteral("台北店"), QStringLiteral("QJ62"),
                                 QStringLiteral("10.1.1.2"), QStringLiteral("pw")};
        QVERIFY(OpenForm(QStringLiteral("fmQryServ.ShowForm"), store, {{QStringLiteral("firstTime"), true}}));
        QCOMPARE(got, store);
        // Only "firstTime" is left: the form's name and the store's fields, which travel in the
        // same request, are taken out before the opener is called.
        QCOMPARE(gotExtra, (QVariantMap{{QStringLiteral("firstTime"), true}}));
    }

    void openerSaysWhetherShown()
    {
        ServingUi ui;
        // The opener's false comes back through the seam as the result of OpenForm().
        FormOpeners::add(QStringLiteral("fmCustNote.ShowForm"), [](const CurrentStore&, const QVariantMap&) { return false; });
        QVERIFY(!OpenForm(QStringLiteral("fmCustNote.ShowForm"), {}));
    }

    void unknownFormIsNotShown()
    {
        ServingUi ui;
        // With no opener registered, the call reports "not shown" instead of failing.
        QVERIFY(!FormOpeners::has(QStringLiteral("fmNone.ShowForm")));
        QVERIFY(!OpenForm(QStringLiteral("fmNone.ShowForm"), {}));
    }

    void scriptedDoubleRecordsTheRequest()
    {
        // No opener runs here; the scripted answer stands for one, and the request itself is
        // examined.
        ScriptedUi ui;
        ui.answer(QStringLiteral("openForm"), true);
        const CurrentStore store{QStringLiteral("A"), QStringLiteral("B"), QString(), QString(), QString()};
        QVERIFY(OpenForm(QStringLiteral("fmServLog.ShowForm"), store));
        QCOMPARE(ui.count(QStringLiteral("openForm")), 1);
        const UiRequest r = ui.requestsOf(QStringLiteral("openForm")).first();
        QCOMPARE(r.args.value(QStringLiteral("form")).toString(), QStringLiteral("fmServLog.ShowForm"));
        // The store survives the way into the arguments and back, its empty fields included.
        QCOMPARE(CurrentStore::fromArgs(r.args), store);
    }
};

QTEST_GUILESS_MAIN(TestFormOpeners)
#include "tst_formopeners.moc"
