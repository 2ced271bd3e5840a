/*
 * Uploads the debug log through the host's optional send service and reports the result; having no
 * service counts as not sent.
 */
#include "ui/debug_log_upload.h"

#include "ui/ui.h"

namespace zt {

void send_debug_log_for_support(ui& host) {
  const auto& send = host.services().send_debug_log;
  const bool sent = send && send();
  host.show_message(sent ? debug_log_sent_message : debug_log_not_sent_message, "");
}

}  // namespace zt
