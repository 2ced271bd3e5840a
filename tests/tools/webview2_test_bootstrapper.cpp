// A stand-in for the WebView2 bootstrapper, which the Assistant window's tests put beside the
// client as MicrosoftEdgeWebview2Setup.exe: it writes the arguments it was started with to
// bootstrapper.log beside itself and exits with 0, as a finished install does.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  char path[MAX_PATH] = {};
  const std::string program(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
  const std::string record = program.substr(0, program.find_last_of("\\/") + 1) + "bootstrapper.log";
  if (std::FILE* file = std::fopen(record.c_str(), "w")) {
    for (int index = 1; index < argc; ++index) std::fprintf(file, "%s%s", index > 1 ? " " : "", argv[index]);
    std::fclose(file);
  }
  return 0;
}
