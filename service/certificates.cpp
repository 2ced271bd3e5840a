/*
 * Makes sure a folder holds a local certificate authority and a localhost server certificate
 * signed by it, creating whatever is needed. ensure_certificates returns the three paths at once
 * when all four files exist. Otherwise it reuses the CA if both CA files are present, or issues a
 * new self-signed one, and then always issues a fresh server key and certificate. Every key is a
 * new P-256 key, every certificate is signed with SHA-256, and all files are written as PEM
 * through owner-only files. Any OpenSSL or file failure throws CertificateError through require.
 */
#include "certificates.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "core/private_files.h"

namespace zentlow_service {

namespace {

// Turns an OpenSSL free function into a unique_ptr deleter, so each object is released on every
// exit path, including the throws from require.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* pointer) const { Free(pointer); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BignumPtr = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ExtensionPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// The validity periods are in days and become seconds in new_certificate. For example, 3650 * 24 *
// 3600 = 315,360,000, which still fits a 32-bit long.
constexpr long kCaValidityDays = 3650;
constexpr long kServerValidityDays = 825;

// Every failure message reads as "cannot " plus the step, for example "cannot sign a certificate".
void require(bool ok, const std::string& what) {
  if (!ok) {
    throw CertificateError("cannot " + what);
  }
}

KeyPtr generate_key() {
  KeyPtr key(EVP_EC_gen("P-256"));
  require(key != nullptr, "generate a key");
  return key;
}

// The context has no config database, so the value string must be self-contained. The issuer is
// passed so that "keyid:always" can read the issuer's subject key identifier. The -1 appends the
// extension after those already added, which keeps the order of the tables.
void add_extension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  ExtensionPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
  require(extension && X509_add_ext(certificate, extension.get(), -1) == 1,
          std::string("add the extension ") + value);
}

// A certificate for `key` named `common_name`, to be signed by `issuer` (itself when null).
CertPtr new_certificate(EVP_PKEY* key, const char* common_name, X509* issuer, long days) {
  CertPtr certificate(X509_new());
  require(certificate != nullptr, "create a certificate");
  BignumPtr serial(BN_new());
  // Draws 159 random bits, so the serial is positive and below 2^159, and any top bit is allowed.
  // This keeps it within the 20 bytes that X.509 allows for a serial.
  require(serial && BN_rand(serial.get(), 159, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
              BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate.get())),
          "set a serial number");
  // The validity starts one hour before now, so a client clock running slightly behind still
  // accepts a certificate issued just now. It ends `days` days from now.
  require(X509_set_version(certificate.get(), X509_VERSION_3) == 1 &&
              X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600) &&
              X509_gmtime_adj(X509_getm_notAfter(certificate.get()), days * 24 * 3600) &&
              X509_set_pubkey(certificate.get(), key) == 1,
          "fill in a certificate");
  X509_NAME* subject = X509_get_subject_name(certificate.get());
  require(X509_NAME_add_entry_by_txt(
              subject, "O", MBSTRING_ASC,
              reinterpret_cast<const unsigned char*>("Zentlow local service"), -1, -1, 0) == 1 &&
              X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                         reinterpret_cast<const unsigned char*>(common_name), -1,
                                         -1, 0) == 1,
          "name a certificate");
  // For a self-signed certificate the issuer name is the certificate's own subject, so it is set
  // after the O and CN entries are added.
  X509* signer = issuer ? issuer : certificate.get();
  require(X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer)) == 1,
          "set the issuer");
  return certificate;
}

struct Extension {
  int nid;
  const char* value;
};

