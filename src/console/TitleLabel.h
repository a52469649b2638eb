#pragma once
// The main window's title label: it shows a text of any length (the day's
// bulletin note) without widening the window. The text is broken into lines
// at the label's width, up to a few lines; what does not fit ends in "…", and
// the tool tip then gives the text above the label's own tip, as much of it
// as the screen holds, cut with "…" in the same way. The label takes the
// room its row leaves it and asks for none.
#include <QLabel>
#include <QStringList>

class TitleLabel : public QLabel {
    Q_OBJECT
public:
    explicit TitleLabel(const QString& text, QWidget* parent = nullptr);

    static constexpr int kMaxLines = 3;

    // The lines drawn at the label's present width, and whether they hold
    // the whole text.
    QStringList shownLines() const;
    bool showsWhole() const;
    // The tool tip as shown: when the lines cut the text, the text in lines
    // of the tip's font within the label's screen, as many as the screen
    // holds beside the label's own tip, the last ending in "…" when there is
    // more; then the label's own tip.
    QString shownToolTip() const;
    QStringList toolTipLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    struct Lines {
        QStringList lines;
        bool whole = true;
    };
    Lines linesFor(int textWidth) const;
    // The text laid out in lines of width in font, up to maxLines, and at
    // most laidOut characters of it.
    Lines layOut(const QFont& font, int width, int maxLines, qsizetype laidOut) const;
    int textWidthFor(int labelWidth) const;
};
