#pragma once
// The Assistant page and its icon font as built into the program, so that the Assistant window
// works on first start, offline and after sign-out. Compiled in from their files at build time.

#include <string_view>

namespace zt {

// One self-contained HTML document with its style and script.
std::string_view builtin_assistant_page();
// A WOFF2 font file (it begins with "wOF2").
std::string_view builtin_icon_font();

}  // namespace zt
