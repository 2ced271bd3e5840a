#include "windows/windows_paths.h"

#include <algorithm>

#include "windows/wide_text.h"

namespace zt {

std::string client_path(const std::wstring& path) {
  std::string utf8 = to_utf8(path);
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  return utf8;
}

}  // namespace zt
