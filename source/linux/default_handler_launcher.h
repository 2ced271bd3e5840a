#pragma once
// Opens pages and folders with the desktop's default handler (xdg-open): the address or path
// is its one argument, never read by a shell, and the handler is not waited for (it may wait
// for the browser).

#include <string>

namespace zt {

class default_handler_launcher {
 public:
  // `program`: the handler, a name looked up on PATH or a path.
  explicit default_handler_launcher(std::string program = "xdg-open");

  // Refused (false, nothing started): an address without one of the schemes the client opens
  // (http, https, zentlow, file, mailto), or one beginning with '-', which the handler would
  // read as an option. False also when the handler could not be started.
  bool open_url(const std::string& url) const;
  // Refused: anything but the absolute path of an existing folder.
  bool open_folder(const std::string& path) const;

 private:
  bool start(const std::string& argument) const;

  std::string program_;
};

}  // namespace zt
