// The instance lock is an exclusive flock on a file in the configuration folder; the URI slot
// is a POSIX shared-memory object, guarded across processes by an flock on itself.
#include "lifecycle/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/debug_log.h"
#include "core/private_files.h"
#include "core/paths.h"

namespace zt {
namespace {

std::string error_suffix(int error) {
  return std::to_string(error) + "   - " + std::strerror(error);
}

// In the folder the lock guards, so that every client writing there meets the same file.
std::string instance_lock_path() {
  const std::string folder = configuration_directory();
  std::error_code ignored;
  platform::create_private_directories(folder, ignored);
  return folder + "/zentlow.lock";
}

class flock_instance_lock final : public instance_lock {
 public:
  explicit flock_instance_lock(std::string path) : path_(std::move(path)) {}
  ~flock_instance_lock() override {
    if (fd_ >= 0) close(fd_);
  }

  bool try_acquire() override {
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
      // Without a lock file nothing can tell two instances apart; run rather than refuse.
      write_debug_log("Unable to open the instance lock " + path_ + ". Error: " + error_suffix(errno),
                      log_level::errors);
      return true;
    }
    return flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }

 private:
  const std::string path_;
  int fd_ = -1;
};

class shared_memory_uri_slot final : public uri_slot {
 public:
  explicit shared_memory_uri_slot(std::string name) : name_(std::move(name)) {}
  ~shared_memory_uri_slot() override { release(); }

  bool create() override {
    fd_ = shm_open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0 || ftruncate(fd_, size) != 0) {
      write_debug_log("ERROR: Failed to create Memory Mapped File. Error: " + error_suffix(errno), log_level::errors);
      release();
      return false;
    }
    created_ = true;
    if (!map()) return false;
    // A crashed predecessor may have left a URI behind.
    access([](char* region) { std::memset(region, 0, size); });
    return true;
  }

  bool open() override {
    fd_ = shm_open(name_.c_str(), O_RDWR | O_CLOEXEC, 0);
    struct stat info {};
    if (fd_ < 0 || fstat(fd_, &info) != 0 || static_cast<std::size_t>(info.st_size) < size) {
      write_debug_log("ERROR: Failed to open the Memory Mapped File. Error: " + error_suffix(fd_ < 0 ? errno : EINVAL),
                      log_level::errors);
      release();
      return false;
    }
    return map();
  }

  bool is_mapped() const override { return view_ != nullptr; }

  void access(const std::function<void(char* region)>& use) override {
    if (view_ == nullptr) return;
    flock(fd_, LOCK_EX);
    use(view_);
    flock(fd_, LOCK_UN);
  }

  void release() override {
    if (view_ != nullptr) munmap(view_, size);
    view_ = nullptr;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (created_) shm_unlink(name_.c_str());
    created_ = false;
  }

 private:
  bool map() {
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (view == MAP_FAILED) {
      write_debug_log("ERROR: Failed to open memory buffer for Memory Mapped file. Error: " + error_suffix(errno),
                      log_level::errors);
      release();
      return false;
    }
    view_ = static_cast<char*>(view);
    return true;
  }

  const std::string name_;
  int fd_ = -1;
  bool created_ = false;
  char* view_ = nullptr;
};

std::string user_scoped(const std::string& scope) { return "zentlow-" + std::to_string(getuid()) + "-" + scope; }

}  // namespace

std::unique_ptr<instance_lock> make_instance_lock() {
  return std::make_unique<flock_instance_lock>(instance_lock_path());
}

std::unique_ptr<uri_slot> make_uri_slot(const std::string& scope) {
  return std::make_unique<shared_memory_uri_slot>("/" + user_scoped(scope) + "-ZentFile");
}

}  // namespace zt
