#pragma once
// Opening a web page in the user's browser, or a folder in the file manager, through the
// current desktop. Callable from any thread; failures are only logged.

#include <string>

namespace zt {

void ux_open_url(const std::string& url);
void open_folder(const std::string& path);

}  // namespace zt
