#pragma once
// File streams opened by UTF-8 path. Windows needs the wide form of the path to reach files
// outside the active code page; elsewhere the bytes pass through unchanged.

#include <filesystem>
#include <fstream>
#include <string>

namespace zt::filesystem {

inline std::filesystem::path native_path(const std::string& utf8_path) {
  return std::filesystem::u8path(utf8_path);
}

class ofstream : public std::ofstream {
 public:
  ofstream(const std::string& utf8_path, std::ios::openmode mode)
      : std::ofstream(native_path(utf8_path), mode | std::ios::out) {}
};

class ifstream : public std::ifstream {
 public:
  ifstream(const std::string& utf8_path, std::ios::openmode mode)
      : std::ifstream(native_path(utf8_path), mode | std::ios::in) {}
};
}  // namespace zt::filesystem
