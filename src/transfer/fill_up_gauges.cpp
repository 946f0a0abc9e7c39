#include "fill_up_gauges.h"

#include "journals/refuel_estimates.h"

#include <algorithm>

QString FillKindMarker(FillKind kind) {
    switch (kind) {
    case FillKind::Partial:
        return QStringLiteral("未加满");
    case FillKind::Missed:
        return kMissedFillUpMarker;
    case FillKind::Full:
        break;
    }
    return QString();
}

FillKind FillKindFromMarker(const QString& marker) {
    if (marker == FillKindMarker(FillKind::Partial))
        return FillKind::Partial;
    if (marker == FillKindMarker(FillKind::Missed))
        return FillKind::Missed;
    return FillKind::Full;
}

void AssignFillUpGauges(std::vector<FillUp>& fillUps, double tankVolume, double scale) {
    if (tankVolume <= 0)
        return;
    scale = std::max(scale, 1.0);
    const double unitsPerLitre = scale / tankVolume;
    const auto readAsFull = [&](FillUp& fill) {
        fill.after = scale;
        fill.before = scale - fill.litres * unitsPerLitre;
    };
    // The last full fill-up whose chain is unbroken; partials after it wait
    // for the next full one.
    int lastFull = -1;
    std::vector<int> pending;
    for (int i = 0; i < static_cast<int>(fillUps.size()); ++i) {
        FillUp& fill = fillUps[i];
        if (fill.kind == FillKind::Partial) {
            pending.push_back(i);
            continue;
        }
        readAsFull(fill);
        if (fill.kind == FillKind::Full && lastFull >= 0 && !pending.empty()) {
            const FillUp& start = fillUps[lastFull];
            double litres = fill.litres;
            for (const int p : pending)
                litres += fillUps[p].litres;
            const double distance = fill.odometer - start.odometer;
            if (distance > 0) {
                // Units burnt per km at the full-to-full rate.
                const double burn = litres / distance * unitsPerLitre;
                double level = start.after;
                double odometer = start.odometer;
                for (const int p : pending) {
                    FillUp& partial = fillUps[p];
                    partial.before = level - burn * (partial.odometer - odometer);
                    partial.after = partial.before + partial.litres * unitsPerLitre;
                    level = partial.after;
                    odometer = partial.odometer;
                }
                pending.clear();
            }
        }
        for (const int p : pending)
            readAsFull(fillUps[p]);
        pending.clear();
        lastFull = i;
    }
    for (const int p : pending)
        readAsFull(fillUps[p]);
    // A gauge shows nothing below empty or above full: a fill-up larger than
    // the tank, or partials whose rate the full-to-full one misjudges, stay
    // on the scale.
    for (FillUp& fill : fillUps) {
        fill.before = std::clamp(fill.before, 0.0, scale);
        fill.after = std::clamp(fill.after, fill.before, scale);
    }
}
