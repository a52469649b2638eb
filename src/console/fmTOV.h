#pragma once
// The main window. Created once by the start procedure after the central
// connection is open and the dialect is set, kept in gMainForm and shown
// modeless; the program ends when it closes.
#include <QMainWindow>

class QAction;

class fmTOV : public QMainWindow {
    Q_OBJECT
public:
    explicit fmTOV(QWidget* parent = nullptr);
    ~fmTOV() override;

    QAction* exitAction() const { return m_exit; }

private:
    QAction* m_exit = nullptr;
};
