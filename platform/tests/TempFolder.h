// A fresh folder under /tmp for one test, removed with its content at the end, and a test
// fixture that writes files into one.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace morcel {

class TempFolder {
  public:
    TempFolder() {
        char name[] = "/tmp/morcel-test-XXXXXX";
        const char* made = ::mkdtemp(name);
        EXPECT_NE(made, nullptr);
        path_ = made ? made : "";
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// A test with a folder of its own, dir_, and files written into it.
class FolderTest : public ::testing::Test {
  protected:
    // Writes content to the file name inside the folder and returns its path.
    std::string Write(const std::string& name, const std::string& content) const {
        const std::string path = dir_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    TempFolder dir_;
};

}  // namespace morcel
