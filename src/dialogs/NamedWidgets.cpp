/*
 * Creates controls with their object name already set, the name by which form-wide routines tell
 * them apart. NamedViewBox builds on NamedBox, so a read-only box holds a text of any length too.
 */
#include "dialogs/NamedWidgets.h"

#include "core/CurrentStore.h"
#include "core/VbColor.h"
#include "dialogs/FlexGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

FlexGrid* NamedGrid(QWidget* parent, const char* name, GridModel* model)
{
    auto* g = new FlexGrid(model, parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

QLineEdit* NamedBox(QWidget* parent, const char* name)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    HoldWholeText(t);
    return t;
}

void HoldWholeText(QLineEdit* box)
{
    box->setMaxLength(std::numeric_limits<int>::max());
}

QString NameIn(const QLineEdit* box)
{
    return TrimName(box->text());
}

QCheckBox* NamedCheck(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QLineEdit* NamedViewBox(QWidget* parent, const char* name)
{
    auto* t = NamedBox(parent, name);
    t->setReadOnly(true);
    // A style sheet background wins over the palette, so a colour set later through the palette
    // does not show.
    t->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(VbColor(kViewBackColor).name()));
    return t;
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Qt makes a push button in a dialog auto-default, and Enter in another field could then press
    // it.
    b->setAutoDefault(false);
    return b;
}
