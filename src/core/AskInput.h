#pragma once
// The input box through the UI seam (request "frmInput").
// Arguments: "prompt"; "default" and "title" only when given (no title
// means the program's title). Answer: ok when the operator pressed OK,
// values "text" the text exactly as typed.
#include <QString>
#include <QVariant>

// True when the operator pressed OK; *out is written only then.
bool AskInput(QString* out, const QVariant& prompt, const QVariant& defaultText = QVariant(),
              const QVariant& title = QVariant());
