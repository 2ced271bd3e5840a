// A stand-in for WebView2Loader.dll, loaded by the client from its program folder in tests. The
// runtime it reports comes from ZENTLOW_TEST_WEBVIEW2_VERSION: without it, no runtime is
// installed, as on a machine that has the loader beside the program but never got WebView2.
#include <windows.h>
#include <objbase.h>

#include <cstring>
#include <cwchar>

namespace {

constexpr HRESULT runtime_not_installed = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE GetAvailableCoreWebView2BrowserVersionString(LPCWSTR,
                                                                                                    LPWSTR* version) {
  *version = nullptr;
  wchar_t installed[64] = {};
  if (!GetEnvironmentVariableW(L"ZENTLOW_TEST_WEBVIEW2_VERSION", installed, 64)) return runtime_not_installed;
  const size_t bytes = (std::wcslen(installed) + 1) * sizeof(wchar_t);
  *version = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!*version) return E_OUTOFMEMORY;
  std::memcpy(*version, installed, bytes);
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(LPCWSTR, LPCWSTR,
                                                                                                IUnknown*, IUnknown*) {
  return runtime_not_installed;
}
