#pragma once
// Times the work this thread does, not the wall clock: a test that bounds
// how long a window takes to lay out and draw a text must not fail because
// a loaded machine left the process waiting for a few seconds.
#include <QtGlobal>

#include <ctime>

class WorkTimer {
public:
    void start() { m_start = now(); }
    void restart() { start(); }
    qint64 elapsed() const { return now() - m_start; } // milliseconds

private:
    static qint64 now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
    qint64 m_start = now();
};
