#pragma once
// The date boxes of the order forms: the check on leaving (blank, or a date
// once the separators are in, which the box then shows) and the calendar on
// a double click.
class FieldCheck;
class QLineEdit;

// The check on leaving the box; its refusal is the form's to announce.
FieldCheck* AttachDateCheck(QLineEdit* box);
// The calendar without a start date; a pick goes into the box.
bool PickDateInto(QLineEdit* box);
