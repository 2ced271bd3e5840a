#pragma once
// The idle time of a desktop that nobody can be using: no display, or one whose X server has
// gone. It makes the user away from the start, so that no record is started for "nothing in
// front".

namespace zt {

// A year: far beyond any idle setting, and still a number of seconds the UI can show.
constexpr double nobody_at_the_screen_idle_seconds = 365.0 * 24 * 60 * 60;

}  // namespace zt
