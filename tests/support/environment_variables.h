#pragma once
// Setting and removing this process's environment variables, on every platform.

#include <string>

namespace zt::testing {

void set_environment_variable(const std::string& name, const std::string& value);
void unset_environment_variable(const std::string& name);

}  // namespace zt::testing
