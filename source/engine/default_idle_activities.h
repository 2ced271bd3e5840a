#pragma once
// What counts as an idle activity (watching, calling) until the service's settings say
// otherwise: the scanner matches each entry inside names, addresses and titles.

#include <string>
#include <vector>

namespace zt {

std::vector<std::string> default_idle_activities();

}  // namespace zt
