#pragma once
// The failure in hand, as a number and a description. Procedures that fail
// set it (Err().raise) and their handler reports it with ErrMsg/ErrLog,
// which read it first thing.
#include <QString>

struct ErrObject {
    long number = 0;
    QString description;
    void raise(long n, const QString& d) { number = n; description = d; }
    void clear() { number = 0; description.clear(); }
};

ErrObject& Err();
