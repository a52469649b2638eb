#include "dialogs/NamedWidgets.h"

#include "dialogs/FlexGrid.h"

#include <QCheckBox>
#include <QLineEdit>

FlexGrid* NamedGrid(QWidget* parent, const char* name)
{
    auto* g = new FlexGrid(parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

QLineEdit* NamedBox(QWidget* parent, const char* name)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    return t;
}

QCheckBox* NamedCheck(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}
