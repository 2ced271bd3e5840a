/*
 * Gives a test a registry key whose name is unique to its process and object, writes string and
 * DWORD values into it, and deletes the key with its whole subtree on destruction.
 */
#include "unit/windows/scratch_registry_key.h"

#include <atomic>
#include <stdexcept>

namespace zt::testing {
namespace {

std::wstring unique_key_path() {
  // The atomic counter keeps keys made on several threads of one process distinct, and the process
  // ID keeps parallel test processes apart.
  static std::atomic<unsigned> made{0};
  return L"Software\\ZentlowTests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++made);
}

}  // namespace

scratch_registry_key::scratch_registry_key(HKEY root, REGSAM view) : root_(root), view_(view), path_(unique_key_path()) {
  // The view flag is combined with the access rights, so the 32- or 64-bit view is opened as
  // asked; a failure throws, so a constructed object always holds an open key.
  if (RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view_, nullptr, &key_, nullptr) !=
      ERROR_SUCCESS) {
    throw std::runtime_error("cannot create the test's registry key");
  }
}

scratch_registry_key::~scratch_registry_key() {
  // Empties the key through its open handle first, because RegDeleteKeyExW only removes a key with
  // no subkeys; the key itself is then deleted by path in the same view.
  RegDeleteTreeW(key_, nullptr);
  RegCloseKey(key_);
  RegDeleteKeyExW(root_, path_.c_str(), view_, 0);
}

// The size counts the terminating null, in bytes, as REG_SZ expects: "ab" gives (2 + 1) * 2 = 6.
void scratch_registry_key::set_text(const std::wstring& name, const std::wstring& text) {
  set(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void scratch_registry_key::set_number(const std::wstring& name, DWORD number) {
  set(name, REG_DWORD, &number, sizeof number);
}

void scratch_registry_key::set(const std::wstring& name, DWORD type, const void* data, DWORD size) {
  // Any failure throws, so a test never runs against a value it did not get.
  if (RegSetValueExW(key_, name.c_str(), 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot write the test's registry value");
  }
}

}  // namespace zt::testing
