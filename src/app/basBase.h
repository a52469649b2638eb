#pragma once
// Program-wide helpers of the start-up: who and where we run, and the guard
// that keeps one copy of the program per computer.
#include <QString>

// The login name of the user running the program ("" when unknown).
QString GetWinUser();
// This computer's name.
QString GetPCName();

// Held for the whole run by the first copy of the program. A second guard
// with the same name, in this process or any other on the computer, does not
// get it. A lock left by a copy that died is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    bool isFirst() const { return m_fd >= 0; }
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1; // the locked file while this guard holds it
};
