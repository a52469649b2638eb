/*
 * Prepares the SMS dialog's texts: the number list, the pieces to send and the form shown in the
 * log, where the password's characters are masked one for one so that both texts are cut alike.
 */
#include "service/SmsText.h"

#include "core/Dialect.h"
#include "service/TextPieces.h"

#include <QRegularExpression>

namespace SmsText {

QStringList numbers(const QString& box)
{
    if (box.isEmpty())
        return {};
    return box.split(QLatin1Char(','));
}

QStringList pieces(const QString& text)
{
    return CutPieces(text, kPieceLength);
}

QString forLog(const QString& text)
{
    static const QRegularExpression link(QStringLiteral("MQLogin\\.php\\?u=[^&\\s]*&p=([^&\\s]*)"));
    QString shown = text;
    QRegularExpressionMatchIterator it = link.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int start = m.capturedStart(1);
        const QString value = m.captured(1);
        // One "*" per character keeps every later character at its place,
        // so the pieces cut from the shown text match the pieces sent.
        QString stars;
        for (int i = 0; i < value.size(); ++i) {
            // A surrogate pair gets one star because CutPieces counts it as one character.
            if (value.at(i).isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate())
                ++i;
            stars += QLatin1Char('*');
        }
        // Match positions refer to the original text, while a masked pair shortens the shown one.
        // After one pair was masked, a value at 50 is replaced at 49.
        shown.replace(start - (text.size() - shown.size()), value.size(), stars);
    }
    return shown;
}

QString staffSql()
{
    return QStringLiteral("Select dscp, Remark From xxcode ") + QStringLiteral(" Where codetype = 'UserID' ")
        + NullsFirstOrder(QStringLiteral("   Order by Code "));
}

} // namespace SmsText
