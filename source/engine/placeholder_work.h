#pragma once
// Stand-ins for the pusher and the puller until they exist: the loops run with their real
// timing and do no work.

#include "engine/daemon_work.h"

namespace zt {

class placeholder_pusher final : public push_work {
 public:
  void shove() override {}
};

class placeholder_puller final : public pull_work {
 public:
  void update_idle_activity_list() override {}
  void pull_and_queue_user_global_state() override {}
  void pull_config() override {}
  void update_browser_support() override {}
  void pull_messages() override {}
};

}  // namespace zt
