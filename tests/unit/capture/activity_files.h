#pragma once
// What the tests of the activities manager share: numbered lines to log, the files in the
// activities folder and their texts, a folder that cannot be written, and a fixture that logs
// every level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/activities_manager.h"

namespace zt::testing {

std::string numbered_line(const std::string& source, int number);

// The paths of the files in the activities folder, sorted.
std::vector<std::string> activity_files();

// The text an activity file holds, unpacked when it is compressed.
std::string activity_file_text(const std::string& path);

// The text of the one activity file; throws when there is not exactly one.
std::string single_file_text();

// A plain file where the activities folder belongs makes every write fail.
class blocked_activities_folder {
 public:
  blocked_activities_folder();
  ~blocked_activities_folder();
  blocked_activities_folder(const blocked_activities_folder&) = delete;
  blocked_activities_folder& operator=(const blocked_activities_folder&) = delete;

 private:
  std::string path_;
};

}  // namespace zt::testing

namespace zt {

class ActivitiesManager : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  activities_manager manager;
};

}  // namespace zt
