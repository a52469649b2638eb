#pragma once
// The daily command file: <SQL folder>/YYYYMMDD.txt, one entry appended
// for each statement the store accepted while auto-save is on.
#include <QByteArray>
#include <QDate>
#include <QString>

// The file of that day in the SQL folder. An empty folder gives a bare file
// name, which is opened in the working folder (the program's folder).
QString CommandFilePath(const QString& sqlFolder, const QDate& day);

// One entry in code page 950: CR LF, then CR LF or "--" + company + store +
// CR LF when the names are wanted, then the statement and CR LF.
QByteArray CommandFileEntry(const QString& statement, bool withCustName,
                            const QString& corpName, const QString& custName);

struct CommandFileOptions {
    QString sqlFolder;          // txtSQLPath
    bool saveCustName = false;  // chkSaveCustName
    QString corpName;           // mvCorpName
    QString custName;           // mvCustName
};

// Appends one entry to the file of that day. False for an empty statement
// (nothing written, *failure empty) or when the file cannot be opened or
// written (*failure and Err() set; the caller reports "fmTOV_SaveSQLFile").
bool SaveSQLFile(const QString& statement, const CommandFileOptions& options,
                 const QDate& day = QDate::currentDate(), QString* failure = nullptr);
