#pragma once
// Shown in place of the Assistant page when neither the cache nor the service can provide it.

namespace zt {

inline constexpr const char* load_error_page =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
    "<meta name=\"viewport\" content=\"width=device-width\"></head>"
    "<body style=\"font-family:system-ui,sans-serif;color:#444;text-align:center;padding-top:50px\">"
    "<h2>Unable to download Assistant content</h2>"
    "<p>Please check your internet connection and try again.</p></body></html>";

}  // namespace zt
