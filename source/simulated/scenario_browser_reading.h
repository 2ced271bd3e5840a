#pragma once
// Reading the members of a scenario window that browsers use (README.md beside this file).

#include <memory>
#include <string>
#include <vector>

#include "simulated/scenario_reading.h"
#include "simulated/simulated_browser.h"

namespace zt::scenario_reading {

// All throw scenario_error; `where` is the path of `value`.
std::shared_ptr<simulated_element> read_element(const json& value, const std::string& where);
std::vector<simulated_child_window> read_child_windows(const json& value, const std::string& where);
simulated_dde_server read_dde_server(const json& value, const std::string& where);

}  // namespace zt::scenario_reading
