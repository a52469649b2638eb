#include "console/fmTOV.h"

#include "app/Globals.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

fmTOV::fmTOV(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fmTOV"));
    setWindowTitle(gCustName.isEmpty() ? gAppTitle : gAppTitle + QStringLiteral(" - ") + gCustName);
    // The last window closing ends the event loop, and with it the program.
    setAttribute(Qt::WA_QuitOnClose, true);

    QMenu* file = menuBar()->addMenu(QStringLiteral("檔案(&F)"));
    m_exit = file->addAction(QStringLiteral("結束(&X)"));
    m_exit->setObjectName(QStringLiteral("mnuExit"));
    connect(m_exit, &QAction::triggered, this, &QWidget::close);

    auto* center = new QLabel(this);
    center->setAlignment(Qt::AlignCenter);
    center->setText(gAppTitle);
    setCentralWidget(center);
    statusBar()->showMessage(QStringLiteral("%1 @ %2  [%3]").arg(gUserID, gWSName, gDBType));
    resize(1024, 700);
}

fmTOV::~fmTOV() = default;
