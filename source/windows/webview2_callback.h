#pragma once
// A WebView2 completion or event handler that runs a function: the control calls Invoke on the
// main thread's message loop, with the arguments its interface declares.

#include <windows.h>
#include <unknwn.h>

#include <atomic>
#include <functional>
#include <utility>

#include <wrl/client.h>

namespace zt::webview2 {

template <typename Interface, typename... Arguments>
class callback final : public Interface {
 public:
  callback(const GUID& iid, std::function<HRESULT(Arguments...)> run) : iid_(iid), run_(std::move(run)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualGUID(iid, iid_) || IsEqualGUID(iid, IID_IUnknown)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Arguments... arguments) override { return run_(arguments...); }

 private:
  ~callback() = default;

  const GUID iid_;
  const std::function<HRESULT(Arguments...)> run_;
  std::atomic<ULONG> references_{1};
};

// The arguments are named by the caller, not deduced from the function (a lambda has no signature).
template <typename T>
struct named {
  using type = T;
};

// The handler, owned by the returned pointer; the control keeps its own reference while it needs it.
template <typename Interface, typename... Arguments>
Microsoft::WRL::ComPtr<Interface> make_callback(const GUID& iid,
                                                typename named<std::function<HRESULT(Arguments...)>>::type run) {
  Microsoft::WRL::ComPtr<Interface> handler;
  handler.Attach(new callback<Interface, Arguments...>(iid, std::move(run)));
  return handler;
}

}  // namespace zt::webview2
