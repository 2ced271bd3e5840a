/*
 * Makes the test browser program the HKEY_LOCAL_MACHINE https handler for the object's lifetime.
 * The constructor copies the existing association tree to a per-process key under
 * HKEY_CURRENT_USER, deletes it, and writes a description and an open command. The destructor
 * deletes the stub and copies the saved tree back. The browser is given the record file's path,
 * which addresses reads back line by line.
 */
#include "unit/windows/stub_browser.h"

#include <windows.h>

#include <fstream>

#include "core/paths.h"
#include "unit/windows/windows_test_window_program.h"
#include "windows/wide_text.h"

namespace zt::testing {
namespace {

// Wine's shell reads the machine's associations only, so the test takes the machine's https
// association over and puts it back afterwards.
constexpr const wchar_t* scheme_key = L"Software\\Classes\\https";

bool set_default_value(const std::wstring& below_scheme, const std::wstring& value) {
  HKEY key = nullptr;
  const std::wstring path = scheme_key + below_scheme;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  // The size counts the terminating zero in bytes: a 3-character value takes 4 * sizeof(wchar_t)
  // bytes.
  const LSTATUS status = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

// Copies the tree at `from` to `to` (made if missing); true when it was copied.
bool copy_tree(HKEY from_root, const std::wstring& from, HKEY to_root, const std::wstring& to) {
  HKEY source = nullptr;
  HKEY target = nullptr;
  bool copied = false;
  if (RegOpenKeyExW(from_root, from.c_str(), 0, KEY_READ, &source) == ERROR_SUCCESS &&
      RegCreateKeyExW(to_root, to.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target, nullptr) == ERROR_SUCCESS) {
    copied = RegCopyTreeW(source, nullptr, target) == ERROR_SUCCESS;
  }
  if (source) RegCloseKey(source);
  if (target) RegCloseKey(target);
  return copied;
}

}  // namespace

stub_browser::stub_browser()
    : record_(temporary_directory() + "zentlow-test-browser-" + std::to_string(GetCurrentProcessId()) + ".txt"),
      saved_association_(L"Software\\zentlow-test-https-association-" + std::to_wstring(GetCurrentProcessId())) {
  // saved_ stays false when the machine had no https association, and then the destructor only
  // deletes.
  saved_ = copy_tree(HKEY_LOCAL_MACHINE, scheme_key, HKEY_CURRENT_USER, saved_association_);
  // Deleting first keeps none of the old subkeys next to the stub's.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, scheme_key);
  // The shell puts the address it opens in place of %1.
  const std::wstring browser = L"\"" + folder_of_this_program() + L"zentlow-test-browser.exe\" \"" +
                               to_wide(record_) + L"\" \"%1\"";
  ready_ = set_default_value(L"", L"URL:HyperText Transfer Protocol with Privacy") &&
           set_default_value(L"\\shell\\open\\command", browser);
}

stub_browser::~stub_browser() {
  // The stub goes first, so the copy back lands in an empty key.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, scheme_key);
  if (saved_) copy_tree(HKEY_CURRENT_USER, saved_association_, HKEY_LOCAL_MACHINE, scheme_key);
  RegDeleteTreeW(HKEY_CURRENT_USER, saved_association_.c_str());
  DeleteFileW(to_wide(record_).c_str());
}

std::vector<std::string> stub_browser::addresses() const {
  std::vector<std::string> lines;
  std::ifstream record(record_);
  // A missing record file, as when nothing was opened, gives no lines.
  for (std::string line; std::getline(record, line);) lines.push_back(line);
  return lines;
}

}  // namespace zt::testing
