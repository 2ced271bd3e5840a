#pragma once
// The session's accessibility switch and bus, reached over the session bus that
// DBUS_SESSION_BUS_ADDRESS names (never one started on the fly: without that variable there is
// no session bus to talk to).

namespace zt {

// Sets IsEnabled of org.a11y.Status, as screen readers do, so that applications expose their
// accessibility trees. Applications read it when they start: those already running keep
// theirs switched off. False, with one log line, when there is no session bus or it refuses.
bool switch_on_session_accessibility();

// Whether the session's accessibility bus answers. libatspi ends the whole process when it
// cannot reach that bus, so it is asked here first.
bool accessibility_bus_reachable();

}  // namespace zt
