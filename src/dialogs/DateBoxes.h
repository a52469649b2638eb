#pragma once
// The date boxes of the query and entry forms: the check on leaving (blank,
// or a date once the separators are in, which the box then shows) and the
// calendar on a double click.
class FieldCheck;
class QLineEdit;
class QString;

// A date box's text on leaving: blank is accepted as it is; otherwise the
// separators go into 6 or 8 digits (dateAddSep), and the result is accepted
// when it reads as a date in the display format (DBDateSave); *completed
// then takes it.
bool CompleteDateText(const QString& typed, QString* completed);
// The check on leaving the box; its refusal is the form's to announce.
FieldCheck* AttachDateCheck(QLineEdit* box);
// The calendar without a start date; a pick goes into the box.
bool PickDateInto(QLineEdit* box);
