/*
 * Sets up the recording WebView2 loader for a test's program folder and reads back what it
 * records. The constructor copies the test loader DLL in as WebView2Loader.dll and sets the two
 * environment variables the loader reads, one for its runtime version and one for its record path.
 * The destructor clears both variables and deletes the record. post, answer_ping and
 * hold_document_scripts call functions exported by the loader that the client has already loaded,
 * so they only take effect after the client has started the browser control.
 */
#include "unit/windows/recording_webview2.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "core/paths.h"
#include "windows/wide_text.h"

namespace zt::testing {

namespace {

using page_call = void (*)(const wchar_t*);

// One of the loader's calls for the test; the client loads the loader when it is made.
template <typename Function>
Function loader_function(const char* name) {
  // Only looks at a loader already in the process and never loads one; a missing module or export
  // gives null and records a test failure.
  const auto function =
      reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"WebView2Loader.dll"), name)));
  if (!function) ADD_FAILURE() << "the client has not loaded the recording WebView2 loader";
  return function;
}

}  // namespace

recording_webview2::recording_webview2(const std::string& program_folder)
    : record_(program_folder + "/webview2.log") {
  // FALSE lets the copy overwrite a loader left behind by an earlier test.
  CopyFileW(to_wide(program_directory() + "/zentlow-test-webview2-loader.dll").c_str(),
            to_wide(program_folder + "/WebView2Loader.dll").c_str(), FALSE);
  // Set in this process's environment, so the loader the client loads later in the same process
  // reads them.
  SetEnvironmentVariableW(L"ZENTLOW_TEST_WEBVIEW2_VERSION", L"120.0.2210.91");
  SetEnvironmentVariableW(L"ZENTLOW_TEST_WEBVIEW2_LOG", to_wide(record_).c_str());
}

recording_webview2::~recording_webview2() {
  SetEnvironmentVariableW(L"ZENTLOW_TEST_WEBVIEW2_VERSION", nullptr);
  SetEnvironmentVariableW(L"ZENTLOW_TEST_WEBVIEW2_LOG", nullptr);
  clear_records();
}

std::vector<std::string> recording_webview2::records() const {
  std::vector<std::string> lines;
  if (std::FILE* file = _wfopen(to_wide(record_).c_str(), L"rb")) {
    char line[4096];
    while (std::fgets(line, sizeof line, file)) lines.emplace_back(line, std::strcspn(line, "\r\n"));
    std::fclose(file);
  }
  return lines;
}

bool recording_webview2::recorded(const std::string& line) const {
  const std::vector<std::string> lines = records();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Deleting the file empties the record; records() on a missing file returns no lines.
void recording_webview2::clear_records() const { DeleteFileW(to_wide(record_).c_str()); }

void recording_webview2::post(const std::wstring& json) const {
  // Skipped when the export is missing, since loader_function has already recorded the failure.
  if (const page_call post = loader_function<page_call>("zentlow_test_post_web_message")) post(json.c_str());
}

void recording_webview2::answer_ping(const std::wstring& json) const {
  if (const page_call answer = loader_function<page_call>("zentlow_test_answer_ping")) answer(json.c_str());
}

void recording_webview2::hold_document_scripts(bool hold) const {
  if (const auto hold_call = loader_function<void (*)(BOOL)>("zentlow_test_hold_document_scripts")) hold_call(hold);
}

}  // namespace zt::testing
