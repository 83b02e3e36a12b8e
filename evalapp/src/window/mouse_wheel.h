// MouseWheel: every wheel notification that reaches the main window steps the DCP code.
//
// While installed, one application-wide event filter sees each wheel event addressed to any
// widget of the hooked window (whichever control has the focus or lies under the pointer, the
// calculator's boxes included), hands its signed vertical distance to frmMain::MouseWheelRolled
// once, and consumes it: no widget scrolls by itself and no parent sees it again. Wheel events of
// other windows (message boxes) pass untouched.
#pragma once

class frmMain;

namespace MouseWheel {

// Starts the forwarding to `window`. Installing again moves it to the new window.
void installWheelHook(frmMain *window);

// Ends the forwarding. A second call, or one without installation, does nothing.
void removeWheelHook();

// The distance that a wheel event hands on: the vertical angle delta in eighths of a degree
// (+120 for one notch away from the user on an ordinary wheel, -120 toward the user). A system
// set to "natural" scrolling reports the deltas inverted; they are turned back so that the sign
// always follows the physical wheel.
int wheelRotation(int angleDeltaY, bool inverted);

}  // namespace MouseWheel
