#pragma once
// The one writer of every CSV file the system produces: fields joined by
// commas, a field holding a comma, a double quote or a line end enclosed in
// double quotes with its quotes doubled, CR LF after every row, UTF-8 with a
// byte-order mark so that office programs read the Chinese texts right.
// Files are written through QSaveFile: a failed write leaves no half file.
#include <QList>
#include <QString>
#include <QStringList>

class QByteArray;

namespace Csv {

// One field as it stands in the file.
QString field(const QString& text);
// One row without its line end.
QString row(const QStringList& fields);
// The whole file content, byte-order mark included.
QByteArray text(const QList<QStringList>& rows);
// Writes the rows to path; false with a reason in *error when it fails.
bool write(const QString& path, const QList<QStringList>& rows, QString* error = nullptr);

} // namespace Csv
