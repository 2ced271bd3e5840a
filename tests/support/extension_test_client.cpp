/*
 * Runs a test WebSocket client on websocketpp's asio client. The constructor installs handlers
 * that record state changes, the server's close code and reason, and incoming messages under
 * mutex_, each waking changed_. It then runs the network loop on network_thread_, kept alive by
 * start_perpetual until the destructor. connect hands setup to that loop and blocks until the
 * state leaves connecting; next_message, wait_for_close and close wait on the same condition
 * variable, each for a bounded time.
 */
#include "support/extension_test_client.h"

#include <nlohmann/json.hpp>
#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_no_tls_client.hpp>

namespace zt::testing {

using client = websocketpp::client<websocketpp::config::asio_client>;
using websocketpp::connection_hdl;

// Keeps websocketpp types out of the header; `connection` is the handle of the latest connect,
// used by send and close.
struct extension_test_client::endpoint {
  client socket;
  connection_hdl connection;
};

extension_test_client::extension_test_client() : endpoint_(std::make_unique<endpoint>()) {
  client& socket = endpoint_->socket;
  // Its own lines would only interleave with the server's in the log.
  socket.clear_access_channels(websocketpp::log::alevel::all);
  socket.clear_error_channels(websocketpp::log::elevel::all);
  socket.init_asio();
  // Keeps run() from returning while no connection exists, so the thread started below lasts until
  // stop_perpetual.
  socket.start_perpetual();

  // Waiters for different conditions share changed_, so every change wakes all of them.
  auto set_state = [this](state next) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = next;
    changed_.notify_all();
  };
  socket.set_open_handler([set_state](connection_hdl) { set_state(state::open); });
  socket.set_fail_handler([set_state](connection_hdl) { set_state(state::failed); });
  // The close code and reason are stored before the state turns closed, so wait_for_close, woken
  // by that state, reads them.
  socket.set_close_handler([this, set_state](connection_hdl connection) {
    const client::connection_ptr closed = endpoint_->socket.get_con_from_hdl(connection);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closed_by_server_ = close_status{closed->get_remote_close_code(), closed->get_remote_close_reason()};
    }
    set_state(state::closed);
  });
  socket.set_message_handler([this](connection_hdl, client::message_ptr message) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The handler is copied and called without the lock, so it may call back into this client
    // without deadlock; messages it gets are not queued.
    if (message_handler_) {
      const auto handler = message_handler_;
      lock.unlock();
      handler(message->get_payload());
      return;
    }
    messages_.push_back(message->get_payload());
    changed_.notify_all();
  });
  network_thread_ = std::thread([this] { endpoint_->socket.run(); });
}

extension_test_client::~extension_test_client() {
  close();
  // After stop_perpetual, run() returns once no connection remains, which lets the join finish.
  endpoint_->socket.stop_perpetual();
  network_thread_.join();
}

void extension_test_client::on_message(std::function<void(const std::string&)> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  message_handler_ = std::move(handler);
}

bool extension_test_client::connect(std::uint16_t port, const std::string& target, const std::string& origin) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = state::connecting;
  }
  // The endpoint is set up on its own thread only.
  asio::post(endpoint_->socket.get_io_service(), [this, port, target, origin] {
    websocketpp::lib::error_code error;
    client& socket = endpoint_->socket;
    const client::connection_ptr connection =
        socket.get_connection("ws://127.0.0.1:" + std::to_string(port) + target, error);
    if (error) {
      std::lock_guard<std::mutex> lock(mutex_);
      state_ = state::failed;
      changed_.notify_all();
      return;
    }
    if (!origin.empty()) connection->append_header("Origin", origin);
    endpoint_->connection = connection->get_handle();
    socket.connect(connection);
  });
  std::unique_lock<std::mutex> lock(mutex_);
  // On timeout the state is still connecting and false is returned.
  changed_.wait_for(lock, patience, [this] { return state_ != state::connecting; });
  return state_ == state::open;
}

bool extension_test_client::send(const std::string& text) {
  websocketpp::lib::error_code error;
  endpoint_->socket.send(endpoint_->connection, text, websocketpp::frame::opcode::text, error);
  return !error;
}

bool extension_test_client::send_hello(const std::string& account_key, int protocol_version) {
  // The hello carries message_id 0; an address carries message_id 2.
  return send(nlohmann::json{{"message_id", 0}, {"account_key", account_key}, {"protocol_version", protocol_version}}
                  .dump());
}

bool extension_test_client::send_address(const std::string& url) {
  return send(nlohmann::json{{"message_id", 2}, {"url", url}}.dump());
}

std::optional<std::string> extension_test_client::next_message(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Messages come out in arrival order; nullopt when none arrives in time.
  if (!changed_.wait_for(lock, wait, [this] { return !messages_.empty(); })) return std::nullopt;
  std::string message = std::move(messages_.front());
  messages_.pop_front();
  return message;
}

std::optional<extension_test_client::close_status> extension_test_client::wait_for_close(
    std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!changed_.wait_for(lock, wait, [this] { return state_ == state::closed; })) return std::nullopt;
  return closed_by_server_;
}

void extension_test_client::close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only an open connection is closed, so a failed, idle or already closed one returns at once.
    if (state_ != state::open) return;
  }
  websocketpp::lib::error_code ignored;
  endpoint_->socket.close(endpoint_->connection, websocketpp::close::status::normal, "", ignored);
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, patience, [this] { return state_ == state::closed; });
}

}  // namespace zt::testing
