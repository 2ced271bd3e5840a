/*
 * Runs the loopback WebSocket server that browser extensions connect to, counting its usages. The
 * first start listens on the first candidate port that works and starts a network thread that runs
 * the endpoint's loop. The last stop posts the shutdown onto that thread and joins it. Handshakes
 * are filtered by query and origin. Accepted connections are recorded in extension_connections,
 * given a hello deadline, and then validated by the account key and protocol version in their
 * hello. Addresses from validated connections become the current address that other threads read,
 * and broadcasts go to validated connections under the records' lock.
 */
#include "focus/extension_server.h"

#include <atomic>
#include <exception>
#include <optional>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "capture/web_address_rules.h"
#include "config/config.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "focus/extension_accept_loop.h"
#include "focus/extension_connections.h"
#include "focus/extension_endpoint.h"
#include "focus/extension_handshake.h"
#include "focus/extension_hello_deadlines.h"
#include "focus/extension_messages.h"

namespace zt {
namespace {

using endpoint = extension_endpoint;
using websocketpp::connection_hdl;

constexpr std::uint32_t errors_and_urls = log_level::errors | log_level::url_capturing;
constexpr std::uint32_t service_and_urls = log_level::service | log_level::url_capturing;

constexpr const char* terminating_reason = "ZTApp Terminating Connection";

// Logs an exception that escaped `work`: a standard one as `prefix` + "\"" + its message +
// "\"", any other as `unknown_line`.
template <class Work>
void log_exceptions(Work work, const char* prefix, const char* unknown_line) {
  try {
    work();
  } catch (const std::exception& error) {
    write_debug_log(prefix + std::string("\"") + error.what() + "\"", log_level::errors);
  } catch (...) {
    write_debug_log(unknown_line, log_level::errors);
  }
}

}  // namespace

class extension_server::implementation {
 public:
  implementation(config& settings, std::vector<std::uint16_t> ports) : settings_(settings), ports_(std::move(ports)) {}

  // A server destroyed while it still holds usages is stopped here, because destroying a joinable
  // std::thread calls std::terminate.
  ~implementation() {
    if (usage_count_ > 0) stop_network_loop();
  }

  bool start() {
    // After shut_down_for_good every start is refused, and no usage is taken.
    if (shut_down_for_good_) return false;
    // A running server only gains a usage; its port and thread stay as they are.
    if (usage_count_ > 0) {
      ++usage_count_;
      return true;
    }
    bool started = false;
    // When no port can be found, the failure is logged rather than thrown. usage_count_ stays 0,
    // so a later start tries again.
    log_exceptions(
        [&] {
          const std::uint16_t port = listen_on_first_free_port();
          write_debug_log("[websocket_server] Connected on port: " + std::to_string(port), service_and_urls);
          port_ = port;
          usage_count_ = 1;
          started = true;
        },
        "Caught std::exception while starting websocket server: ",
        "Caught unknown exception while starting websocket server.");
    return started;
  }

  void stop() {
    // A release with no usage held is ignored, so the count never goes negative and releases after
    // shut_down_for_good do nothing.
    if (usage_count_ == 0) return;
    if (--usage_count_ == 0) stop_network_loop();
  }

  void shut_down_for_good() {
    shut_down_for_good_ = true;
    if (usage_count_ == 0) return;
    // Dropping every usage at once makes later stop calls return early, so the thread is never
    // joined twice.
    usage_count_ = 0;
    stop_network_loop();
  }

  current_address get_current_url() { return connections_.current_url(now(), address_lifetime); }

  bool broadcast(const std::string& text) {
    // The send runs on the caller's thread while the records' lock is held, so no record is added
    // or removed during a broadcast.
    return connections_.send_to_valid([&](const extension_connections::handle& connection) {
      return send(connection, text);
    });
  }

  std::uint16_t port() const { return port_; }
  int usage_count() const { return usage_count_; }

