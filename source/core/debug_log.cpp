#include "core/debug_log.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include "config/config.h"
#include "core/clock.h"
#include "core/file_streams.h"
#include "core/paths.h"
#include "core/private_files.h"

namespace zt {
namespace {

// One logger for the process. The mutex is recursive because writing a line may log again on
// the same thread (a failed local-time conversion).
class debug_logger {
 public:
  static debug_logger& instance() {
    static debug_logger logger;
    return logger;
  }

  std::recursive_mutex mutex;

  void open_for_append() {
    std::error_code ignored;
    platform::create_private_directories(log_directory(), ignored);
    platform::prepare_private_file(debug_log_path());
    stream_ = std::make_unique<filesystem::ofstream>(debug_log_path(), std::ios::app | std::ios::binary);
    // Append mode alone reports position 0; seek so the size check sees the real length.
    stream_->seekp(0, std::ios::end);
  }

  void truncate() {
    stream_.reset();
    platform::prepare_private_file(debug_log_path());
    stream_ = std::make_unique<filesystem::ofstream>(debug_log_path(), std::ios::trunc | std::ios::binary);
  }

  // Reopens a stream that could not be opened (or broke), and starts the file afresh when
  // it has grown past the limit.
  void prepare_for_write() {
    if (!stream_ || !stream_->is_open() || !stream_->good()) {
      open_for_append();
      if (!stream_->good()) return;
    }
    const auto position = static_cast<std::uint64_t>(static_cast<std::streamoff>(stream_->tellp()));
    if (position > debug_log_size_limit) truncate();
  }

  void write_line(const std::string& line) {
    if (!stream_ || !stream_->good()) return;
    stream_->write(line.data(), static_cast<std::streamsize>(line.size()));
    stream_->flush();
  }

 private:
  std::unique_ptr<filesystem::ofstream> stream_;
};

bool is_c1_control(unsigned char lead, unsigned char next) { return lead == 0xC2 && next >= 0x80 && next <= 0x9F; }

void append_hex_escape(std::string& out, unsigned char byte) {
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02X", byte);
  out += escape;
}

// Messages carry outside texts (URIs, window titles, server answers). Their line breaks and
// control characters are written as escapes, so that no text can start a log line of its own
// or steer a terminal showing the log. What stays: tabs, which some lines are indented with,
// and the line feeds a message ends with, the blank lines the banners leave on purpose.
std::string printable_message(const std::string& message) {
  const std::size_t body_end = message.find_last_not_of('\n') + 1;  // 0 when only line feeds
  std::string out;
  out.reserve(message.size());
  for (std::size_t i = 0; i < body_end; ++i) {
    const auto byte = static_cast<unsigned char>(message[i]);
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      append_hex_escape(out, byte);
    } else if (i + 1 < body_end && is_c1_control(byte, static_cast<unsigned char>(message[i + 1]))) {
      // U+0080 to U+009F in UTF-8: controls as well.
      append_hex_escape(out, byte);
      append_hex_escape(out, static_cast<unsigned char>(message[++i]));
    } else {
      out += static_cast<char>(byte);
    }
  }
  out.append(message, body_end, std::string::npos);
  return out;
}

}  // namespace

void init_debug_log() {
  debug_logger& logger = debug_logger::instance();
  std::lock_guard<std::recursive_mutex> lock(logger.mutex);
  logger.open_for_append();
}

void write_debug_log(const std::string& message, std::uint32_t level) {
  // The level test comes before any formatting or locking: filtered lines cost next to nothing.
  const std::uint32_t mask = config::instance().debug_log_level.load(std::memory_order_relaxed);
  if ((level & log_level::always) == 0 && (level & mask) == 0) return;

  debug_logger& logger = debug_logger::instance();
  std::lock_guard<std::recursive_mutex> lock(logger.mutex);
  logger.prepare_for_write();
  const time_point stamp = whole_seconds(now()) * ticks_per_second;
  logger.write_line(time_to_iso_string(stamp) + ":" + std::to_string(level) + ":" + printable_message(message) + "\n");
}

void reset_debug_log() {
  debug_logger& logger = debug_logger::instance();
  std::lock_guard<std::recursive_mutex> lock(logger.mutex);
  logger.truncate();
}

std::string read_debug_log() {
  debug_logger& logger = debug_logger::instance();
  std::lock_guard<std::recursive_mutex> lock(logger.mutex);
  filesystem::ifstream in(debug_log_path(), std::ios::in | std::ios::binary);
  if (!in.is_open()) return {};
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  if (length <= 0) return {};
  std::string contents(static_cast<std::size_t>(length), '\0');
  in.seekg(0, std::ios::beg);
  in.read(contents.data(), length);
  contents.resize(static_cast<std::size_t>(in.gcount()));
  return contents;
}

namespace impl {

ztlog_stream::int_type ztlog_stream::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  // A line that never ends is written in pieces instead of silencing everything after it.
  if (line_.size() >= line_limit) emit_line();
  line_.push_back(traits_type::to_char_type(ch));
  if (traits_type::to_char_type(ch) == '\n') emit_line();
  return ch;
}

void ztlog_stream::emit_line() {
  write_debug_log("[websocketpp log]: " + line_, log_level::url_capturing);
  line_.clear();
}

}  // namespace impl

std::ostream& websocketpp_log_stream() {
  static impl::ztlog_stream buffer;
  static std::ostream stream(&buffer);
  return stream;
}

}  // namespace zt
