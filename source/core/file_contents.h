#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zt {

// Fills `bytes` with the whole file; a file that cannot be opened gives an empty vector.
// Throws std::ios_base::failure when the read itself fails.
void load_raw_contents(const std::string& path, std::vector<std::uint8_t>& bytes);

// Gzip-compresses the zero-terminated `text` into `buffer`. On entry `size` is the buffer's
// capacity, on success the compressed length. Returns false (and logs) on failure.
bool compress_string_gzip(const char* text, std::uint8_t* buffer, std::size_t& size);

}  // namespace zt
