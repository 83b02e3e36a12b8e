/*
 * Picks from a board's calibration records the points that belong on the plot's present curve, and
 * words a caption that says what was found or why there is nothing. A failed or missing read ends
 * early with a caption alone. Otherwise each run is sifted by mode, bit width and divider, then
 * its steps one by one, and the counts gathered on the way choose the caption.
 */
#include "window/bench/measured_points.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// The texts are marked with QT_TRANSLATE_NOOP for lupdate and translated where they are used.

QString translated(const char *text)
{
    return QCoreApplication::translate("MeasuredPoints", text);
}

// The tolerance is relative to the shown value: for 10000 ohm it is 0.01 ohm. A shown value of 0
// matches only exactly 0, and a NaN on either side matches nothing.
bool near(double recorded, double shown)
{
    return std::fabs(recorded - shown) <= 1e-6 * std::fabs(shown);
}

// Only the plural text has a placeholder for the number; the singular has its "1" written out.
QString counted(int count, const char *one, const char *many)
{
    return count == 1 ? translated(one) : translated(many).arg(count);
}

}  // namespace

bool sameDivider(const boardRecords::RecordedRun &run, const DividerValues &divider)
{
    // hasDivider comes first, so a run recorded without a divider never matches, whatever its four
    // values hold.
    return run.hasDivider && near(run.avdd, divider.avdd) && near(run.rset, divider.rset) && near(run.r1, divider.r1) &&
           near(run.r2, divider.r2);
}

MeasuredPoints measuredPoints(const boardRecords::BoardRecords &records, const DividerValues &divider,
                              vcx5120a::BitMode mode)
{
    using boardRecords::Outcome;
    MeasuredPoints measured;
    switch (records.outcome) {
    case Outcome::noBoard:
        measured.caption = translated(QT_TRANSLATE_NOOP("MeasuredPoints", "No board chosen: no measured points."));
        return measured;
    case Outcome::noFile:
        measured.caption =
            translated(QT_TRANSLATE_NOOP("MeasuredPoints", "No calibration records at %1: no measured points."))
                .arg(records.place);
        return measured;
    case Outcome::failed:
        measured.caption = translated(QT_TRANSLATE_NOOP("MeasuredPoints", "The calibration records cannot be read: %1"))
                               .arg(records.message);
        return measured;
    case Outcome::noModule: measured.caption = records.message; return measured;
    case Outcome::read: break;
    }
    const int bits = mode == vcx5120a::BitMode::sevenBit ? 7 : 8;
    const int top = vcx5120a::topCode(mode);
    for (const boardRecords::RecordedRun &run : records.runs) {
        // These runs are passed over without being counted. The test has to precede the divider's,
        // or runs of another mode or bit width would appear in the caption as records with another
        // divider.
        if (run.mode != QLatin1String("voltage") || run.bits != bits || run.steps.empty())
            continue;
        if (!sameDivider(run, divider)) {
            ++measured.otherDivider;
            continue;
        }
        ++measured.records;
        // A step outside the code range or without a finite reading is dropped, but its run stays
        // counted in records; the caption can therefore name a record that gave fewer points than
        // it has steps, or none.
        for (const boardRecords::MeasuredStep &step : run.steps)
            if (step.code >= 0 && step.code <= top && std::isfinite(step.reading))
                measured.points.emplace_back(step.code, step.reading);
    }
    // An empty list of runs is told apart from runs of which none fitted; both leave records at 0,
    // so the empty list is tested first.
    if (records.runs.empty()) {
        measured.caption = translated(QT_TRANSLATE_NOOP("MeasuredPoints", "No calibration records of %1 at %2."))
                               .arg(records.serial, records.place);
    } else if (measured.records == 0) {
        measured.caption =
            translated(
                QT_TRANSLATE_NOOP(
                    "MeasuredPoints",
                    "No measured points: none of %1's records at %2 measured VCOM with this divider in %3-bit mode"))
                .arg(records.serial, records.place)
                .arg(bits);
    } else {
        // With 12 points from 2 runs this reads "Measured: 12 points from 2 records of" and the
        // serial number.
        measured.caption =
            translated(QT_TRANSLATE_NOOP("MeasuredPoints", "Measured: %1 from %2 of %3"))
                .arg(counted(static_cast<int>(measured.points.size()), QT_TRANSLATE_NOOP("MeasuredPoints", "1 point"),
                             QT_TRANSLATE_NOOP("MeasuredPoints", "%1 points")),
                     counted(measured.records, QT_TRANSLATE_NOOP("MeasuredPoints", "1 record"),
                             QT_TRANSLATE_NOOP("MeasuredPoints", "%1 records")),
                     records.serial);
    }
    // Added to either of the last two captions, so a plot without points still tells that records
    // with another divider exist.
    if (measured.otherDivider > 0)
        measured.caption += translated(QT_TRANSLATE_NOOP("MeasuredPoints", "; %1 with another divider not drawn"))
                                .arg(counted(measured.otherDivider, QT_TRANSLATE_NOOP("MeasuredPoints", "1 record"),
                                             QT_TRANSLATE_NOOP("MeasuredPoints", "%1 records")));
    return measured;
}
