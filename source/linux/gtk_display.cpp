#include "linux/gtk_display.h"

#include <gtk/gtk.h>

namespace zt {

bool open_gtk_display() {
  g_setenv("NO_AT_BRIDGE", "1", TRUE);
  return gtk_init_check(nullptr, nullptr);
}

}  // namespace zt
