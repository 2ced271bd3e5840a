#pragma once
#include <string>

namespace zt::testing {

// Makes the folder that the client's data folder hangs below empty and this process's own, and
// returns it. Each platform has its way.
std::string own_data_folder();

// Removes what the process left in that folder.
void give_back_data_folder(const std::string& folder);

}  // namespace zt::testing
