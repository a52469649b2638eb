/*
 * Counts and cuts UTF-16 text by character, stepping over a surrogate pair as one and counting a
 * lone half as one.
 */
#include "service/TextPieces.h"

int CharCount(const QString& text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

QStringList CutPieces(const QString& text, int n)
{
    QStringList pieces;
    if (n <= 0)
        return pieces;
    int start = 0;
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        // The cut waits for a further character, so four characters with n = 2 give two pieces and
        // no empty third.
        if (count == n) {
            pieces << text.mid(start, i - start);
            start = i;
            count = 0;
        }
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    if (start < text.size())
        pieces << text.mid(start);
    return pieces;
}