 private:
  void initialise_endpoint() {
    // websocketpp's own lines: connections opened, closed and refused, and real errors.
    endpoint_.clear_access_channels(websocketpp::log::alevel::all);
    endpoint_.set_access_channels(websocketpp::log::alevel::connect | websocketpp::log::alevel::disconnect |
                                  websocketpp::log::alevel::fail);
    endpoint_.clear_error_channels(websocketpp::log::elevel::all);
    endpoint_.set_error_channels(websocketpp::log::elevel::warn | websocketpp::log::elevel::rerror |
                                 websocketpp::log::elevel::fatal);
    endpoint_.get_alog().set_ostream(&websocketpp_log_stream());
    endpoint_.get_elog().set_ostream(&websocketpp_log_stream());
    // init_asio must run before the accept loop and the hello deadlines are built, because both
    // use the endpoint's io service.
    endpoint_.init_asio();
    accept_loop_.emplace(endpoint_);
    // A connection that is no longer recorded counts as greeted, so the deadline leaves
    // connections that have already closed alone.
    hello_deadlines_.emplace(endpoint_, [this](connection_hdl connection) { return connections_.greeted(connection); });
#ifndef _WIN32
    // A restart finds its port again although the last run's connections linger in
    // TIME_WAIT. (On Windows the same option would let another program take the port.)
    endpoint_.set_reuse_addr(true);
#endif
    endpoint_.set_max_message_size(message_size_limit);
    endpoint_.set_open_handshake_timeout(handshake_time_limit.count());
    // The handlers run on the network thread: validate records an accepted handshake, opened
    // starts its hello deadline, and fail and close forget the record.
    endpoint_.set_validate_handler([this](connection_hdl connection) { return validate(connection); });
    endpoint_.set_open_handler([this](connection_hdl connection) { opened(connection); });
    endpoint_.set_fail_handler([this](connection_hdl connection) { fail(connection); });
    endpoint_.set_close_handler([this](connection_hdl connection) { connections_.remove(connection, "closed"); });
    endpoint_.set_message_handler([this](connection_hdl connection, endpoint::message_ptr message) {
      receive(connection, message->get_payload());
    });
  }

  std::uint16_t listen_on_first_free_port() {
    // Handlers are registered once for the life of the endpoint, and each restart after a stop
    // reuses them.
    if (!initialised_) {
      initialise_endpoint();
      initialised_ = true;
    }
    // The loop ran out of work at the last stop.
    endpoint_.get_io_service().restart();
    // Cleared before any connection can open, so that opened() in the new run does not close
    // connections as if for a shutdown.
    stopping_ = false;
    // Ports are tried in the given order. A failure to listen or to accept moves on to the next
    // port, and an exception on one port is logged and its listener freed first.
    for (const std::uint16_t port : ports_) {
      try {
        if (listen_on(port)) {
          // The thread starts only after listening has worked, so a start that finds no port
          // leaves network_thread_ unjoinable.
          network_thread_ = std::thread([this] { run_loop(); });
          return port;
        }
      } catch (const std::exception& error) {
        write_debug_log("Exception starting websocket server: " + std::string(error.what()), errors_and_urls);
        stop_listening_quietly();
      }
    }
    throw std::runtime_error("[websocket_server] Found no valid port to connect.");
  }

