/*
 * Password hashing and random keys, on OpenSSL. A stored hash is "salt$digest": 32 hex characters
 * of random salt, then the hex SHA-256 of the salt followed by the password. password_matches
 * splits at the first '$' and recomputes the digest with that salt.
 */
#include "secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace zentlow_service {

namespace {

std::string to_hex(const unsigned char* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    // High nibble first: byte 0xa5 becomes "a5".
    text += kDigits[data[i] >> 4];
    text += kDigits[data[i] & 0x0f];
  }
  return text;
}

std::string salted_digest(const std::string& salt, const std::string& password) {
  const std::string input = salt + password;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("password digest failed");
  }
  return to_hex(digest, size);
}

}  // namespace

std::string random_hex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
    throw std::runtime_error("random generator failed");
  }
  return to_hex(buffer.data(), buffer.size());
}

std::string hash_password(const std::string& password) {
  if (password.empty()) {
    return {};
  }
  const std::string salt = random_hex(16);
  return salt + "$" + salted_digest(salt, password);
}

bool password_matches(const std::string& password, const std::string& stored_hash) {
  if (stored_hash.empty()) {
    // An empty stored hash stands for an empty password, as hash_password writes it, and matches
    // only an empty password.
    return password.empty();
  }
  const auto separator = stored_hash.find('$');
  if (separator == std::string::npos) {
    return false;
  }
  const std::string expected = stored_hash.substr(separator + 1);
  const std::string actual = salted_digest(stored_hash.substr(0, separator), password);
  // CRYPTO_memcmp takes the same time wherever the digests differ. The size check comes first so
  // that it never reads past the shorter one.
  return actual.size() == expected.size() &&
         CRYPTO_memcmp(actual.data(), expected.data(), actual.size()) == 0;
}

}  // namespace zentlow_service
