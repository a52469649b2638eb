#pragma once
// The confirmation box: one message with OK alone or OK and Cancel, and
// under it an optional small list. One shared instance serves the whole
// program; it hides after each answer and keeps its state between uses.
//
// Program code asks for it through the UI seam (SureMsg in core/Ui.h);
// the real seam's "frmSure" handler calls SHOWMSG here.
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class RecordSet;

class frmSure : public QDialog {
    Q_OBJECT
public:
    // Designed sizes, in twips.
    static constexpr int kWidth = 6195;
    static constexpr int kTallHeight = 5910;
    static constexpr int kShortHeight = 4200;
    static constexpr int kButtonWidth = 1875;
    static constexpr int kButtonHeight = 615;
    // Title bar and borders, part of the designed outer height.
    static constexpr int kFrameHeight = 510;

    struct ButtonLayout {
        bool cancelShown = false;
        double okLeft = 0;      // twips inside the button panel
        double cancelLeft = 0;
    };
    // "N" (any case): OK alone, centred; otherwise three equal gaps.
    static ButtonLayout layoutButtons(int panelWidth, int okWidth, int cancelWidth, const QString& pvReturn);

    // The shared box, created (and loaded) on first use.
    static frmSure* instance();

    explicit frmSure(QWidget* parent = nullptr);
    ~frmSure() override;

    QString fvFormSize;

    void AddLine(const QString& pvLine);
    void ClearMsgFrom();
    void SetList(int pvFixedCols, int pvFixedRows, double pvFontSize);
    // Shows the box modally; true only when the operator pressed OK.
    bool SHOWMSG(const QString& pvMsg, const QString& pvTitle = QStringLiteral("訊息視窗"),
                 const QString& pvReturn = QStringLiteral("Y"), RecordSet* pRST = nullptr,
                 const QString& pvButtonOKTitle = QStringLiteral("確定"),
                 const QString& pvButtonCancelTitle = QStringLiteral("取消"), bool pbShortSize = false);
    // Fills the list from an open record set, one record per column. Always false.
    bool PickRST(RecordSet& pRST);

    // Everything SHOWMSG does before the modal show (tests look at the result).
    void prepare(const QString& pvMsg, const QString& pvTitle = QStringLiteral("訊息視窗"),
                 const QString& pvReturn = QStringLiteral("Y"), RecordSet* pRST = nullptr,
                 const QString& pvButtonOKTitle = QStringLiteral("確定"),
                 const QString& pvButtonCancelTitle = QStringLiteral("取消"), bool pbShortSize = false);

    bool answer() const { return m_answer; }
    int heightTwips() const { return m_heightTwips; }
    ButtonLayout buttonLayout() const { return m_layout; }
    QString message() const;
    int gridRows() const;
    int gridCols() const;
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    QString cell(int row, int col) const;

    QPushButton* cmdOK() const { return m_ok; }
    QPushButton* cmdCancel() const { return m_cancel; }
    QFrame* ela1() const { return m_ela1; }
    QFrame* elaList() const { return m_elaList; }
    QFrame* elaSure() const { return m_elaSure; }
    QTableWidget* fgList() const { return m_grid; }

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void load();
    void fitMessage();
    void restyleGrid();
    void fitColumns();
    void applyHeight(int twips);

    QFrame* m_elaSure = nullptr;
    QFrame* m_upper = nullptr;
    QFrame* m_ela1 = nullptr;
    QScrollArea* m_msgArea = nullptr;
    QLabel* m_elaMsg = nullptr;
    QString m_message; // as given; the label holds it with breaks allowed
    QFrame* m_elaList = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_heightTwips = kTallHeight;
    ButtonLayout m_layout;
    bool m_answer = false;
    bool m_loaded = false;
};
