#include "service_fixture.h"

#include <algorithm>
#include <random>

namespace zentlow_service::testing {

using nlohmann::json;

TemporaryFolder::TemporaryFolder() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("zentlow-service-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

ServiceOptions options_for(const std::filesystem::path& data_folder) {
  ServiceOptions options;
  options.data_folder = data_folder;
  options.port = 0;
  return options;
}

}  // namespace

RunningService::RunningService(const std::filesystem::path& data_folder)
    : service_(options_for(data_folder)), port_(service_.bind()) {
  thread_ = std::thread([this] { service_.run(); });
}

RunningService::~RunningService() {
  service_.stop();
  thread_.join();
}

std::unique_ptr<httplib::SSLClient> RunningService::client(const std::string& host) const {
  auto client = std::make_unique<httplib::SSLClient>(host, port_);
  client->set_ca_cert_path(ca_file().c_str());
  client->enable_server_certificate_verification(true);
  client->set_connection_timeout(std::chrono::seconds(3));
  // Bounds a hung service, not a slow one: the largest uploads take several seconds under
  // ThreadSanitizer on a busy machine.
  client->set_read_timeout(std::chrono::seconds(60));
  return client;
}

httplib::Result RunningService::control_raw(const std::string& method, const std::string& path,
                                            const std::string& body,
                                            const std::string& token) const {
  const httplib::Headers headers{{"X-Control-Token", token}};
  auto http = client();
  if (method == "GET") {
    return http->Get(path.c_str(), headers);
  }
  if (method == "DELETE") {
    return http->Delete(path.c_str(), headers);
  }
  if (method == "PUT") {
    return http->Put(path.c_str(), headers, body, "application/json");
  }
  return http->Post(path.c_str(), headers, body, "application/json");
}

json RunningService::control(const std::string& method, const std::string& path,
                             const json& body) const {
  const auto result =
      control_raw(method, path, body.is_null() ? "" : body.dump(), service_.control_token());
  EXPECT_TRUE(result) << method << " " << path;
  if (!result) {
    return json();
  }
  EXPECT_EQ(result->status, 200) << method << " " << path << ": " << result->body;
  return json::parse(result->body, nullptr, false);
}

SeededAccount RunningService::seed_account(const json& request) const {
  const json reply = control("POST", "/control/accounts", request);
  return SeededAccount{reply.value("account_key", ""), reply.value("data_key", ""),
                       reply.value("email", "")};
}

json RunningService::activities(const std::string& account_key,
                                std::optional<int> page_size) const {
  std::string page = "/control/activities?account_key=" + account_key;
  if (page_size) {
    page += "&limit=" + std::to_string(*page_size);
  }
  json rows = json::array();
  while (true) {
    const json reply = control("GET", page);
    if (!reply.contains("activities") || !reply.contains("next")) {
      ADD_FAILURE() << "not a page of the listing: " << reply;
      return rows;
    }
    for (const json& row : reply["activities"]) {
      rows.push_back(row);
    }
    if (reply["next"].is_null()) {
      return rows;
    }
    if (reply["next"] == page) {
      ADD_FAILURE() << "the listing points back at the page " << page;
      return rows;
    }
    page = reply["next"].get<std::string>();
  }
}

httplib::Result RunningService::post_form(const std::string& path, const std::string& account_key,
                                          const FormFields& fields,
                                          const httplib::MultipartFormDataItems& files) const {
  FormFields all{{"account_key", account_key},
                 {"computer_name", "DESK-1"},
                 {"os_username", "robin"},
                 {"client_version", "3.4.0.9"},
                 {"os_id", "1"},
                 {"data_version", "2"}};
  for (const auto& field : fields) {
    const auto common = std::find_if(all.begin(), all.end(),
                                     [&](const auto& entry) { return entry.first == field.first; });
    if (common != all.end()) {
      common->second = field.second;
    } else {
      all.push_back(field);
    }
  }
  httplib::MultipartFormDataItems items;
  for (const auto& [name, value] : all) {
    items.push_back({name, value, "", ""});
  }
  items.insert(items.end(), files.begin(), files.end());
  return client()->Post(path.c_str(), {{"Accept", "application/json"}}, items);
}

httplib::Result RunningService::upload_activities(const std::string& account_key,
                                                  const std::string& file_uuid,
                                                  const std::string& contents, bool gzipped,
                                                  const FormFields& fields) const {
  FormFields all{{"gz", gzipped ? "1" : "0"}, {"file_uuid", file_uuid}};
  all.insert(all.end(), fields.begin(), fields.end());
  return post_form(
      "/collect", account_key, all,
      {{"file", contents, file_uuid + (gzipped ? ".ztg" : ".ztc"), "application/octet-stream"}});
}

httplib::Result RunningService::get_with_key(const std::string& path,
                                             const std::string& data_key) const {
  return client()->Get(path.c_str(),
                       {{"Authorization", "Bearer: " + data_key}, {"Accept", "application/json"}});
}

httplib::Result RunningService::post_json(const std::string& path, const std::string& data_key,
                                          const json& body) const {
  return client()->Post(path.c_str(), {{"Authorization", "Bearer: " + data_key}}, body.dump(),
                        "application/json; charset=utf-8");
}

void ServiceTest::restart() {
  service_.reset();
  service_ = std::make_unique<RunningService>(folder_.path());
}

json json_of(const httplib::Result& result) {
  EXPECT_TRUE(result) << "no reply: " << httplib::to_string(result.error());
  if (!result) {
    return json();
  }
  const json body = json::parse(result->body, nullptr, false);
  EXPECT_FALSE(body.is_discarded()) << "not JSON: " << result->body;
  return body;
}

int result_code_of(const httplib::Result& result) {
  const json body = json_of(result);
  if (!body.is_object() || !body.contains("c")) {
    ADD_FAILURE() << "no result code in " << body;
    return -1;
  }
  return body["c"][0].get<int>();
}

}  // namespace zentlow_service::testing
