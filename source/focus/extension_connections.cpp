#include "focus/extension_connections.h"

#include <algorithm>

#include "core/debug_log.h"

namespace zt {
namespace {

bool same_connection(const extension_connections::handle& a, const extension_connections::handle& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

std::string connection_count(std::size_t count) { return std::to_string(count) + " connection(s)"; }

}  // namespace

extension_connections::record* extension_connections::find(const handle& connection) {
  const auto found = std::find_if(connections_.begin(), connections_.end(),
                                  [&](const record& r) { return same_connection(r.connection, connection); });
  return found == connections_.end() ? nullptr : &*found;
}

void extension_connections::add(const handle& connection) {
  std::lock_guard<std::mutex> lock(connections_lock_);
  connections_.push_back(record{connection});
  write_debug_log("[websocket server] Extension connecting (" + connection_count(connections_.size()) + ")",
                  log_level::url_capturing);
}

void extension_connections::remove(const handle& connection, const std::string& word) {
  std::lock_guard<std::mutex> lock(connections_lock_);
  std::string message = "[websocket server] Extension connection " + word;
  if (record* found = find(connection)) {
    connections_.erase(connections_.begin() + (found - connections_.data()));
  } else {
    message += " (was not in the list)";
  }
  if (same_connection(current_url_connection_, connection)) {
    current_url_.clear();
    current_url_connection_.reset();
    message += ", current URL cleared";
  }
  write_debug_log(message + " (" + connection_count(connections_.size()) + " left)", log_level::url_capturing);
}

void extension_connections::set_valid(const handle& connection, bool valid) {
  std::lock_guard<std::mutex> lock(connections_lock_);
  if (record* found = find(connection)) {
    found->valid = valid;
    found->greeted = true;
  }
}

bool extension_connections::greeted(const handle& connection) {
  std::lock_guard<std::mutex> lock(connections_lock_);
  const record* found = find(connection);
  return found == nullptr || found->greeted;
}

bool extension_connections::set_current_url(const handle& connection, std::string url, time_point reported_at) {
  std::lock_guard<std::mutex> lock(connections_lock_);
  const record* sender = find(connection);
  if (sender == nullptr || !sender->valid) return false;
  current_url_ = std::move(url);
  current_url_connection_ = connection;
  current_url_time_ = reported_at;
  return true;
}

extension_server::current_address extension_connections::current_url(time_point at, duration lifetime) {
  std::lock_guard<std::mutex> lock(connections_lock_);
  const bool open = find(current_url_connection_) != nullptr;
  return {current_url_, !current_url_.empty() && open && at - current_url_time_ <= lifetime};
}

std::vector<extension_connections::handle> extension_connections::handles() {
  std::lock_guard<std::mutex> lock(connections_lock_);
  std::vector<handle> copy;
  for (const record& r : connections_) copy.push_back(r.connection);
  return copy;
}

bool extension_connections::send_to_valid(const std::function<bool(const handle&)>& send) {
  std::lock_guard<std::mutex> lock(connections_lock_);
  return std::all_of(connections_.begin(), connections_.end(),
                     [&](const record& r) { return !r.valid || send(r.connection); });
}

}  // namespace zt
