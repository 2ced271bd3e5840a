/*
 * Runs one WQL query against ROOT\CIMV2 and returns one text property of its results. query_wmi
 * initialises COM for the call, connect_to_cimv2 creates the locator, connects and sets the
 * proxy's security, ExecQuery returns a forward-only enumerator, and last_value walks it one
 * object at a time. Each failure is logged with its HRESULT and yields an empty string, or the
 * value read so far.
 */
#include "windows/windows_wmi.h"

#include <objbase.h>
#include <wbemidl.h>
#include <wrl/client.h>

#include <optional>

#include "core/debug_log.h"
#include "windows/com_initialization.h"
#include "windows/com_values.h"
#include "windows/wide_text.h"

namespace zt {
namespace {

using Microsoft::WRL::ComPtr;

// Caps how many objects last_value reads, so the result comes from the 50th object at most.
constexpr int object_limit = 50;
// The service answers within milliseconds; a stuck one must not stall the scan for ever.
constexpr long fetch_timeout_ms = 10000;

void log_failure(const std::string& what, HRESULT result) {
  write_debug_log(what + std::to_string(static_cast<long>(result)), log_level::errors);
}

ComPtr<IWbemServices> connect_to_cimv2() {
  ComPtr<IWbemLocator> locator;
  HRESULT result = CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                    reinterpret_cast<void**>(locator.GetAddressOf()));
  if (FAILED(result)) {
    log_failure("[windows_grabber:CoCreateInstance]Failed to create IWbemLocator object. hres: ", result);
    return nullptr;
  }
  ComPtr<IWbemServices> service;
  const bstr_ptr name_space = make_bstr("ROOT\\CIMV2");
  result =
      locator->ConnectServer(name_space.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, service.GetAddressOf());
  if (FAILED(result)) {
    log_failure("[windows_grabber::locator->ConnectServer]Could not connect. hres: ", result);
    return nullptr;
  }
  // Sets call-level authentication and impersonation on the service proxy for the queries that
  // follow; the returned result is not checked.
  CoSetProxyBlanket(service.Get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                    RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
  return service;
}

// False when the property cannot be read or is not text: the walk over the objects ends.
bool read_text_property(IWbemClassObject& object, const std::wstring& property, std::string& value) {
  variant_holder content;
  const HRESULT result = object.Get(property.c_str(), 0, content.get(), nullptr, nullptr);
  if (FAILED(result)) {
    log_failure("[windows_grabber::pclsObj->Get]Query for processes failed. hres: ", result);
    return false;
  }
  // Only BSTR values count as text; numbers, null and other variant types end the walk.
  const std::optional<std::string> text = (*content).vt == VT_BSTR ? bstr_text((*content).bstrVal) : std::nullopt;
  // On failure value is left as it was, so last_value keeps the previous object's text.
  if (text) value = *text;
  return text.has_value();
}

std::string last_value(IEnumWbemClassObject& objects, const std::string& property) {
  const std::wstring wide_property = to_wide(property);
  std::string value;
  // Each object read overwrites value, so with objects A, B and C the result is C's text.
  for (int fetched = 0; fetched < object_limit; ++fetched) {
    ComPtr<IWbemClassObject> object;
    ULONG returned = 0;
    const HRESULT result = objects.Next(fetch_timeout_ms, 1, object.GetAddressOf(), &returned);
    // WBEM_S_FALSE (end reached) passes on to the returned check below; any other code, a timeout
    // included, is logged and stops the walk.
    if (result != WBEM_S_NO_ERROR && result != WBEM_S_FALSE) {
      log_failure("[windows_grabber::pEnumerator] Query for processes failed.hres:  ", result);
      break;
    }
    // Zero objects returned means the enumeration is exhausted.
    if (returned == 0 || !read_text_property(*object.Get(), wide_property, value)) break;
  }
  return value;
}

}  // namespace

std::string query_wmi(const std::string& query, const std::string& property) {
  // Declared first so it is destroyed last, after service and objects have released their
  // interfaces.
  const com_initialization com;
  if (FAILED(com.result())) {
    write_debug_log("[windows_grabber]Failed to initialize COM library. Error code = " +
                        std::to_string(static_cast<long>(com.result())),
                    log_level::warnings);
    return std::string();
  }
  const ComPtr<IWbemServices> service = connect_to_cimv2();
  if (!service) return std::string();
  ComPtr<IEnumWbemClassObject> objects;
  const bstr_ptr language = make_bstr("WQL");
  const bstr_ptr text = make_bstr(query);
  const HRESULT result =
      service->ExecQuery(language.get(), text.get(), WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr,
                         objects.GetAddressOf());
  if (FAILED(result)) {
    log_failure("[windows_grabber::service->ExecQuery] Query for processes failed. hres: ", result);
    return std::string();
  }
  return last_value(*objects.Get(), property);
}

}  // namespace zt