  bool listen_on(std::uint16_t port) {
    websocketpp::lib::error_code error;
    endpoint_.listen(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), port), error);
    if (error) {
      write_debug_log("[websocket_server] Failed to start listen on websocket server: " + error.message(),
                      errors_and_urls);
      return false;
    }
    accept_loop_->start(error);
    if (error) {
      write_debug_log("[websocket_server] Failed to accept on websocket server: " + error.message(), errors_and_urls);
      // The port was bound but cannot accept; freeing it lets the next candidate listen from a
      // clean state.
      stop_listening_quietly();
      return false;
    }
    return true;
  }

  // Frees the port for the next candidate.
  void stop_listening_quietly() {
    websocketpp::lib::error_code ignored;
    if (endpoint_.is_listening()) endpoint_.stop_listening(ignored);
  }

  void run_loop() {
    // A handler's exception leaves the loop; the server keeps serving until it runs out of work.
    for (;;) {
      try {
        // run() returns once the io service has no work left, which after
        // close_listener_and_connections means every connection and timer is gone.
        endpoint_.run();
        return;
      } catch (const std::exception& error) {
        write_debug_log("[websocket_server] Exception in the network loop: " + std::string(error.what()),
                        errors_and_urls);
      }
    }
  }

  void stop_network_loop() {
    // The endpoint is only touched on its own thread while the loop runs.
    asio::post(endpoint_.get_io_service(), [this] { close_listener_and_connections(); });
    // join waits until run() returns, which happens only once the listener, the accept loop, the
    // deadlines and every connection have finished.
    network_thread_.join();
    port_ = 0;
  }

  void close_listener_and_connections() {
    // Set first, so that a handshake finishing after this point is closed by opened() instead of
    // being watched.
    stopping_ = true;
    accept_loop_->stop();
    // Pending timers would otherwise keep the io service busy for up to hello_time_limit, 20
    // seconds, and delay the join by as much.
    hello_deadlines_->cancel_all();
    websocketpp::lib::error_code error;
    endpoint_.stop_listening(error);
    if (error) write_debug_log("Failed to stop listening on websocket server: " + error.message(), errors_and_urls);
    for (const extension_connections::handle& connection : connections_.handles()) {
      // One still in its handshake cannot be closed yet; opened() closes it. Left open, it
      // would keep the loop, and so the stop, waiting for ever.
      const endpoint::connection_ptr open = endpoint_.get_con_from_hdl(connection, error);
      // A handle that no longer resolves gives an error and falls through to close_for_shutdown,
      // whose own error is only logged.
      if (!error && open->get_state() == websocketpp::session::state::connecting) continue;
      close_for_shutdown(connection);
    }
  }

  void opened(connection_hdl connection) {
    if (stopping_) {
      // A handshake that finished during shutdown is closed here with 1000, because
      // close_listener_and_connections had to skip it while it was connecting.
      close_for_shutdown(connection);
    } else {
      hello_deadlines_->watch(connection);
    }
  }

  void close_for_shutdown(const connection_hdl& connection) {
    websocketpp::lib::error_code error;
    endpoint_.close(connection, websocketpp::close::status::normal, terminating_reason, error);
    if (error) write_debug_log("Failed to stop listening on websocket server: " + error.message(), errors_and_urls);
  }

  bool validate(connection_hdl connection) {
    const endpoint::connection_ptr handshake = endpoint_.get_con_from_hdl(connection);
    // Returning false makes websocketpp refuse the handshake; only a target whose query contains
    // ztext passes this step.
    if (!has_extension_query(handshake->get_request().get_uri())) return false;
    const std::string& origin = handshake->get_request_header("Origin");
    if (is_web_page_origin(origin)) {
      write_debug_log("[websocket server] Refused a connection from a web page: " + origin, errors_and_urls);
      return false;
    }
    // Recorded before its hello arrives and not yet valid, so addresses and broadcasts skip it
    // until answer_hello accepts it.
    connections_.add(connection);
    return true;
  }

  void fail(connection_hdl connection) {
    // The failed connection's error code is read for the log line before its record is dropped.
    const websocketpp::lib::error_code error = endpoint_.get_con_from_hdl(connection)->get_ec();
    write_debug_log("[websocket server] Failed websocket connection attempt: " + error.message(), errors_and_urls);
    connections_.remove(connection, "failed");
  }

  void receive(connection_hdl connection, const std::string& payload) {
    log_exceptions(
        [&] {
          // Text that is not JSON throws out of parse_and_log and is logged by log_exceptions.
          // read_hello also throws on bad members, so a malformed hello gets no reply.
          const nlohmann::json message = parse_and_log(payload);
          const auto id = extension_messages::message_id(message);
          // A message with any other id, or with none, is ignored once it has been logged.
          if (id == extension_messages::hello_id) {
            answer_hello(connection, extension_messages::read_hello(message));
          } else if (id == extension_messages::address_report_id) {
            if (auto url = extension_messages::reported_url(message)) take_address(connection, std::move(*url));
          }
        },
        "Caught std::exception while handling websocket message: ",
        "Caught unknown exception while handling websocket message.");
  }

  // The debug log may be sent to the service, so a reported address appears there only as
  // the records would keep it, and only when web capture is being traced.
  nlohmann::json parse_and_log(const std::string& payload) {
    const std::string prefix = "[websocket server] Incoming message: ";
    nlohmann::json message;
    try {
      message = nlohmann::json::parse(payload);
    } catch (const nlohmann::json::exception&) {
      // Only the length of text that is not JSON is logged, so its content never reaches the debug
      // log; the rethrow ends the handling.
      write_debug_log(prefix + "(not JSON, " + std::to_string(payload.size()) + " bytes)", log_level::url_capturing);
      throw;
    }
    nlohmann::json shown = message;
    // Only the logged copy is rewritten; the returned message keeps the address as it was sent.
    if (auto url = extension_messages::reported_url(message)) shown["url"] = recordable_address(settings_, *url);
    write_debug_log(prefix + shown.dump(), log_level::url_capturing);
    return message;
  }

  // Only an extension that proved it belongs to this user may say what the user browses.
  void take_address(const connection_hdl& connection, std::string url) {
    // The arrival time is stored with the address, and current_url later compares it against
    // address_lifetime, 180 seconds.
    if (!connections_.set_current_url(connection, std::move(url), now())) {
      write_debug_log("[websocket server] Ignored an address from a connection whose hello was not accepted",
                      log_level::url_capturing);
    }
  }

  void answer_hello(connection_hdl connection, const extension_messages::hello& hello) {
    // Both must match: protocol version 1 and the configured account key. A mismatch is still
    // recorded and answered, with valid set to false.
    const bool valid = hello.protocol_version == protocol_version && hello.account_key == settings_.account_key.get();
    connections_.set_valid(connection, valid);
    // The reply carries the server's protocol version, not the one the extension sent.
    send(connection, extension_messages::hello_reply(valid, protocol_version));
  }

  bool send(const connection_hdl& connection, const std::string& text) {
    websocketpp::lib::error_code error;
    endpoint_.send(connection, text, websocketpp::frame::opcode::text, error);
    if (error) write_debug_log("[websocket_server] Failed to send to socket: " + error.message(), errors_and_urls);
    return !error;
  }

  config& settings_;
  const std::vector<std::uint16_t> ports_;
  endpoint endpoint_;
  // Made with the endpoint's asio initialisation.
  std::optional<extension_accept_loop> accept_loop_;
  std::optional<extension_hello_deadlines> hello_deadlines_;
  // Guards initialise_endpoint, so it runs only once however often the server restarts.
  bool initialised_ = false;
  std::thread network_thread_;
  // Set on the network thread once the last usage is given back.
  bool stopping_ = false;
  // Set by the program's exit; start and stop run on one thread at a time.
  bool shut_down_for_good_ = false;
  // Changed by start and stop only; read by diagnostics on any thread.
  std::atomic<int> usage_count_{0};
  std::atomic<std::uint16_t> port_{0};
  extension_connections connections_;
};

