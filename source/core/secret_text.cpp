#include "core/secret_text.h"

#include <algorithm>
#include <cstddef>

namespace zt {
namespace {

constexpr std::size_t shown_characters = 4;

bool continues_a_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// How many UTF-8 characters `text` holds.
std::size_t character_count(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !continues_a_character(c); }));
}

// The byte offset where the first `characters` characters of `text` end.
std::size_t end_of_characters(std::string_view text, std::size_t characters) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end) {
    if (!continues_a_character(text[end]) && seen++ == characters) break;
  }
  return end;
}

}  // namespace

std::string secret_for_log(std::string_view secret) {
  if (secret.empty()) return {};
  // A short secret keeps most of itself hidden too.
  const std::size_t shown = std::min(shown_characters, character_count(secret) / 2);
  return std::string(secret.substr(0, end_of_characters(secret, shown))) + "\u2026";
}

}  // namespace zt
