#pragma once
// Program versions on Debian: the version of the package that owns the executable, in the
// four-number form the records use.

#include <map>
#include <mutex>
#include <string>

namespace zt {

// A Debian package version as four numbers: the epoch ("1:") and the Debian revision (from
// the last '-') are dropped, and the upstream version's leading numeric components (at most
// four, each of at most nine digits, up to the first character that is neither a digit nor a
// dot) are kept and padded with ".0". "1:121.0.1-1~deb12u1" is "121.0.1.0"; a version that
// does not begin with a number is unknown_version.
std::string four_number_version(const std::string& package_version);

// Asks dpkg, once per executable path for as long as it lives: answers, failures included,
// are kept, so a program that no package owns costs one query.
class package_version_lookup {
 public:
  // unknown_version when no package owns `executable` or dpkg cannot say.
  std::string version_of(const std::string& executable);

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> known_;
};

}  // namespace zt
