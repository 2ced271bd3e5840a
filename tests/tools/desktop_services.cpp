// Stand-ins for what a desktop session offers on its bus, for the tray and notification tests:
// --watcher owns org.kde.StatusNotifierWatcher with a host registered, --notifications owns
// org.freedesktop.Notifications. Prints "ready" once it owns its names, then one line per call:
// "registered SERVICE OBJECT-PATH" for an item, and a JSON object (app_name, replaces_id,
// app_icon, summary, body, hints) for each notification.
#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// Introspection data for the watcher object; serve() exports only its first interface.
constexpr const char* watcher_xml = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  </interface>
</node>)";

// Declares Notify's eight inputs in the order that on_notifications_call unpacks them: app name,
// replaced id, icon, summary, body, actions, hints and timeout.
constexpr const char* notifications_xml = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>)";

// The name callbacks run only once the main loop starts, after every serve() call has counted its
// name here, so "ready" comes after all requested names are owned.
int names_pending = 0;
// Each Notify call gets the next id, whatever replaces_id asked for.
guint32 last_notification = 0;

void print_line(const std::string& line) {
  std::printf("%s\n", line.c_str());
  // Flushing each line lets a test reading a pipe see it at once.
  std::fflush(stdout);
}

void on_watcher_call(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  if (std::strcmp(method, "RegisterStatusNotifierItem") == 0) {
    const gchar* path = nullptr;
    // The & conversion borrows the string from parameters rather than copying it.
    g_variant_get(parameters, "(&s)", &path);
    // Items name either their object path (on the caller's connection) or a bus name.
    const std::string item = path[0] == '/' ? std::string(sender) + " " + path : std::string(path) + " /StatusNotifierItem";
    g_dbus_connection_emit_signal(bus, nullptr, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                  "StatusNotifierItemRegistered", g_variant_new("(s)", item.c_str()), nullptr);
    print_line("registered " + item);
  }
  // Every watcher method, including RegisterStatusNotifierHost, gets an empty success reply.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* on_watcher_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                              GError**, gpointer) {
  if (std::strcmp(name, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
  if (std::strcmp(name, "ProtocolVersion") == 0) return g_variant_new_int32(0);
  // RegisteredStatusNotifierItems reads as an empty list, even after items have registered.
  return g_variant_new_strv(nullptr, 0);
}

nlohmann::json hints_of(GVariant* hints) {
  nlohmann::json values = nlohmann::json::object();
  GVariantIter iter;
  g_variant_iter_init(&iter, hints);
  const gchar* key = nullptr;
  GVariant* value = nullptr;
  while (g_variant_iter_next(&iter, "{&sv}", &key, &value)) {
    // Each hint value is printed in GVariant text form without type annotations, so the JSON holds
    // only strings.
    gchar* text = g_variant_print(value, FALSE);
    values[key] = text;
    g_free(text);
    // g_variant_iter_next hands back a new reference to each value, which is released here; the
    // key is borrowed.
    g_variant_unref(value);
  }
  return values;
}

void on_notifications_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  if (std::strcmp(method, "Notify") == 0) {
    const gchar *app_name, *icon, *summary, *body;
    guint32 replaces_id = 0;
    GVariant* actions = nullptr;
    GVariant* hints = nullptr;
    gint32 timeout = 0;
    // The @ conversions give new references to actions and hints, which are released below. The &
    // strings are borrowed from parameters.
    g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app_name, &replaces_id, &icon, &summary, &body, &actions,
                  &hints, &timeout);
    print_line(nlohmann::json{{"app_name", app_name},
                              {"replaces_id", replaces_id},
                              {"app_icon", icon},
                              {"summary", summary},
                              {"body", body},
                              {"hints", hints_of(hints)}}
                   .dump());
    g_variant_unref(actions);
    g_variant_unref(hints);
    // The pre-increment makes the first returned id 1.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++last_notification));
  } else if (std::strcmp(method, "GetCapabilities") == 0) {
    // The terminating null is what the ^as conversion needs to find the end of the array.
    const gchar* capabilities[] = {"body", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
  } else if (std::strcmp(method, "GetServerInformation") == 0) {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "stand-in", "zentlow", "1", "1.2"));
  } else {
    // CloseNotification and any other method get an empty reply.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

void on_name_acquired(GDBusConnection*, const gchar*, gpointer) {
  if (--names_pending == 0) print_line("ready");
}

void on_name_lost(GDBusConnection*, const gchar* name, gpointer) {
  std::fprintf(stderr, "could not own %s\n", name);
  // Exits at once, so a test waiting for "ready" sees the process end instead.
  std::exit(1);
}

void serve(GDBusConnection* bus, const char* xml, const char* path, const char* name,
           const GDBusInterfaceVTable& vtable) {
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
  g_dbus_connection_register_object(bus, path, node->interfaces[0], &vtable, nullptr, nullptr, nullptr);
  g_dbus_node_info_unref(node);
  ++names_pending;
  // Ownership is requested asynchronously, and its callbacks fire from the main loop.
  g_bus_own_name_on_connection(bus, name, G_BUS_NAME_OWNER_FLAGS_NONE, on_name_acquired, on_name_lost, nullptr,
                               nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Connects synchronously; any failure shows only as a null result.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) {
    std::fprintf(stderr, "no session bus\n");
    return 1;
  }
  // Only the watcher answers property reads; neither object accepts property writes.
  const GDBusInterfaceVTable watcher{on_watcher_call, on_watcher_property, nullptr, {}};
  const GDBusInterfaceVTable notifications{on_notifications_call, nullptr, nullptr, {}};
  // Each flag starts one service. With no flags, no name is owned and "ready" never prints, while
  // the loop still runs.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--watcher") == 0) {
      serve(bus, watcher_xml, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher", watcher);
    } else if (std::strcmp(argv[i], "--notifications") == 0) {
      serve(bus, notifications_xml, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
            notifications);
    } else {
      std::fprintf(stderr, "usage: %s [--watcher] [--notifications]\n", argv[0]);
      return 2;
    }
  }
  // Runs until the process is killed or a name is lost; the callbacks do all the work.
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}
