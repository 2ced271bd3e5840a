#pragma once
// The fixed-size text fields of the shell's notification record, filled with texts cut to fit
// (the terminator always remains).

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace zt {

void set_tooltip_field(NOTIFYICONDATAW& record, const std::string& tooltip);
void set_balloon_fields(NOTIFYICONDATAW& record, const std::string& text, const std::string& title);

}  // namespace zt
