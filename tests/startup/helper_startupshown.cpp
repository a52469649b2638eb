// The program (or, with --bare, a bare Qt main window; with --bare-text, a
// main window showing one line of Chinese in the program's font) that prints
// "shown" and ends as soon as its first top-level window is shown: the
// start-up benchmark times it from outside.
#include "startup/bmTOV.h"

#include "printing/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
class ShownWatch : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!m_seen && e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            m_seen = true;
            // After the show has been painted once.
            QTimer::singleShot(0, qApp, [] {
                std::printf("shown\n");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

void watchShown()
{
    qApp->installEventFilter(new ShownWatch);
}
}
Q_COREAPP_STARTUP_FUNCTION(watchShown)

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--bare") == 0) {
        QApplication app(argc, argv);
        QMainWindow w;
        w.resize(800, 600);
        w.show();
        return app.exec();
    }
    if (argc > 1 && qstrcmp(argv[1], "--bare-text") == 0) {
        // What any window with text pays: the font configuration, one face
        // and its glyphs.
        QApplication app(argc, argv);
        InstallFontSubstitutions();
        QMainWindow w;
        QFont font(QStringLiteral("新細明體"));
        font.setPointSize(12);
        font.setHintingPreference(QFont::PreferNoHinting);
        w.setFont(font);
        w.setCentralWidget(new QLabel(QStringLiteral("遠端資料庫維護"), &w));
        w.resize(800, 600);
        w.show();
        return app.exec();
    }
    return Main(argc, argv);
}
