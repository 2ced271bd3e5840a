#pragma once
// The files of the built zentlow.exe (the program and what the build puts beside it), as the
// Windows paths by which the tests open them.

#include <string>

namespace zt::testing {

// The path of zentlow.exe as the build made it.
std::wstring built_program_file();

// The path of `relative` (with backslashes) in zentlow.exe's folder.
std::wstring file_beside_built_program(const std::wstring& relative);

}  // namespace zt::testing
