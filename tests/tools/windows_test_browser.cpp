// zentlow-test-browser: stands in for the user's web browser in the tests that open pages.
//
//   zentlow-test-browser RECORD ADDRESS
//
// Appends ADDRESS and a line break to the file RECORD (UTF-8), so that a test registered as the
// handler of an address scheme sees what the shell handed over.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "windows/wide_text.h"

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments || count != 3) return 2;
  std::FILE* record = _wfopen(arguments[1], L"ab");
  if (!record) return 1;
  const std::string line = zt::to_utf8(arguments[2]) + "\n";
  std::fwrite(line.data(), 1, line.size(), record);
  std::fclose(record);
  return 0;
}
