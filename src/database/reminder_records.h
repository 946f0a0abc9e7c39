#pragma once
// One service reminder of a car, as table Reminder holds it: what is due,
// by which date and/or odometer reading, how it repeats, and when it was
// last done.

#include <QString>

struct REMINDERREC {
    QString CarID;
    QString RecID;
    QString Content;     // what is due ("更换机油")
    QString DueDate;     // "YYYY/MM/DD"; empty when due by the odometer only
    double DueMiles = 0; // odometer reading it is due at; 0 when due by date only
    double RepeatMonths = 0;
    double RepeatMiles = 0;
    // The warning window of this reminder; 0 takes the program's setting.
    double WarnDays = 0;
    double WarnMiles = 0;
    QString DoneDate; // "YYYY/MM/DD" of the last completion; empty before
    QString Mark;
};
