// The settings file reader: any file is read or set aside without a crash, and the file the
// client then saves reads back into the same settings (saving them again changes nothing).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "config/config.h"
#include "fuzz/fuzz_support.h"

namespace {

// Inside the run's own data folder, which goes when the run ends.
const std::string& folder() {
  static const std::string path = zt::fuzzing::data_folder() + "/settings-files";
  return path;
}

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A configuration over `settings` alone: the base configuration never exists.
std::string saved_after_loading(const std::string& settings) {
  zt::config loaded(settings, folder() + "/no-base-configuration.json");
  loaded.load_from_disk(settings);
  loaded.save();
  return read_file(settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ignored;
  std::filesystem::remove_all(folder(), ignored);
  std::filesystem::create_directories(folder());
  const std::string first = folder() + "/zentlowd.json";
  const std::string second = folder() + "/resaved.json";
  write_file(first, data, size);
  const std::string saved = saved_after_loading(first);

  const nlohmann::json saved_json = nlohmann::json::parse(saved, nullptr, false);
  zt::fuzzing::require(saved_json.is_object(), "the saved settings file is no JSON object");
  std::filesystem::copy_file(first, second);
  const nlohmann::json resaved_json = nlohmann::json::parse(saved_after_loading(second), nullptr, false);
  zt::fuzzing::require(saved_json == resaved_json, "saved settings read back as other settings");
  return 0;
}