// Key identifiers come last: the authority's is read from the issuer's subject key.
constexpr Extension kCaExtensions[] = {
    {NID_basic_constraints, "critical,CA:TRUE"},
    {NID_key_usage, "critical,keyCertSign,cRLSign"},
    {NID_subject_key_identifier, "hash"},
    {NID_authority_key_identifier, "keyid:always"},
};
constexpr Extension kServerExtensions[] = {
    {NID_basic_constraints, "CA:FALSE"},
    {NID_key_usage, "critical,digitalSignature,keyEncipherment"},
    {NID_ext_key_usage, "serverAuth"},
    {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
    {NID_subject_key_identifier, "hash"},
    {NID_authority_key_identifier, "keyid:always"},
};

// A new key and its certificate, signed by `issuer` with `issuer_key`, or self-signed when
// `issuer` is null.
template <std::size_t Count>
std::pair<CertPtr, KeyPtr> issue(const char* common_name, long days,
                                 const Extension (&extensions)[Count], X509* issuer,
                                 EVP_PKEY* issuer_key) {
  KeyPtr key = generate_key();
  CertPtr certificate = new_certificate(key.get(), common_name, issuer, days);
  // A self-signed certificate is its own signer, so the authority key identifier reads the subject
  // key identifier added just before it in the same loop. This is why that entry must stay last in
  // both tables.
  X509* signer = issuer ? issuer : certificate.get();
  for (const Extension& extension : extensions) {
    add_extension(certificate.get(), signer, extension.nid, extension.value);
  }
  // Signing happens after all extensions are added, because any change after X509_sign would
  // invalidate the signature.
  require(X509_sign(certificate.get(), issuer_key ? issuer_key : key.get(), EVP_sha256()) > 0,
          "sign a certificate");
  return {std::move(certificate), std::move(key)};
}

// Like everything in the data folder, readable by its owner only.
FilePtr create_file(const std::filesystem::path& path) {
  // The file is prepared by prepare_private_file before fopen with "w" creates it or truncates it,
  // and a false result throws before anything is written.
  require(zt::platform::prepare_private_file(path.string()), "create " + path.string());
  FilePtr file(std::fopen(path.c_str(), "w"));
  require(file != nullptr, "open " + path.string());
  return file;
}

void write_certificate(const std::filesystem::path& path, X509* certificate) {
  FilePtr file = create_file(path);
  // The FilePtr closes the file when the function returns, and also when require throws.
  require(PEM_write_X509(file.get(), certificate) == 1, "write " + path.string());
}

void write_key(const std::filesystem::path& path, EVP_PKEY* key) {
  FilePtr file = create_file(path);
  require(PEM_write_PrivateKey(file.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "write " + path.string());
}

FilePtr open_for_reading(const std::filesystem::path& path) {
  FilePtr file(std::fopen(path.c_str(), "r"));
  require(file != nullptr, "read " + path.string());
  return file;
}

// Each open_for_reading temporary is closed at the end of its statement, right after its PEM read.
// A missing file throws "cannot read …", while an unparsable file leaves a null pointer that the
// check after the reads turns into "cannot load the CA from …".
std::pair<CertPtr, KeyPtr> read_ca(const std::filesystem::path& certificate_path,
                                   const std::filesystem::path& key_path) {
  CertPtr certificate(
      PEM_read_X509(open_for_reading(certificate_path).get(), nullptr, nullptr, nullptr));
  KeyPtr key(PEM_read_PrivateKey(open_for_reading(key_path).get(), nullptr, nullptr, nullptr));
  require(certificate && key, "load the CA from " + certificate_path.string());
  return {std::move(certificate), std::move(key)};
}

}  // namespace

GeneratedCertificates ensure_certificates(const std::filesystem::path& folder) {
  const GeneratedCertificates files{folder / "ca.pem", folder / "server.pem",
                                    folder / "server-key.pem"};
  const auto ca_key_path = folder / "ca-key.pem";
  // The CA counts as present only when both its certificate and its key exist. If just one of them
  // exists, a new CA is issued and overwrites it.
  const bool have_ca =
      std::filesystem::exists(files.ca_certificate) && std::filesystem::exists(ca_key_path);
  if (have_ca && std::filesystem::exists(files.certificate) &&
      std::filesystem::exists(files.private_key)) {
    return files;
  }
  auto [ca, ca_key] =
      have_ca ? read_ca(files.ca_certificate, ca_key_path)
              : issue("Zentlow local CA", kCaValidityDays, kCaExtensions, nullptr, nullptr);
  // Only a newly issued CA is written, and its key goes down before its certificate. A reused CA
  // is left untouched on disk.
  if (!have_ca) {
    write_key(ca_key_path, ca_key.get());
    write_certificate(files.ca_certificate, ca.get());
  }
  // This point is reached whenever a file is missing, so the server pair is always re-issued,
  // replacing any older server files, even when only one of them was absent.
  auto [certificate, key] =
      issue("localhost", kServerValidityDays, kServerExtensions, ca.get(), ca_key.get());
  write_key(files.private_key, key.get());
  write_certificate(files.certificate, certificate.get());
  return files;
}

}  // namespace zentlow_service
