/*
 * Builds a child push button that carries an object name and is never auto-default.
 */
#include "console/ConsoleControls.h"

#include <QPushButton>

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
