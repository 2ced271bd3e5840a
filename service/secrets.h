#pragma once
#include <cstddef>
#include <string>

namespace zentlow_service {

// Lower-case hexadecimal text of `bytes` random bytes from OpenSSL's generator.
std::string random_hex(std::size_t bytes);

// A salted digest to store instead of the password; an empty password stays empty.
std::string hash_password(const std::string& password);
bool password_matches(const std::string& password, const std::string& stored_hash);

}  // namespace zentlow_service
