/*
 * Completes a date box's text through OrderRules::completeDate or fills it from the calendar; a
 * refused date or a calendar left without a pick keeps the box as it was.
 */
#include "orders/DateBoxes.h"

#include "dialogs/FormConventions.h"
#include "dialogs/frmFgDate.h"
#include "orders/OrderRules.h"

#include <QLineEdit>

FieldCheck* AttachDateCheck(QLineEdit* box)
{
    return FieldCheck::attach(box, [](QWidget* w) {
        auto* b = static_cast<QLineEdit*>(w);
        QString completed;
        if (!OrderRules::completeDate(b->text(), &completed))
            return false;
        b->setText(completed);
        return true;
    });
}

bool PickDateInto(QLineEdit* box)
{
    if (!frmFgDate::PickDate())
        return false;
    box->setText(frmFgDate::DATEPICKED);
    return true;
}
