// Linked into every test program: each test function, and each data row of
// one, starts with nothing that the one before left pending in the program's
// shared input state. A click that closed a dialog at the end of one row
// would otherwise hold back the next row's first click at the same screen
// point as the rest of that double click, whenever the next row comes
// within the double-click time (on a quiet machine it always does).
//
// The change of test is seen at the first event of any kind that the new
// test causes (a widget made, a window shown), before its first click.
#include "dialogs/FormWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>

namespace {

class TestBoundary : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        // Compared by text: the name of one test may lie where the name of
        // the test before it lay.
        const QByteArrayView function(QTest::currentTestFunction());
        const QByteArrayView tag(QTest::currentDataTag());
        if (function == m_function && tag == m_tag)
            return false;
        m_function = function.toByteArray();
        m_tag = tag.toByteArray();
        ForgetPendingInput();
        return false;
    }

private:
    QByteArray m_function;
    QByteArray m_tag;
};

void installTestBoundary()
{
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new TestBoundary(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installTestBoundary)
