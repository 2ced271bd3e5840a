#pragma once
// What the daemon's three loops do in one iteration. The scanner, the pusher and the puller
// implement these; tests supply their own to exercise the loops' timing and failure rules.

namespace zt {

class scan_work {
 public:
  virtual ~scan_work() = default;
  virtual void scan() = 0;
  // Completes the record still open, at shutdown, so that the current activity is not lost.
  virtual void finish() {}
};

class push_work {
 public:
  virtual ~push_work() = default;
  virtual void shove() = 0;
};

class pull_work {
 public:
  virtual ~pull_work() = default;
  virtual void update_idle_activity_list() = 0;
  virtual void pull_and_queue_user_global_state() = 0;
  virtual void pull_config() = 0;
  virtual void update_browser_support() = 0;
  virtual void pull_messages() = 0;
};

}  // namespace zt
