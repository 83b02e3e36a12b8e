// SIGTERM and SIGINT end the program as closing its window does: a tune that runs is stopped
// safely (the DAC put back, nothing stored, its record kept) and --demo's meter is stopped, rather
// than the process dying in the middle of a tune.
#pragma once

class QWidget;

// Closes `window` (then the application quits) when either signal comes.
void closeOnTermination(QWidget &window);
