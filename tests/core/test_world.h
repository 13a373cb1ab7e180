#pragma once
// A fresh world per test, stepped at a fixed 1/60 s, with resources in a temporary folder.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/time.h"

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    // A parameterised test's name holds a '/', which would leave a parent folder behind.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir = std::filesystem::temp_directory_path() / ("hideout-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::create_directories(dir);
    Resources::SetRoot(dir.string());
  }
  void TearDown() override {
    ResetWorld();
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& path, const std::string& text) {
    auto p = dir / path;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    Resources::ClearCache();
  }
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) GetWorld().Step(dt);
  }
  std::filesystem::path dir;
};
