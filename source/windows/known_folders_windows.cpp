#include "core/known_folders.h"

#include <windows.h>
#include <shlobj.h>

#include "windows/windows_paths.h"

namespace zt::platform {
namespace {

// Win32 calls that fill a caller's buffer and return the length they wrote, or the size they
// need when it does not fit; grows the buffer until the whole text fits.
template <typename Fill>
std::wstring filled_text(Fill fill) {
  std::wstring text(MAX_PATH, L'\0');
  for (;;) {
    const DWORD written = fill(text.data(), static_cast<DWORD>(text.size()));
    if (written == 0) return {};
    if (written < text.size()) {
      text.resize(written);
      return text;
    }
    text.resize(text.size() * 2);
  }
}

}  // namespace

std::string local_app_data_directory() {
  wchar_t* folder = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder);
  std::string path = SUCCEEDED(result) && folder != nullptr ? client_path(folder) : std::string();
  CoTaskMemFree(folder);  // the shell may hand out a buffer even when it fails
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string running_program_path() {
  // GetModuleFileNameW returns the buffer's size, text cut, when the path does not fit.
  return client_path(filled_text([](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); }));
}

std::string system_temporary_directory() {
  std::string directory = client_path(filled_text([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); }));
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory;
}

}  // namespace zt::platform
