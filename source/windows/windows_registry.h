#pragma once
// Reading text values from the Windows registry.

#include <windows.h>

#include <string>

namespace zt {

struct registry_text {
  enum class state { no_key, unreadable, present };
  state found = state::no_key;
  std::string text;  // UTF-8, when present
};

// The plain text (REG_SZ) value `value_name` of `key_path` under `root`, seen through `view`
// (KEY_WOW64_32KEY, KEY_WOW64_64KEY or 0 for the caller's own). A key that cannot be opened is
// no_key; a value that is missing, of another type or longer than `longest` characters is
// unreadable. A value of another type is logged.
registry_text read_registry_text(HKEY root, const std::wstring& key_path, const std::wstring& value_name,
                                 std::size_t longest, REGSAM view = 0);

}  // namespace zt
