#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "service.h"

namespace zentlow_service::testing {

// A fresh folder below the system's temporary folder, removed with the object.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct SeededAccount {
  std::string account_key;
  std::string data_key;
  std::string email;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// The service serving on a free port of 127.0.0.1 from its own thread.
class RunningService {
 public:
  explicit RunningService(const std::filesystem::path& data_folder);
  ~RunningService();
  RunningService(const RunningService&) = delete;
  RunningService& operator=(const RunningService&) = delete;

  int port() const { return port_; }
  const std::filesystem::path& ca_file() const { return *service_.ca_certificate(); }

  // A client that verifies the service's certificate against its CA.
  std::unique_ptr<httplib::SSLClient> client(const std::string& host = "127.0.0.1") const;

  // A control request; fails the test unless it answers 200.
  nlohmann::json control(const std::string& method, const std::string& path,
                         const nlohmann::json& body = nlohmann::json()) const;
  httplib::Result control_raw(const std::string& method, const std::string& path,
                              const std::string& body, const std::string& token) const;
  SeededAccount seed_account(const nlohmann::json& request = nlohmann::json::object()) const;
  // Every stored activity row of the account, following the listing's pages from the first,
  // which asks for `page_size` rows when given.
  nlohmann::json activities(const std::string& account_key,
                            std::optional<int> page_size = std::nullopt) const;

  const std::string& control_token() const { return service_.control_token(); }

  // A POST of a multipart form that carries the common fields of every client form (those
  // named in `fields` take its values) and then the other fields and the files.
  httplib::Result post_form(const std::string& path, const std::string& account_key,
                            const FormFields& fields,
                            const httplib::MultipartFormDataItems& files = {}) const;
  // An activity file's upload as the client sends it, from the device of the common fields
  // (those named in `fields` take its values).
  httplib::Result upload_activities(const std::string& account_key, const std::string& file_uuid,
                                    const std::string& contents, bool gzipped,
                                    const FormFields& fields = {}) const;
  // A bearer GET or JSON POST as the client sends them.
  httplib::Result get_with_key(const std::string& path, const std::string& data_key) const;
  httplib::Result post_json(const std::string& path, const std::string& data_key,
                            const nlohmann::json& body) const;

 private:
  Service service_;
  int port_;
  std::thread thread_;
};

// Each test gets its own data folder and a service running on it.
class ServiceTest : public ::testing::Test {
 protected:
  ServiceTest() : service_(std::make_unique<RunningService>(folder_.path())) {}

  RunningService& service() { return *service_; }
  // Stops the service and starts a new one on the same data folder.
  void restart();

  TemporaryFolder folder_;
  std::unique_ptr<RunningService> service_;
};

// The reply body as JSON; fails the test when there is no reply or it is not JSON.
nlohmann::json json_of(const httplib::Result& result);

// Element 0 of the reply's "c".
int result_code_of(const httplib::Result& result);

}  // namespace zentlow_service::testing
