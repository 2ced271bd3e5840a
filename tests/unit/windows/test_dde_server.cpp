/*
 * Runs a DDEML server on its own thread. run initialises an instance with answer as callback,
 * makes string handles for the service, the topic and the item sURL, and registers the service. It
 * then pumps messages until the destructor posts WM_QUIT, and afterwards unregisters and frees
 * them. answer reads what it needs from the thread-local state that run fills.
 */
#include "unit/windows/test_dde_server.h"

#include <ddeml.h>

#include "support/eventually.h"
#include "windows/wide_text.h"

namespace zt::testing {
namespace {

// What the server thread's DDEML callback answers from; DDEML calls it on that thread.
struct server_state {
  DWORD instance = 0;
  HSZ topic = nullptr;
  HSZ item = nullptr;
  const std::string* reply = nullptr;
  std::chrono::milliseconds delay{0};
};
// Thread-local, so servers on different threads keep separate state.
thread_local server_state state;

HDDEDATA CALLBACK answer(UINT type, UINT format, HCONV, HSZ topic, HSZ item, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  // A nonzero result accepts the connection; only the served topic is accepted.
  if (type == XTYP_CONNECT) return reinterpret_cast<HDDEDATA>(DdeCmpStringHandles(topic, state.topic) == 0);
  // Anything but a CF_TEXT request for the item gets no data.
  if (type != XTYP_REQUEST || format != CF_TEXT || DdeCmpStringHandles(item, state.item) != 0) return nullptr;
  std::this_thread::sleep_for(state.delay);
  // A copy, since DdeCreateDataHandle takes a non-const pointer. The size leaves out the
  // terminating zero, so exactly the reply's bytes go out.
  std::string bytes = *state.reply;
  return DdeCreateDataHandle(state.instance, reinterpret_cast<LPBYTE>(bytes.data()), static_cast<DWORD>(bytes.size()),
                             0, item, CF_TEXT, 0);
}

HSZ string_handle(DWORD instance, const std::string& text) {
  return DdeCreateStringHandleW(instance, to_wide(text).c_str(), CP_WINUNICODE);
}

}  // namespace

test_dde_server::test_dde_server(const std::string& service, const std::string& topic, const std::string& reply,
                                 std::chrono::milliseconds delay)
    : reply_(reply), delay_(delay) {
  thread_ = std::thread([this, service, topic] { run(service, topic); });
  eventually([this] { return started_.load(); });
}

test_dde_server::~test_dde_server() {
  // Retried until the thread has its message queue.
  eventually([this] { return PostThreadMessageW(thread_id_, WM_QUIT, 0, 0) != 0; });
  thread_.join();
}

void test_dde_server::run(const std::string& service, const std::string& topic) {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's message queue
  thread_id_ = GetCurrentThreadId();
  state.reply = &reply_;
  state.delay = delay_;
  // If initialisation fails, started_ releases the constructor with serving_ still false.
  if (DdeInitializeW(&state.instance, answer, APPCLASS_STANDARD | CBF_SKIP_ALLNOTIFICATIONS, 0) != DMLERR_NO_ERROR) {
    started_ = true;
    return;
  }
  const HSZ service_name = string_handle(state.instance, service);
  state.topic = string_handle(state.instance, topic);
  state.item = string_handle(state.instance, "sURL");
  // serving_ is set before started_, so the constructor already sees it.
  serving_ = DdeNameService(state.instance, service_name, nullptr, DNS_REGISTER) != nullptr;
  started_ = true;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DdeNameService(state.instance, service_name, nullptr, DNS_UNREGISTER);
  for (const HSZ name : {service_name, state.topic, state.item}) DdeFreeStringHandle(state.instance, name);
  DdeUninitialize(state.instance);
}

}  // namespace zt::testing
