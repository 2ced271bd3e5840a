#pragma once
// The debug log: one plain-text file, one line per message, filtered by a level mask.

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

namespace zt {

// Level bits. Bit 1 is always written; the others pass the "debug_log_level" mask.
namespace log_level {
constexpr std::uint32_t always = 1;
constexpr std::uint32_t errors = 2;
constexpr std::uint32_t warnings = 4;
constexpr std::uint32_t scan = 8;
constexpr std::uint32_t debug = 16;
constexpr std::uint32_t lifetime = 32;
constexpr std::uint32_t user_interface = 64;
constexpr std::uint32_t network = 128;
constexpr std::uint32_t service = 256;
constexpr std::uint32_t url_capturing = 512;
constexpr std::uint32_t user3 = 16384;
constexpr std::uint32_t user4 = 32768;
}  // namespace log_level

constexpr std::uint64_t debug_log_size_limit = 10485760;

void init_debug_log();
void write_debug_log(const std::string& message, std::uint32_t level);
std::string read_debug_log();
void reset_debug_log();

namespace impl {

// Turns a character stream (websocketpp's log output) into debug-log lines at level 512.
class ztlog_stream : public std::streambuf {
 public:
  static constexpr std::size_t line_limit = 4096;

 protected:
  int_type overflow(int_type ch) override;

 private:
  void emit_line();
  std::string line_;
};

}  // namespace impl

// The process-wide stream over an impl::ztlog_stream.
std::ostream& websocketpp_log_stream();

}  // namespace zt
