#pragma once
// The panel of the forms' status lines and window areas: a caption drawn
// in the panel, a flood gauge (0..100 percent) filling it from the left,
// its own back colour and font. Other widgets can sit in it, and it can
// keep itself the size of its parent.
#include <QColor>
#include <QFrame>
#include <QString>

class ElasticPanel : public QFrame {
    Q_OBJECT
public:
    explicit ElasticPanel(QWidget* parent = nullptr);
    ~ElasticPanel() override;

    QString caption() const { return m_caption; }
    void setCaption(const QString& text);
    Qt::Alignment captionAlignment() const { return m_align; }
    void setCaptionAlignment(Qt::Alignment a);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);

    int floodPercent() const { return m_flood; }
    void setFloodPercent(int percent);          // kept within 0..100
    QColor floodColor() const { return m_floodColor; }
    void setFloodColor(const QColor& c);

    QColor backColor() const;
    void setBackColor(const QColor& c);
    QColor foreColor() const;
    void setForeColor(const QColor& c);
    void setFontName(const QString& name);
    void setFontSize(double points);

    // Keeps the panel the size of its parent's inside.
    bool fillsParent() const { return m_fill; }
    void setFillParent(bool on);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString m_caption;
    Qt::Alignment m_align = Qt::AlignCenter;
    bool m_wordWrap = true;
    int m_flood = 0;
    QColor m_floodColor;
    bool m_fill = false;
};
