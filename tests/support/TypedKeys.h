#pragma once
// Keys a clerk uses on a text box and on a grid's cell editor.
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

// Types text over what the box holds (Ctrl+A first) and leaves it with
// Tab; true when the box let the focus go.
inline bool TypeOverAndLeave(QLineEdit* box, const QString& text)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    return QApplication::focusWidget() != box;
}

// Answers an open cell editor: text typed over its own and Enter, or Esc
// when text is empty.
inline void TypeOverOrGiveUp(QWidget* editor, const QString& text)
{
    if (text.isEmpty()) {
        QTest::keyClick(editor, Qt::Key_Escape);
        return;
    }
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}
