#include "linux/sound_file_player.h"

#include <canberra.h>

#include <memory>

#include "core/debug_log.h"

namespace zt {

sound_file_player canberra_sound_player() {
  ca_context* created = nullptr;
  if (const int result = ca_context_create(&created); result != CA_SUCCESS) {
    write_debug_log(std::string("[sound_file_player] no sound system: ") + ca_strerror(result), log_level::errors);
    return [](const std::string&) { return false; };
  }
  std::shared_ptr<ca_context> context(created, ca_context_destroy);
  return [context](const std::string& path) {
    const int result = ca_context_play(context.get(), 0, CA_PROP_MEDIA_FILENAME, path.c_str(), CA_PROP_MEDIA_ROLE,
                                       "event", nullptr);
    if (result != CA_SUCCESS) {
      write_debug_log("[sound_file_player] " + path + ": " + ca_strerror(result), log_level::errors);
    }
    return result == CA_SUCCESS;
  };
}

}  // namespace zt
