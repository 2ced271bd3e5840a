#include "service.h"

#include <httplib.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "api_routes.h"
#include "certificates.h"
#include "client_routes.h"
#include "control_routes.h"
#include "exchange.h"
#include "result_codes.h"
#include "secrets.h"
#include "web_pages.h"
#include "core/private_files.h"

namespace zentlow_service {

namespace {

// The largest body a client sends is its debug log, which it restarts past 10 MiB; every
// request body is held in memory, so this bounds what one request costs.
constexpr std::size_t kMaxRequestBytes = 16 * 1024 * 1024;

std::filesystem::path prepared_folder(const std::filesystem::path& folder) {
  std::error_code error;
  zt::platform::create_private_directories(folder.string(), error);
  if (error) throw std::filesystem::filesystem_error("create_directories", folder, error);
  return folder;
}

// Kept in the data folder so that scripts can read it and it survives restarts.
std::string load_control_token(const std::filesystem::path& folder) {
  const auto path = folder / "control_token";
  std::ifstream existing(path);
  std::string token;
  if (existing >> token && !token.empty()) {
    return token;
  }
  token = random_hex(16);
  zt::platform::prepare_private_file(path.string());
  std::ofstream(path, std::ios::trunc) << token << "\n";
  return token;
}

void answer_errors_as_json(httplib::Server& server) {
  const httplib::Server::HandlerWithResponse error_body = [](const httplib::Request&,
                                                             httplib::Response& response) {
    if (!response.body.empty()) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    reply_error(response, response.status, "HTTP status " + std::to_string(response.status));
    return httplib::Server::HandlerResponse::Handled;
  };
  server.set_error_handler(error_body);
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        std::string message = "internal error";
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& exception) {
          message = exception.what();
        } catch (...) {
        }
        reply_json(response, 500,
                   nlohmann::json{{"c", nlohmann::json::array({kServiceError, "service error"})},
                                  {"error", message}});
      });
}

bool is_upload_method(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH";
}

// The payload limit holds only for a body of a stated length: the server would read a chunked
// body, or one without a length, to its end and inflate a compressed one, whatever its size.
// No caller sends such bodies, so they are refused before they are read.
void refuse_bodies_of_unstated_size(httplib::Server& server) {
  server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    const bool unstated_length =
        request.has_header("Transfer-Encoding") ||
        (is_upload_method(request.method) && !request.has_header("Content-Length"));
    const std::string encoding = request.get_header_value("Content-Encoding");
    if (!unstated_length && (encoding.empty() || encoding == "identity")) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    // The unread body must not be taken for the next request on this connection.
    response.set_header("Connection", "close");
    if (unstated_length) {
      reply_error(response, 411, "A request body needs a Content-Length and no Transfer-Encoding");
    } else {
      reply_error(response, 415, "Request bodies are not accepted with a Content-Encoding");
    }
    return httplib::Server::HandlerResponse::Handled;
  });
}

}  // namespace

Service::Service(const ServiceOptions& options)
    : options_(options),
      store_((prepared_folder(options.data_folder) / "zentlow.db").string()),
      control_token_(load_control_token(options.data_folder)) {
  std::filesystem::path certificate;
  std::filesystem::path private_key;
  if (options.certificate && options.private_key) {
    certificate = *options.certificate;
    private_key = *options.private_key;
  } else {
    const auto generated = ensure_certificates(options.data_folder);
    certificate = generated.certificate;
    private_key = generated.private_key;
    ca_certificate_ = generated.ca_certificate;
  }
  server_ = std::make_unique<httplib::SSLServer>(certificate.c_str(), private_key.c_str());
  if (!server_->is_valid()) {
    throw std::runtime_error("cannot use the certificate " + certificate.string() +
                             " with the key " + private_key.string());
  }
  server_->set_payload_max_length(kMaxRequestBytes);
  refuse_bodies_of_unstated_size(*server_);
  answer_errors_as_json(*server_);
  if (options.log_requests) {
    server_->set_logger([](const httplib::Request& request, const httplib::Response& response) {
      std::cerr << request.method << " " << request.path << " " << response.status << std::endl;
    });
  }

  // Earlier registrations win: the Assistant posts' catch-all comes last.
  register_control_routes(*server_, store_, faults_, control_token_);
  ClientRoutes routes(*server_, faults_);
  register_web_pages(routes, store_);
  register_activation_routes(routes, store_);
  register_sync_routes(routes, store_);
  register_focus_routes(routes, store_);
  register_upload_routes(routes, store_);
}

Service::~Service() = default;

int Service::bind() {
  const int port = options_.port == 0
                       ? server_->bind_to_any_port("127.0.0.1")
                       : (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
  if (port < 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1 port " + std::to_string(options_.port));
  }
  return port;
}

void Service::run() {
  // A client that goes away mid-answer must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  server_->listen_after_bind();
}

void Service::stop() { server_->stop(); }

}  // namespace zentlow_service
