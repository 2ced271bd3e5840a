#pragma once
#include <filesystem>
#include <stdexcept>

namespace zentlow_service {

struct CertificateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct GeneratedCertificates {
  std::filesystem::path ca_certificate;  // what clients are to trust
  std::filesystem::path certificate;     // the server's, for 127.0.0.1 and localhost
  std::filesystem::path private_key;
};

// Makes sure `folder` holds a private CA and a server certificate signed by it, creating
// whatever is missing; an existing CA is kept so that clients keep trusting the service.
GeneratedCertificates ensure_certificates(const std::filesystem::path& folder);

}  // namespace zentlow_service
