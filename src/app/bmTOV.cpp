/*
 * Creates the QApplication from the process arguments and returns 0.
 */
#include "app/bmTOV.h"

#include <QApplication>

int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
