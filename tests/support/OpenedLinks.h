#pragma once
// Records the pages the program opens, in place of the desktop's browser:
// QDesktopServices::setUrlHandler(scheme, &links, "open").
#include <QList>
#include <QObject>
#include <QUrl>

class OpenedLinks : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};
