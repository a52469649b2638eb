#pragma once
// The console font's dialog (request "font"): a font of the screen's and a
// size in points, picked from the list or typed, a fraction included
// ("10.5"). The size is handed back as typed. A size the main window cannot
// be worked at (FontPointsOf) is refused in the dialog: it says so and
// keeps the typed size for the clerk to mend.
#include <QDialog>
#include <QString>

class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;

class FontPicker : public QDialog {
    Q_OBJECT
public:
    explicit FontPicker(QWidget* parent = nullptr);

    // The font the dialog starts from: the stored name and size text.
    void setChoice(const QString& name, const QString& size);
    QString fontName() const;
    // The size as typed, without blanks at either end; "" for none.
    QString sizeText() const;

    QFontComboBox* cboFontName;
    QComboBox* cboFontSize;
    QLabel* lblSample;
    QLabel* lblMsg;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

public slots:
    void accept() override;

private:
    void showSample();
};

// Serves the request "font" of the real UI seam with the dialog: in and out
// "name" and "size" (the size as text).
void RegisterFontUi();
