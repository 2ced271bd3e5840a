#pragma once
// Opening a web page in the user's browser. Broken browser associations are common enough that
// one way of asking the shell is not enough: the page is asked for in several ways in turn,
// each refusal logged, until the shell accepts one.

#include <functional>
#include <string>

#include "windows/windows_shell_open.h"

namespace zt {

using shell_executor = std::function<shell_result(const shell_request&)>;

// True when one of the ways was accepted. Any thread: it joins COM on the calling thread for
// the call and touches nothing shared but the log.
bool open_page(const std::string& url, const shell_executor& execute = shell_execute);

// Explorer showing `path` (forward slashes are turned into backslashes); true when it started.
bool open_folder_in_explorer(const std::string& path, const shell_executor& execute = shell_execute);

}  // namespace zt
