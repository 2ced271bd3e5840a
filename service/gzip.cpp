/*
 * Inflates a gzip upload with zlib into a string, bounding its size as it grows. A small owner of
 * the z_stream ends the stream on every exit, including throws.
 */
#include "gzip.h"

#include <zlib.h>

namespace zentlow_service {

namespace {

// Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of a zlib one.
constexpr int kGzipWindowBits = 16 + MAX_WBITS;

class Inflater {
 public:
  Inflater() {
    if (inflateInit2(&stream_, kGzipWindowBits) != Z_OK) {
      throw GzipError("cannot start decompression");
    }
  }
  ~Inflater() { inflateEnd(&stream_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
};

}  // namespace

std::string gunzip(const std::string& compressed, std::size_t max_size) {
  Inflater inflater;
  z_stream& stream = inflater.stream();
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());

  std::string output;
  char buffer[16384];
  int result = Z_OK;
  while (result != Z_STREAM_END) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END) {
      throw GzipError(stream.msg ? stream.msg : "invalid gzip data");
    }
    const std::size_t produced = sizeof buffer - stream.avail_out;
    // The check comes before the append, so the output never exceeds max_size. With 90 bytes kept,
    // a limit of 100 and 20 bytes produced, it throws at once.
    if (output.size() + produced > max_size) {
      throw GzipTooLarge("unpacks to more than " + std::to_string(max_size) + " bytes");
    }
    output.append(buffer, produced);
    // No output and no input left while the stream has not ended means the data stops in the
    // middle of the member.
    if (result == Z_OK && produced == 0 && stream.avail_in == 0) {
      throw GzipError("truncated gzip data");
    }
  }
  if (stream.avail_in != 0) {
    throw GzipError("data after the gzip member");
  }
  return output;
}

}  // namespace zentlow_service
