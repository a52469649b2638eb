/*
 * Looks from a control up through its parents for the nearest CausesValidation property, stopping
 * before the window; where none is set, leaving checks the field.
 */
#include "dialogs/CausesValidation.h"

#include <QVariant>
#include <QWidget>

bool CausesValidation(const QWidget* control)
{
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        const QVariant cv = w->property("CausesValidation");
        if (cv.isValid())
            return cv.toBool();
    }
    return true;
}

bool LeavesUnchecked(const QWidget* from, const QWidget* next)
{
    return from && next && next != from && next->window() == from->window() && !CausesValidation(next);
}
