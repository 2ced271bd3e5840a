#include "windows/directory_identity_windows.h"

#include <windows.h>

#include "windows/unique_handle.h"
#include "windows/wide_text.h"

namespace zt {

std::optional<directory_identity> windows_directory_identity(const std::string& directory) {
  // Backup semantics open directories; full sharing keeps the query from disturbing anyone.
  const unique_handle opened(CreateFileW(to_wide(directory).c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!opened) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(opened.get(), &information)) return std::nullopt;
  return directory_identity{information.dwVolumeSerialNumber,
                            (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

}  // namespace zt
