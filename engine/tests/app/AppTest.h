/*
 * Lays out one temporary folder per test: resources/ is the resource root, data/ the writable
 * directory, and the folder around them counts as outside. Derived fixtures that override SetUp or
 * TearDown must call these versions too.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/FileUtils.h"
#include "engine/testing/TemporaryDirectory.h"

// Gives each test its own resource root and writable directory inside a temporary folder, and
// starts the file services afresh.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(resources());
        engine::FileUtils::getInstance()->setResourceRoot(resources().string());
        engine::FileUtils::getInstance()->setWritablePath(data().string());
    }
    // Runs before `_folder` is deleted, and drops the shared instance so that its paths do not
    // reach the next test.
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    std::filesystem::path resources() const { return _folder.path() / "resources"; }
    std::filesystem::path data() const { return _folder.path() / "data"; }
    std::filesystem::path outside() const { return _folder.path(); }

    static void writeFile(const std::filesystem::path& path, const std::string& content) {
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of this statement, so the content can be read back
        // at once.
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    TemporaryDirectory _folder;
};
