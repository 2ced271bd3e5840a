#include "windows/ddeml_client.h"

#include <windows.h>
// ddeml.h needs windows.h before it.
#include <ddeml.h>

#include <memory>
#include <type_traits>

#include "windows/wide_text.h"

namespace zt {
namespace {

// A client gets nothing it must answer; DDEML still wants a callback.
HDDEDATA CALLBACK ignore_transactions(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

class ddeml_instance {
 public:
  ddeml_instance() : error_(DdeInitializeW(&id_, ignore_transactions, APPCMD_CLIENTONLY, 0)) {}
  ~ddeml_instance() {
    if (error_ == DMLERR_NO_ERROR) DdeUninitialize(id_);
  }
  ddeml_instance(const ddeml_instance&) = delete;
  ddeml_instance& operator=(const ddeml_instance&) = delete;

  UINT error() const { return error_; }
  DWORD id() const { return id_; }

 private:
  DWORD id_ = 0;
  UINT error_;
};

class string_handle {
 public:
  string_handle(DWORD instance, const std::string& text)
      : instance_(instance), handle_(DdeCreateStringHandleW(instance, to_wide(text).c_str(), CP_WINUNICODE)) {}
  ~string_handle() {
    if (handle_ != nullptr) DdeFreeStringHandle(instance_, handle_);
  }
  string_handle(const string_handle&) = delete;
  string_handle& operator=(const string_handle&) = delete;

  HSZ get() const { return handle_; }

 private:
  DWORD instance_;
  HSZ handle_;
};

struct disconnect {
  void operator()(HCONV conversation) const { DdeDisconnect(conversation); }
};
using conversation_ptr = std::unique_ptr<std::remove_pointer_t<HCONV>, disconnect>;

struct free_data {
  void operator()(HDDEDATA data) const { DdeFreeDataHandle(data); }
};
using data_ptr = std::unique_ptr<std::remove_pointer_t<HDDEDATA>, free_data>;

// The string handles go as soon as the attempt is over.
conversation_ptr connect(DWORD instance, const std::string& service, const std::string& topic) {
  const string_handle service_name(instance, service);
  const string_handle topic_name(instance, topic);
  return conversation_ptr(DdeConnect(instance, service_name.get(), topic_name.get(), nullptr));
}

std::string bytes_of(HDDEDATA data) {
  const DWORD size = DdeGetData(data, nullptr, 0, 0);
  std::string bytes(size, '\0');
  if (size > 0) DdeGetData(data, reinterpret_cast<LPBYTE>(bytes.data()), size, 0);
  return bytes;
}

dde_outcome failed_at(dde_outcome::stage stage, unsigned long code) {
  dde_outcome outcome;
  outcome.reached = stage;
  outcome.code = code;
  return outcome;
}

}  // namespace

dde_outcome ddeml_client::request(const std::string& service, const std::string& topic, const std::string& item,
                                  int timeout_ms) {
  const ddeml_instance instance;
  if (instance.error() != DMLERR_NO_ERROR) {
    return failed_at(dde_outcome::stage::initialization_failed, instance.error());
  }
  const conversation_ptr conversation = connect(instance.id(), service, topic);
  if (!conversation) return failed_at(dde_outcome::stage::connection_failed, DdeGetLastError(instance.id()));
  const string_handle item_name(instance.id(), item);
  const data_ptr data(DdeClientTransaction(nullptr, 0, conversation.get(), item_name.get(), CF_TEXT, XTYP_REQUEST,
                                           static_cast<DWORD>(timeout_ms), nullptr));
  if (!data) return failed_at(dde_outcome::stage::request_failed, DdeGetLastError(instance.id()));
  dde_outcome outcome;
  outcome.data = bytes_of(data.get());
  return outcome;
}

}  // namespace zt
