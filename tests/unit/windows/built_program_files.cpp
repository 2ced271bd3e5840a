#include "built_program_files.h"

#include <algorithm>

#include "windows/wide_text.h"

namespace zt::testing {

// ZENTLOW_PROGRAM_FILE is the build's own path of zentlow.exe: a Linux path, which Wine shows
// on drive Z:, the Linux file system's root.
std::wstring built_program_file() {
  std::wstring path = L"Z:" + to_wide(ZENTLOW_PROGRAM_FILE);
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

std::wstring file_beside_built_program(const std::wstring& relative) {
  const std::wstring program = built_program_file();
  return program.substr(0, program.find_last_of(L'\\') + 1) + relative;
}

}  // namespace zt::testing
