#pragma once
// Lengths and cuts of typed texts counted in characters as the operator
// sees them: a character outside the basic plane counts one, and no cut
// falls between the two halves of one.
#include <QString>
#include <QStringList>

int CharCount(const QString& text);
// The text cut into pieces of at most n characters, in order; an empty
// text gives no piece.
QStringList CutPieces(const QString& text, int n);
