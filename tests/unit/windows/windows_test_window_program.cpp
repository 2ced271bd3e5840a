/*
 * Runs a helper program as a child process with its standard input and output on anonymous pipes,
 * and gathers what it prints on a background thread. The constructor builds both pipes, starts the
 * child, moves the test's pipe ends into members and starts read_output. read_output cuts the byte
 * stream at line feeds into lines_ under mutex_ and wakes waiters on line_arrived_, and output,
 * line_after and wait_for_line read lines_ under that same mutex. The destructor closes the input
 * pipe first, then waits for the child or terminates it, then joins the reader. A second class
 * copies the program under another name into a temporary folder that belongs to this process.
 */
#include "unit/windows/windows_test_window_program.h"

#include <algorithm>

#include "windows/wide_text.h"

namespace zt::testing {

std::wstring folder_of_this_program() {
  wchar_t path[MAX_PATH] = {};
  // GetModuleFileNameW returns the number of characters it copied, so the string holds exactly the
  // path. On failure it returns 0 and full is empty.
  const std::wstring full(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  // Keeps the trailing backslash: for C:\b\t.exe the last backslash is at index 4, so substr(0, 5)
  // gives C:\b\. With no backslash, npos + 1 wraps to 0 and the result is empty.
  return full.substr(0, full.find_last_of(L'\\') + 1);
}

namespace {

// Command-line quoting for the titles the tests use (no quotes or backslashes in them).
std::wstring quoted(const std::string& argument) { return L"\"" + to_wide(argument) + L"\""; }

// A pipe: the child inherits one end, the test keeps the other.
struct pipe_ends {
  unique_handle ours;
  unique_handle theirs;
};

pipe_ends make_pipe(bool child_reads) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  // On failure both handles stay empty, and the child is then started with null standard handles.
  if (!CreatePipe(&read_end, &write_end, &inherited, 0)) return {};
  // When the child reads, it gets the read end and the test keeps the write end; otherwise the
  // other way round.
  pipe_ends ends{unique_handle(child_reads ? write_end : read_end), unique_handle(child_reads ? read_end : write_end)};
  // Without this the child would also hold a copy of the test's write end of the input pipe, and
  // closing input_ would not end the child's input.
  SetHandleInformation(ends.ours.get(), HANDLE_FLAG_INHERIT, 0);
  return ends;
}

}  // namespace

bool desktop_shows_windows() {
  // Whether a tiny overlapped Static window can be created decides the answer; the window is
  // destroyed at once.
  HWND window = CreateWindowExW(0, L"Static", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return false;
  DestroyWindow(window);
  return true;
}

std::string windows_test_window_program::path() {
  return to_utf8(folder_of_this_program() + L"zentlow-windows-test-window.exe");
}

windows_test_window_program::windows_test_window_program(const std::vector<std::string>& arguments,
                                                         const std::string& program) {
  pipe_ends input = make_pipe(true);
  // The child writes both standard output and standard error into this one pipe.
  pipe_ends output = make_pipe(false);
  // The program and each argument are quoted separately and joined by spaces. CreateProcessW may
  // write into the buffer, so it gets command_line.data().
  std::wstring command_line = quoted(program);
  for (const std::string& argument : arguments) command_line += L" " + quoted(argument);

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.theirs.get();
  startup.hStdOutput = output.theirs.get();
  startup.hStdError = output.theirs.get();
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &started)) {
    // The failure is kept as an output line, so output() shows it while ready_ stays false.
    lines_.push_back("CreateProcessW failed: " + std::to_string(GetLastError()));
    return;
  }
  CloseHandle(started.hThread);
  process_ = unique_handle(started.hProcess);
  process_id_ = started.dwProcessId;
  input_ = std::move(input.ours);
  output_ = std::move(output.ours);
  // Only the child holds its ends now, so its end closes our reading end.
  output.theirs.reset();
  // Started only after output_ holds the read end, because the thread reads from that handle.
  reader_ = std::thread([this] { read_output(); });
  ready_ = wait_for_line("ready");
}

windows_test_window_program::~windows_test_window_program() {
  // Closing the test's write end gives the child end of file on its standard input.
  input_.reset();
  if (process_ && WaitForSingleObject(process_.get(), 5000) != WAIT_OBJECT_0) kill();
  // Joined only after the child has ended: its write end is then closed, so the reader's ReadFile
  // fails and the loop ends.
  if (reader_.joinable()) reader_.join();
}

void windows_test_window_program::kill() {
  if (!process_) return;
  TerminateProcess(process_.get(), 1);
  WaitForSingleObject(process_.get(), 5000);
}

void windows_test_window_program::read_output() {
  std::string pending;
  char buffer[512];
  DWORD read = 0;
  // The loop ends when ReadFile fails, as it does once every write end of the pipe is closed, or
  // when it reads zero bytes.
  while (ReadFile(output_.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    pending.append(buffer, read);
    std::lock_guard<std::mutex> lock(mutex_);
    // For pending "ready\nwi", this pushes "ready" and keeps "wi" until a later read completes it.
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      lines_.push_back(pending.substr(0, end));
      pending.erase(0, end + 1);
    }
    // Waiters are woken after every read, even one that finished no line; each waiter checks its
    // own predicate again.
    line_arrived_.notify_all();
  }
}

std::string windows_test_window_program::output() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

std::string windows_test_window_program::line_after(const std::string& prefix) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& line : lines_) {
    // rfind at position 0 is a starts-with test; the earliest matching line wins.
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  }
  return std::string();
}

bool windows_test_window_program::wait_for_line(const std::string& line, std::chrono::seconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate is checked before the first wait, so a line that is already in lines_ returns
  // true at once. Only a whole line that is exactly equal counts.
  return line_arrived_.wait_for(lock, limit,
                                [&] { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); });
}

test_window_program_copy::test_window_program_copy(const std::string& file_name) {
  // This counter makes each copy in one process distinct, e.g. ...-1234-1 and then ...-1234-2.
  static int copies = 0;
  wchar_t temporary[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temporary);
  folder_ = std::wstring(temporary) + L"zentlow-test-window-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++copies);
  const std::wstring copy = folder_ + L"\\" + to_wide(file_name);
  // With TRUE, CopyFileW refuses to overwrite. path_ is set only when the folder and the copy both
  // succeed.
  if (CreateDirectoryW(folder_.c_str(), nullptr) &&
      CopyFileW(to_wide(windows_test_window_program::path()).c_str(), copy.c_str(), TRUE)) {
    path_ = to_utf8(copy);
  }
}

test_window_program_copy::~test_window_program_copy() {
  if (!path_.empty()) DeleteFileW(to_wide(path_).c_str());
  // RemoveDirectoryW removes only an empty folder, so a file that could not be deleted keeps the
  // folder in place.
  RemoveDirectoryW(folder_.c_str());
}

}  // namespace zt::testing
