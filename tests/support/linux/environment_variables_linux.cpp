/*
 * Sets and removes environment variables with POSIX setenv and unsetenv, overwriting any value;
 * return codes are ignored.
 */
#include <stdlib.h>

#include "support/environment_variables.h"

namespace zt::testing {

void set_environment_variable(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}

void unset_environment_variable(const std::string& name) { unsetenv(name.c_str()); }

}  // namespace zt::testing
