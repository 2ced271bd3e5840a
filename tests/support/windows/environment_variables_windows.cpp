#include <stdlib.h>

#include "support/environment_variables.h"

namespace zt::testing {

void set_environment_variable(const std::string& name, const std::string& value) {
  _putenv_s(name.c_str(), value.c_str());
}

// An empty value removes the variable.
void unset_environment_variable(const std::string& name) { _putenv_s(name.c_str(), ""); }

}  // namespace zt::testing
