#pragma once

class QWindow;

namespace tamblor::sheets::window {

// Asks the X display to give the shown window the keyboard focus now. Qt's own request carries
// the time of the last X event this process saw; the X server and window managers refuse a
// request older than the user's last input, which is in another program when automation asks.
// Through the window manager's activation message (as a task bar sends it) when it has one,
// otherwise by setting the focus at the server's current time. Nothing on other platforms.
void giveDisplayFocus(QWindow& window);

} // namespace tamblor::sheets::window
