#pragma once
// An HTTPS server on 127.0.0.1 that answers each path with a canned response and records every
// request as it arrived: what the client put on the wire, which the service would only
// interpret.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace zt::testing {

struct recorded_request {
  std::string method;
  std::string target;  // path and query
  std::multimap<std::string, std::string> headers;  // names as sent
  std::string body;                                 // empty for a multipart form
  std::map<std::string, std::string> form;          // multipart parts by name
  std::map<std::string, std::string> file_names;    // file name of each part that has one

  std::string header(const std::string& name) const;
  std::size_t header_count(const std::string& name) const;
};

struct canned_response {
  int status = 200;
  std::string body = R"({"c":[0,"ok"]})";
  std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
};

class recording_server {
 public:
  recording_server(const std::filesystem::path& certificate, const std::filesystem::path& key);
  ~recording_server();
  recording_server(const recording_server&) = delete;
  recording_server& operator=(const recording_server&) = delete;

  std::string host() const;  // "127.0.0.1:PORT"

  // Forgets the canned responses and the requests received so far.
  void reset();
  // Answers requests to `path` (without query) with `response` from now on.
  void answer(const std::string& path, canned_response response);
  std::vector<recorded_request> requests() const;
  // The one request received since the last call; fails the test unless there was exactly one.
  recorded_request take_single_request();

 private:
  canned_response response_for(const std::string& path) const;

  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, canned_response> responses_;
  std::vector<recorded_request> requests_;
  std::thread thread_;
};

}  // namespace zt::testing
