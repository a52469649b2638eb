/*
 * Text crosses this editor's border in two forms: the document holds LF, while callers get CR LF
 * from text() and selectedText() and may hand in either. Keys and drops that the console handles
 * itself leave as signals and do not reach the base editor. The three drag handlers share one
 * test, so what is accepted on entering is also what may be dropped.
 */
#include "sqlconsole/SqlCommandBox.h"

#include "dialogs/FormWindows.h"
#include "sqlconsole/TableListWidget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>

namespace {

// Every kind of line end is first folded into LF and only then widened, so that an existing CR LF
// is not doubled: "A\r\nB\rC" becomes "A\nB\nC", then "A\r\nB\r\nC".
QString toCrLf(QString text)
{
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// The pair goes before the lone CR; the other way round each CR LF would give two lines.
QString fromCrLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

// The style hint and the fixed pitch steer the font matching when the named face cannot be had.
QFont DefaultConsoleFont()
{
    QFont f(QStringLiteral("Fixedsys"), 12);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

SqlCommandBox::SqlCommandBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setFont(DefaultConsoleFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAcceptDrops(true);
    // A script's tabs are part of it.
    KeepTabsAsText(this);
    // Keep the selection visible while the box does not have the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

QString SqlCommandBox::text() const
{
    return toCrLf(toPlainText());
}

// A text cursor marks the line breaks of a selection with the paragraph separator, not LF; toCrLf
// turns those into CR LF too.
QString SqlCommandBox::selectedText() const
{
    return toCrLf(textCursor().selectedText());
}

void SqlCommandBox::setText(const QString& text)
{
    setPlainText(fromCrLf(text));
}

void SqlCommandBox::putInFront(const QString& statement)
{
    // Converted first, so that size() counts document positions and the selection below ends
    // exactly at the statement's end.
    const QString inFront = fromCrLf(statement);
    QTextCursor c(document());
    c.movePosition(QTextCursor::Start);
    // Inserting through a cursor keeps the undo history, which setText would clear; the earlier
    // text is only moved down.
    c.insertText(inFront + QStringLiteral("\n\n"));
    c.setPosition(0);
    c.setPosition(int(inFront.size()), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

// F3 and F4 are used up here whatever modifier is held, so they do not reach the base editor; all
// other keys do.
void SqlCommandBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3) {
        event->accept();
        emit saveRequested();
        return;
    }
    if (event->key() == Qt::Key_F4) {
        event->accept();
        emit loadRequested();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// The base handler is not called, as it would select just the word under the mouse.
void SqlCommandBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    selectAll();
}

// A drag from another program has no source widget, so the cast gives null and the answer is
// false, even if the format matches.
bool SqlCommandBox::isOwnTableDrag(const QMimeData* data, const QObject* source)
{
    // Only the console's own table list starts this drag; text from another
    // program or widget is not taken.
    return data && data->hasFormat(TableListWidget::kMimeType)
        && qobject_cast<const TableListWidget*>(source) != nullptr;
}

bool SqlCommandBox::isTableDrag(const QDropEvent* event) const
{
    return m_tableDrop && isOwnTableDrag(event->mimeData(), event->source());
}

void SqlCommandBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (isTableDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SqlCommandBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (isTableDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base handler is left out, so the dragged data is never inserted as text. The signal carries
// no table name; its receiver has to ask the table list.
void SqlCommandBox::dropEvent(QDropEvent* event)
{
    if (!isTableDrag(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit tableDropped();
}
