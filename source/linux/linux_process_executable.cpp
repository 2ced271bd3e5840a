#include "linux/linux_process_executable.h"

#include <unistd.h>

#include <array>
#include <fstream>

namespace zt {
namespace {

constexpr const char* deleted_marker = " (deleted)";

std::string link_target(const std::string& link) {
  std::array<char, 4096> buffer{};
  const ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) == buffer.size()) return std::string();
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

process_executable executable_of_process(long pid) {
  const std::string folder = "/proc/" + std::to_string(pid);
  process_executable executable;
  executable.path = link_target(folder + "/exe");
  if (ends_with(executable.path, deleted_marker)) executable.path.clear();
  if (!executable.path.empty()) {
    executable.name = executable.path.substr(executable.path.rfind('/') + 1);
    return executable;
  }
  std::ifstream command_name(folder + "/comm");
  std::getline(command_name, executable.name);
  return executable;
}

}  // namespace zt
