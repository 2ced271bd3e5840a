#pragma once
// The help window's "Send Debug Log": the upload and what the user is told about it.

namespace zt {

class ui;

constexpr const char* debug_log_sent_message = "Debug log was successfully received by the server.";
constexpr const char* debug_log_not_sent_message =
    "There was a problem sending the debug log server. The location of the debug log is displayed on the "
    "diagnostics window. You can attach the file to a support ticket.";

// Uploads the debug log through `host`'s service and says in a message box (no caption)
// whether the service received it.
void send_debug_log_for_support(ui& host);

}  // namespace zt
