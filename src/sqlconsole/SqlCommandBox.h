#pragma once
// The command box (txtSQL) and the batch script box (txtSQLBatch): a
// multi-line editor whose text reads and writes with CR LF line ends, as the
// console's text rules expect. Double click selects all; F3 and F4 (any
// shift state) ask to save and open a script file; a table dragged from the
// console's own table list is taken as a request for its field list, and
// nothing else may be dropped. Tab types a tab into the text.
#include <QPlainTextEdit>

class QMimeData;

class SqlCommandBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SqlCommandBox(QWidget* parent = nullptr);

    // Whole text / selected text with CR LF line ends.
    QString text() const;
    QString selectedText() const;
    void setText(const QString& text);

    // Puts a statement, then two CR LF, in front of the text, and selects
    // the statement.
    void putInFront(const QString& statement);

    // A drop is taken only when it is the table list's own drag.
    static bool isOwnTableDrag(const QMimeData* data, const QObject* source);

    // Whether a table dragged from the table list may be dropped here.
    void setTableDropEnabled(bool on) { m_tableDrop = on; }

signals:
    void saveRequested();   // F3
    void loadRequested();   // F4
    void tableDropped();    // a table from the table list was dropped

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool isTableDrag(const QDropEvent* event) const;
    bool m_tableDrop = false;
};

// The console's default font: "Fixedsys" 12, a fixed-pitch face where that
// font is missing.
QFont DefaultConsoleFont();
