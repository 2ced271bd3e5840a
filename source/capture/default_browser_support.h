#pragma once
// The browser support list built into the program: used until the service or a local file
// provides one, and again whenever fetching a list fails.

namespace zt {

extern const char* const default_browser_support_json;

}  // namespace zt