// Each start tries these in order and takes the first one it can bind on loopback.
const std::vector<std::uint16_t>& extension_server::candidate_ports() {
  static const std::vector<std::uint16_t> ports{16587, 19968, 16485, 2961,  62743, 22832, 3900,  7394,
                                                58293, 23552, 20085, 18278, 26078, 61230, 18814, 35556,
                                                33153, 62463, 32969, 38999, 13813, 29096, 58838, 26223,
                                                18535, 15351, 52270, 30994, 21143, 34095, 7271,  9014};
  return ports;
}

extension_server::extension_server(config& settings, std::vector<std::uint16_t> ports)
    : impl_(std::make_unique<implementation>(settings, std::move(ports))) {}

extension_server::~extension_server() = default;

bool extension_server::start() { return impl_->start(); }
void extension_server::stop() { impl_->stop(); }
void extension_server::shut_down() { impl_->shut_down_for_good(); }
extension_server::current_address extension_server::get_current_url() { return impl_->get_current_url(); }
bool extension_server::broadcast(const std::string& text) { return impl_->broadcast(text); }
std::uint16_t extension_server::port() const { return impl_->port(); }
int extension_server::usage_count() const { return impl_->usage_count(); }

extension_server& extension_server_instance() {
  // Made on first use; its destructor at program exit stops a server that still holds usages.
  static extension_server server(config::instance());
  return server;
}

}  // namespace zt
