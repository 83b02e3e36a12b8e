// What the window says of a panel's result and of a refused shift: the headline (PASS, FAIL,
// ERROR with the part that failed, STOPPED), its colours, and the details in words, so that the
// verdict reads in text as well as in colour.
#pragma once

#include "core/panel_result.h"
#include "core/shift_check.h"

#include <QString>

struct VerdictText {
    QString headline;
    QString detail;
    QString background, foreground;  // CSS colours
};

VerdictText verdictText(const operatorstation::PanelResult &result);

// Each reason the shift cannot start, one a line, named by what failed.
QString shiftRefusalText(const operatorstation::ShiftCheck &check);
