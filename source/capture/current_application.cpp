#include "capture/current_application.h"

#include "config/guarded.h"

namespace zt {
namespace {

guarded<std::string>& published_name() {
  static guarded<std::string> name;
  return name;
}

}  // namespace

void publish_current_application_name(const std::string& name) { published_name() = name; }

std::string current_application_name() { return published_name().get(); }

}  // namespace zt
