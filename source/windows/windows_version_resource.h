#pragma once
// The product version in a program file's version resource.

#include <string>

namespace zt {

// "%d.%d.%d.%d" of the product version (not the file version) of the program file `path`;
// unknown_version when the file has no readable version resource. A bare file name is found
// through the system's search, which starts in this program's own folder.
std::string product_version(const std::wstring& path);

// This program's file name, without its folder.
std::wstring own_program_file_name();

}  // namespace zt
