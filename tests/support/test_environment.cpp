/*
 * Keeps the process's data folder in a function-local static that isolate_data_folder() fills and
 * the other helpers build on. make_scratch_folder() places its folders under that folder, in
 * "scratch".
 */
#include "support/test_environment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/own_data_folder.h"

namespace zt::testing {
namespace {
std::string& folder() {
  static std::string path;
  return path;
}
}  // namespace

std::string isolate_data_folder() {
  folder() = own_data_folder();
  // Registered before any singleton exists, so it runs after their destructors.
  std::atexit([] { give_back_data_folder(folder()); });
  return folder();
}

const std::string& data_folder() { return folder(); }

std::string make_scratch_folder(const std::string& name) {
  std::filesystem::path path = std::filesystem::path(folder()) / "scratch" / name;
  // Removing first means a name used twice starts empty again.
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path.generic_u8string();
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // When the file cannot be opened, nothing is inserted, so the result is an empty string.
  out << in.rdbuf();
  return out.str();
}

void write_file(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

}  // namespace zt::testing
