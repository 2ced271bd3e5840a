/*
 * Loads a whole file into a byte vector and gzip-compresses a zero-terminated string into a buffer
 * the caller supplies, both through the debug log at the errors level. Compression uses zlib in a
 * single pass, so the caller's buffer must be large enough for the whole result.
 */
#include "core/file_contents.h"

#include <zlib.h>

#include <cstring>

#include "core/debug_log.h"
#include "core/file_streams.h"

namespace zt {

void load_raw_contents(const std::string& path, std::vector<std::uint8_t>& bytes) {
  write_debug_log("[zt::load_raw_contents]", log_level::errors);
  write_debug_log("[zt::load_raw_contents] path " + path, log_level::errors);
  bytes.clear();
  filesystem::ifstream in(path, std::ios::binary);
  if (in.is_open()) {
    // Exceptions are switched on only after a successful open, so a missing file gives an empty
    // vector, while a failed seek or read throws std::ios_base::failure.
    in.exceptions(std::ios::badbit | std::ios::failbit);
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    bytes.resize(static_cast<std::size_t>(length));
    in.seekg(0, std::ios::beg);
    in.read(reinterpret_cast<char*>(bytes.data()), length);
  }
  write_debug_log("[zt::load_raw_contents] contents.size " + std::to_string(bytes.size()), log_level::errors);
}

bool compress_string_gzip(const char* text, std::uint8_t* buffer, std::size_t& size) {
  z_stream stream{};
  constexpr int gzip_window_bits = 31;  // 32 KiB window with the gzip header and CRC-32 trailer
  int result = deflateInit2(&stream, 9, Z_DEFLATED, gzip_window_bits, 8, Z_DEFAULT_STRATEGY);
  if (result != Z_OK) {
    write_debug_log("[util:compress_string_gzip] failed to deflateInit: " + std::to_string(result), log_level::errors);
    return false;
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text));
  // The length comes from strlen, so the input ends at the first zero byte.
  stream.avail_in = static_cast<uInt>(std::strlen(text));
  stream.next_out = buffer;
  stream.avail_out = static_cast<uInt>(size);
  // One Z_FINISH call with no retry loop: when the output does not fit, deflate returns something
  // other than Z_STREAM_END and the function fails.
  result = deflate(&stream, Z_FINISH);
  if (result != Z_STREAM_END) {
    write_debug_log("[util:compress_string_gzip] failed to deflate until end: " + std::to_string(result),
                    log_level::errors);
    deflateEnd(&stream);
    return false;
  }
  // total_out counts the bytes written, so `size` goes from capacity to the compressed length only
  // on success.
  size = stream.total_out;
  return deflateEnd(&stream) == Z_OK;
}

}  // namespace zt
