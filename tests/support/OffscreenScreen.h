#pragma once
// The offscreen platform's screen for a test program, whose own is 800 x 600:
// set before the application object is made, with the settings file in dir
// (which must outlive the application). Under an X server (-platform xcb on
// the command line) the program meets that server's screen instead.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

inline bool UseOffscreenScreen(const QTemporaryDir& dir, int width, int height)
{
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": %1, "height": %2,)"
                              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    return true;
}

// A test program's main() on an offscreen screen of width x height.
#define TOV_TEST_MAIN_ON_SCREEN(TestClass, width, height)                                                              \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QTemporaryDir dir;                                                                                             \
        if (!UseOffscreenScreen(dir, width, height))                                                                   \
            return 1;                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
