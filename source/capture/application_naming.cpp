#include "capture/application_naming.h"

namespace zt {

std::string application_name_of(const std::string& process_name) {
  const auto dot = process_name.rfind('.');
  if (dot == std::string::npos) return process_name;
  const std::string extension = process_name.substr(dot + 1);
  const bool is_program_extension =
      extension == "exe" || extension == "Exe" || extension == "EXE" || extension == "app";
  return is_program_extension ? process_name.substr(0, dot) : process_name;
}

const char* fixed_window_title(const std::string& application_name) {
  if (application_name == "zentlow" || application_name == "Zentlow") return "Zentlow";
  if (application_name == "baretail") return "BareTail";
  return nullptr;
}

std::string unknown_process_name(const std::string& process_id) { return "Unknown process - " + process_id; }

}  // namespace zt
