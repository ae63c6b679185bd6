// The connection to the display (the X server or the Wayland compositor) watched by the demo
// itself: once its other end has gone, the run ends with 1 and one line that says so, whatever
// a library was doing with it at the time (waiting on it without end, or crashing).
#pragma once

// Catches the crashes that a library may have on a connection gone bad; called before the
// display is first reached.
void GuardDisplayLoss();
// Watches the connection that the video driver named ("x11" or "wayland") has open, from a
// thread of its own; nothing for any other driver.
void WatchDisplay(const char* driver);
// Stops the watch (before the driver closes the connection), first ending the run as above
// if the display has already gone.
void StopWatchingDisplay();
// Ends the run as above if the watched display has gone; returns otherwise.
void CheckDisplay();
// Whether the Wayland compositor that SDL would reach offers no input seat (a headless one
// offers none, and SDL's Wayland side crashes on that); false where it cannot be asked.
bool WaylandSeatMissing();
