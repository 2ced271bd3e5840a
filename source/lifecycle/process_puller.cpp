#include "lifecycle/process_puller.h"

#include "focus/focus_manager.h"
#include "lifecycle/process_update.h"
#include "ui/ui.h"

namespace zt {

std::unique_ptr<puller> make_process_puller() {
  puller_followups followups;
  followups.update_client = update_client;
  followups.refresh_block_list = [] { FocusManager::instance().refreshBlockList(); };
  return std::make_unique<puller>(config::instance(), ui_instance(), network_pull_service(), std::move(followups));
}

}  // namespace zt
