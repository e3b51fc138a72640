/*
 * Test double for the file viewer: each selectItems or openFolders call appends its whole path
 * list to selected or opened, so tests can check every request and its order.
 */
#pragma once

#include "Platform/FileViewer/FileViewer.hpp"

namespace vexo::platform {

/// Records every request for tests.
class FakeFileViewer : public FileViewer {
public:
    void selectItems(const std::vector<std::filesystem::path>& items) override { selected.push_back(items); }
    void openFolders(const std::vector<std::filesystem::path>& folders) override { opened.push_back(folders); }

    std::vector<std::vector<std::filesystem::path>> selected;
    std::vector<std::vector<std::filesystem::path>> opened;
};

}  // namespace vexo::platform
