/*
 * Fills and checks date boxes: leaving one rewrites its text through CompleteDateText, while
 * PickDateInto copies the calendar's pick straight in.
 */
#include "dialogs/DateBoxes.h"

#include "core/SqlText.h"
#include "dialogs/FormConventions.h"
#include "dialogs/frmFgDate.h"

#include <QLineEdit>

bool CompleteDateText(const QString& typed, QString* completed)
{
    // Text of spaces alone counts as blank and is handed back untrimmed.
    if (typed.trimmed().isEmpty()) {
        *completed = typed;
        return true;
    }
    const QString withSep = dateAddSep(typed);
    // On refusal *completed is left untouched, so the box keeps what was typed.
    if (DBDateSave(withSep).isEmpty())
        return false;
    *completed = withSep;
    return true;
}

FieldCheck* AttachDateCheck(QLineEdit* box)
{
    return FieldCheck::attach(box, [](QWidget* w) {
        auto* b = static_cast<QLineEdit*>(w);
        QString completed;
        if (!CompleteDateText(b->text(), &completed))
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
