#pragma once
// User-visible status lines, menu items and alert texts, looked up by key.

#include <string>

namespace zt {

// The text for `key`, or `key` itself when the table has no such entry. Callable from any thread.
std::string status_text(const std::string& key);

// status_text(key) with its first three "%$%" placeholders replaced by the arguments, left to
// right. Inserted arguments are never searched, so a placeholder inside one stays as it is.
std::string format_status(const std::string& key, const std::string& first,
                          const std::string& second = "", const std::string& third = "");

}  // namespace zt
