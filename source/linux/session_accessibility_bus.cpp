#include "linux/session_accessibility_bus.h"

#include <gio/gio.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/debug_log.h"

namespace zt {
namespace {

// A bus that does not answer within this is taken as absent.
constexpr int call_timeout_ms = 2000;

struct connection_closer {
  void operator()(GDBusConnection* connection) const {
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
  }
};
using bus_connection = std::unique_ptr<GDBusConnection, connection_closer>;

// The error's message, freeing it.
std::string message_of(GError* error) {
  const std::string message = error->message;
  g_error_free(error);
  return message;
}

// A private connection (the process-wide shared one would keep the first bus for good).
bus_connection connect(const char* address, std::string& failure) {
  GError* error = nullptr;
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (connection == nullptr) failure = message_of(error);
  return bus_connection(connection);
}

bus_connection connect_session_bus(std::string& failure) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || *address == '\0') {
    failure = "DBUS_SESSION_BUS_ADDRESS is not set";
    return nullptr;
  }
  return connect(address, failure);
}

// Calls `method` of `interface` on the accessibility bus's launcher; the reply, or null with
// `failure` set.
GVariant* call_launcher(GDBusConnection* session, const char* interface, const char* method, GVariant* arguments,
                        const GVariantType* reply_type, std::string& failure) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(session, "org.a11y.Bus", "/org/a11y/bus", interface, method, arguments,
                                                reply_type, G_DBUS_CALL_FLAGS_NONE, call_timeout_ms, nullptr, &error);
  if (reply == nullptr) failure = message_of(error);
  return reply;
}

bool switch_on(std::string& failure) {
  const bus_connection session = connect_session_bus(failure);
  if (!session) return false;
  GVariant* reply = call_launcher(session.get(), "org.freedesktop.DBus.Properties", "Set",
                                  g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(TRUE)),
                                  nullptr, failure);
  if (reply == nullptr) return false;
  g_variant_unref(reply);
  return true;
}

bool reachable(std::string& failure) {
  const bus_connection session = connect_session_bus(failure);
  if (!session) return false;
  GVariant* reply =
      call_launcher(session.get(), "org.a11y.Bus", "GetAddress", nullptr, G_VARIANT_TYPE("(s)"), failure);
  if (reply == nullptr) return false;
  const gchar* address = nullptr;
  g_variant_get(reply, "(&s)", &address);
  const bool connected = connect(address, failure) != nullptr;
  g_variant_unref(reply);
  return connected;
}

}  // namespace

bool switch_on_session_accessibility() {
  std::string failure;
  if (switch_on(failure)) {
    write_debug_log("[session_accessibility] switched accessibility on for the session", log_level::lifetime);
    return true;
  }
  write_debug_log("[session_accessibility] cannot switch accessibility on (" + failure +
                      "); web addresses are not read from browser windows",
                  log_level::errors);
  return false;
}

bool accessibility_bus_reachable() {
  std::string failure;
  if (reachable(failure)) return true;
  write_debug_log("[session_accessibility] no accessibility bus: " + failure, log_level::url_capturing);
  return false;
}

}  // namespace zt
