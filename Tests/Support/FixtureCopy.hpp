#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Platform/Support/SysRoot.hpp"

namespace vexo {

/// A private, writable copy of a fixture tree under Tests/Fixtures, removed afterwards, for tests
/// that change kernel files between two samples.
class FixtureCopy {
public:
    explicit FixtureCopy(const char* name) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "vexo-fixture-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        fs::copy(fs::path(VEXO_FIXTURES_DIR) / name, path_,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
    ~FixtureCopy() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FixtureCopy(const FixtureCopy&) = delete;
    FixtureCopy& operator=(const FixtureCopy&) = delete;

    platform::SysRoot root() const { return platform::SysRoot(path_); }
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(path_ / relative, std::ios::trunc) << text;
    }

private:
    std::filesystem::path path_;
};

}  // namespace vexo
