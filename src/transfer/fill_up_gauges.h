#pragma once
// Gauge readings for fill-ups brought in from trackers that record litres
// instead of gauge readings, chosen so the refuel page's fuel-use estimate
// (gauge units burnt between two fill-ups, times tank volume over gauge
// scale, per distance) equals the full-to-full consumption:
// - a full fill-up reads the gauge scale after, and scale - litres x scale
//   / tank volume before;
// - partial fill-ups carry over to the next full one: the consumption from
//   the last full fill-up to that one, (litres of the partials and the full)
//   over the distance, is spread over the stretches between them, so every
//   row on the way shows it;
// - a partial fill-up no full one follows reads as a full one;
// - a missed fill-up breaks the chain: the consumption up to it is unknown.

#include <QString>
#include <vector>

enum class FillKind { Full, Partial, Missed };

// The marker a fill-up's kind is kept under in the record's first reserved
// text; a full fill-up keeps it empty.
QString FillKindMarker(FillKind kind);
FillKind FillKindFromMarker(const QString& marker);

struct FillUp {
    double odometer = 0; // km
    double litres = 0;
    FillKind kind = FillKind::Full;
    double before = 0; // out: FuelMeter1
    double after = 0;  // out: FuelMeter2
};

// Fills before and after of fill-ups given in odometer order, for a tank of
// tankVolume litres whose full gauge reads scale units. Nothing is set when
// the tank volume is not above 0.
void AssignFillUpGauges(std::vector<FillUp>& fillUps, double tankVolume, double scale);
