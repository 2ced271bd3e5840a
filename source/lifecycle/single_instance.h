#pragma once
// The operating-system objects that keep one client per session and carry a zentlow:// URI
// from a second launch to the running one. Each platform supplies them.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace zt {

// Held by the running instance for its whole life. The system releases it when the process
// ends, so a crashed instance never blocks the next start.
class instance_lock {
 public:
  virtual ~instance_lock() = default;
  // False when another process holds the lock.
  virtual bool try_acquire() = 0;
};

// A named shared region of `size` bytes holding at most one zero-terminated URI.
class uri_slot {
 public:
  static constexpr std::size_t size = 2048;

  virtual ~uri_slot() = default;
  // The running instance makes the region (emptied); a second instance opens it. Both log
  // their failures and return false.
  virtual bool create() = 0;
  virtual bool open() = 0;
  virtual bool is_mapped() const = 0;
  // Runs `use` on the whole region while no other process touches it.
  virtual void access(const std::function<void(char* region)>& use) = 0;
  // Unmaps and closes what is held; the creator also removes the name.
  virtual void release() = 0;
};

// The lock belongs to the configuration folder: two clients that share one exclude each other
// whatever else differs in their environments, and clients with different folders do not meet.
std::unique_ptr<instance_lock> make_instance_lock();
// `scope` names the slot of the instance that holds the lock (see instance_scope()).
std::unique_ptr<uri_slot> make_uri_slot(const std::string& scope);

}  // namespace zt
