#pragma once
// Paths leave Win32 with backslashes; inside the client they use forward slashes.

#include <string>

namespace zt {

// `path` in UTF-8 with every backslash turned into a forward slash.
std::string client_path(const std::wstring& path);

}  // namespace zt
