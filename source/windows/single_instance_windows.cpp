// The instance lock is a named mutex whose name exists while a process holds it; the URI slot
// is a page-file-backed named file mapping, guarded across processes by a second named mutex.
// The names are the fixed ones the installer and earlier clients know. Without a namespace
// prefix they live in the session's own namespace, which is the scope on Windows: one client
// per session, whose user has one configuration folder.
#include "lifecycle/single_instance.h"

#include <windows.h>

#include <cstring>

#include "core/debug_log.h"
#include "windows/unique_handle.h"
#include "windows/wide_text.h"
#include "windows/windows_error_text.h"

namespace zt {
namespace {

// The other side holds the region only for one copy; a holder that takes longer has hung.
constexpr DWORD region_lock_patience_ms = 2000;

void log_failure(const std::string& what) {
  write_debug_log(what + windows_error_suffix(GetLastError()), log_level::errors);
}

class named_mutex_instance_lock final : public instance_lock {
 public:
  explicit named_mutex_instance_lock(std::wstring name) : name_(std::move(name)) {}

  bool try_acquire() override {
    if (mutex_) return true;
    unique_handle mutex(CreateMutexW(nullptr, TRUE, name_.c_str()));
    const DWORD error = GetLastError();
    if (mutex && error != ERROR_ALREADY_EXISTS) {
      mutex_ = std::move(mutex);  // kept for the process's life; the system closes it at exit
      return true;
    }
    if (mutex || error == ERROR_ACCESS_DENIED) return false;  // another process holds the name
    // Without the mutex nothing can tell two instances apart; run rather than refuse.
    write_debug_log("Unable to create the instance mutex " + to_utf8(name_) + ". Error: " + windows_error_suffix(error),
                    log_level::errors);
    return true;
  }

 private:
  const std::wstring name_;
  unique_handle mutex_;
};

class file_mapping_uri_slot final : public uri_slot {
 public:
  explicit file_mapping_uri_slot(const std::wstring& name) : mapping_name_(name), lock_name_(name + L"-lock") {}
  ~file_mapping_uri_slot() override { release(); }

  bool create() override {
    if (!take_region_lock()) return false;
    mapping_.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, mapping_name_.c_str()));
    if (!mapping_) {
      log_failure("ERROR: Failed to create Memory Mapped File. Error: ");
      release();
      return false;
    }
    if (!map()) return false;
    // A launch that still holds the region open may have left a URI behind.
    access([](char* region) { std::memset(region, 0, size); });
    return true;
  }

  bool open() override {
    if (!take_region_lock()) return false;
    mapping_.reset(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, mapping_name_.c_str()));
    if (!mapping_) {
      log_failure("ERROR: Failed to open the Memory Mapped File. Error: ");
      release();
      return false;
    }
    return map();
  }

  bool is_mapped() const override { return view_ != nullptr; }

  void access(const std::function<void(char* region)>& use) override {
    if (view_ == nullptr) return;
    const DWORD waited = WaitForSingleObject(region_lock_.get(), region_lock_patience_ms);
    // An abandoned lock is ours now: its holder ended, and every reader copes with any content.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
      write_debug_log("The Memory Mapped file stayed locked; left untouched.", log_level::errors);
      return;
    }
    use(view_);
    ReleaseMutex(region_lock_.get());
  }

  // The names go with the last handle to them.
  void release() override {
    if (view_ != nullptr) UnmapViewOfFile(view_);
    view_ = nullptr;
    mapping_.reset();
    region_lock_.reset();
  }

 private:
  // Made by whichever side comes first, so the creator and an opener never wait on each other.
  bool take_region_lock() {
    region_lock_.reset(CreateMutexW(nullptr, FALSE, lock_name_.c_str()));
    if (region_lock_) return true;
    log_failure("ERROR: Failed to create the Memory Mapped file's lock. Error: ");
    return false;
  }

  bool map() {
    view_ = static_cast<char*>(MapViewOfFile(mapping_.get(), FILE_MAP_ALL_ACCESS, 0, 0, size));
    if (view_ != nullptr) return true;
    log_failure("ERROR: Failed to open memory buffer for Memory Mapped file. Error: ");
    release();
    return false;
  }

  const std::wstring mapping_name_;
  const std::wstring lock_name_;
  unique_handle region_lock_;
  unique_handle mapping_;
  char* view_ = nullptr;
};

}  // namespace

std::unique_ptr<instance_lock> make_instance_lock() {
  return std::make_unique<named_mutex_instance_lock>(L"ZentlowMutex");
}

std::unique_ptr<uri_slot> make_uri_slot(const std::string&) {
  return std::make_unique<file_mapping_uri_slot>(L"ZentFile");
}

}  // namespace zt
