#pragma once
// The name of the application whose record the scanner holds open, published for the
// web-address capture that runs on its behalf.

#include <string>

namespace zt {

void publish_current_application_name(const std::string& name);
std::string current_application_name();

}  // namespace zt
