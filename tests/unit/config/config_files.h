#pragma once
// A configuration over files of a scratch folder of its own, apart from the process-wide one.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "config/config.h"
#include "support/test_environment.h"

namespace zt::testing {

class ConfigFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = make_scratch_folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    settings_path_ = folder_ + "/zentlowd.json";
    base_config_path_ = folder_ + "/base_config.json";
  }

  config& fresh_config() {
    config_ = std::make_unique<config>(settings_path_, base_config_path_);
    return *config_;
  }

  nlohmann::json saved() const { return nlohmann::json::parse(read_file(settings_path_)); }

  std::string folder_;
  std::string settings_path_;
  std::string base_config_path_;
  std::unique_ptr<config> config_;
};

}  // namespace zt::testing
