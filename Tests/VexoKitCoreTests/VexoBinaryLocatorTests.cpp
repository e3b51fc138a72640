/*
 * Checks how the binary locator builds its ordered list of candidate paths and picks the first
 * executable one among them. The order pinned here is the resources' bin folder, the resources
 * folder, the extra folders as given, four fixed install folders, then each absolute PATH entry.
 * Empty and relative PATH entries are dropped. Each test sets PATH through ScopedEnv and builds
 * files in a TempDir, so the environment and the working folder are back as they were when the
 * test's scope ends.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "KitTestSupport.hpp"
#include "VexoKit/System/VexoBinaryLocator.hpp"

namespace vexo {
namespace {

using test::ScopedEnv;
using test::TempDir;
namespace fs = std::filesystem;

/// A name that no install folder of this machine holds.
constexpr const char* kName = "vexo-locator-probe";

// Writes a small shell script and gives it mode 0755 or 0644, so one helper makes both a probe the
// locator must accept and one it must skip for lacking execute permission.
void place(const fs::path& file, bool executable) {
    test::writeFile(file, "#!/bin/sh\n");
    fs::permissions(file, executable ? fs::perms(0755) : fs::perms(0644));
}

/// Changes the working folder for one test.
class ScopedWorkingDirectory {
public:
    // The previous folder is captured in the initialiser, before the change, so the destructor can
    // return to it at scope end and later tests do not resolve relative paths against a deleted
    // temporary folder.
    explicit ScopedWorkingDirectory(const fs::path& directory) : previous_(fs::current_path()) {
        fs::current_path(directory);
    }
    ~ScopedWorkingDirectory() { fs::current_path(previous_); }
    // Copying is deleted so that only one object restores the folder; two copies would each change
    // back when destroyed.
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    fs::path previous_;
};

TEST(VexoBinaryLocator, ListsCandidatesInSearchOrderSkippingEmptyAndRelativePathEntries) {
    // PATH has empty entries at both ends and between colons, a relative entry and ".", so only
    // "/usr/bin" and "/opt/tools" should reach the list.
    ScopedEnv path("PATH", "::/usr/bin::relative/bin:.:/opt/tools:");
    const auto candidates = VexoBinaryLocator::candidates("tool", fs::path("/app"), {"/extra/a", "/extra/b"});
    // Two resource paths, two extra folders, four install folders, then the two absolute PATH
    // entries. "/usr/bin/tool" appears twice, so an install folder repeated on PATH is not
    // removed.
    const std::vector<fs::path> expected{
        "/app/bin/tool",          "/app/tool",          "/extra/a/tool", "/extra/b/tool",
        "/opt/homebrew/bin/tool", "/usr/local/bin/tool", "/usr/bin/tool", "/bin/tool",
        "/usr/bin/tool",          "/opt/tools/tool",
    };
    EXPECT_EQ(candidates, expected);

    // With PATH unset and no resources or extra folders, only the four install-folder candidates
    // remain.
    ScopedEnv noPath("PATH", std::nullopt);
    EXPECT_EQ(VexoBinaryLocator::candidates("tool", std::nullopt, {}).size(), 4u);
}

TEST(VexoBinaryLocator, ANameIsAlwaysLookedForBelowEachFolder) {
    ScopedEnv path("PATH", "/opt/tools");
    // A name with "/" is a path below each folder; a leading "/" does not make it replace one.
    for (const char* name : {"sub/tool", "/sub/tool"}) {
        // For both spellings, every candidate must end in "/sub/tool" once normalised and must
        // never be "/sub/tool" itself, which is what an absolute name replacing the folder would
        // give.
        for (const auto& candidate : VexoBinaryLocator::candidates(name, fs::path("/app"), {"/extra"})) {
            const std::string text = candidate.lexically_normal().string();
            EXPECT_TRUE(text.ends_with("/sub/tool")) << name << " " << text;
            EXPECT_NE(text, "/sub/tool") << name;
        }
    }
    // Index 1 is the resources folder itself, since index 0 is its bin folder, so "/app" joined
    // with "/sub/tool" must give "/app/sub/tool".
    EXPECT_EQ(VexoBinaryLocator::candidates("/sub/tool", fs::path("/app"), {})[1].lexically_normal(),
              fs::path("/app/sub/tool"));

    // "/bin/sh" exists, but no folder searched holds "bin/sh" below it.
    TempDir tree;
    ScopedEnv emptyPath("PATH", tree.path().string());
    // Every candidate is some folder joined with "bin/sh", and none of those exists until the tree
    // gets one.
    EXPECT_EQ(VexoBinaryLocator::locate("/bin/sh", std::nullopt, {tree.path().string()}), std::nullopt);
    // Once tree/bin/sh exists, the extra folder yields it, because extra folders are searched
    // before the install folders and PATH.
    place(tree / "bin" / "sh", true);
    EXPECT_EQ(VexoBinaryLocator::locate("/bin/sh", std::nullopt, {tree.path().string()})->lexically_normal(),
              tree / "bin" / "sh");
}

TEST(VexoBinaryLocator, FindsTheFirstExecutableFileInSearchOrder) {
    struct Case {
        const char* title;
        std::set<std::string> executable;  // folders below the tree that hold an executable probe
        std::set<std::string> plain;       // folders that hold a probe without execute permission
        std::optional<std::string> found;  // folder expected, none for no result
    };
    // Each case puts probes in some of res/bin, res, a, b and on-path, then expects the first
    // executable one in search order.
    const std::vector<Case> cases{
        {"resources' bin folder first", {"res/bin", "res", "a", "b", "on-path"}, {}, "res/bin"},
        {"then the resources", {"res", "a"}, {}, "res"},
        {"a plain file is skipped", {"a", "b"}, {"res/bin", "res"}, "a"},
        {"extra folders in their order", {"b", "a"}, {}, "a"},
        {"the second extra folder", {"b", "on-path"}, {}, "b"},
        {"an absolute PATH entry", {"on-path"}, {"a"}, "on-path"},
        {"a relative PATH entry is never searched", {"relative"}, {}, std::nullopt},
        {"nowhere", {}, {"res", "b"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh tree per case keeps the probes of one case out of the next.
        TempDir tree;
        for (const auto& folder : c.executable) place(tree / folder / kName, true);
        for (const auto& folder : c.plain) place(tree / folder / kName, false);
        // The relative folder always exists and is reachable from the working folder, so the
        // relative PATH entry would find its probe if the locator searched it.
        fs::create_directories(tree / "relative");
        ScopedWorkingDirectory cwd(tree.path());
        ScopedEnv path("PATH", "relative:" + (tree / "on-path").string());

        // Resources are tree/res and the extras are a then b. In the case with b and on-path, b is
        // found because extra folders come before PATH.
        const auto found = VexoBinaryLocator::locate(kName, tree / "res", {(tree / "a").string(), (tree / "b").string()});
        if (c.found) {
            EXPECT_EQ(found, tree / *c.found / kName);
        } else {
            EXPECT_EQ(found, std::nullopt);
        }
    }
}

TEST(VexoBinaryLocator, InstallFoldersComeBeforePathAndAfterExtraFolders) {
    TempDir tree;
    place(tree / "mine" / "sh", true);
    ScopedEnv path("PATH", (tree / "mine").string());
    // With no extras, the install folders precede PATH, so a system sh wins over the one in
    // tree/mine; this needs sh in one of the install folders.
    const auto system = VexoBinaryLocator::locate("sh", std::nullopt, {});
    ASSERT_TRUE(system);
    EXPECT_NE(system->parent_path(), tree / "mine");
    // Passed as an extra folder, the same tree/mine comes first and wins.
    EXPECT_EQ(VexoBinaryLocator::locate("sh", std::nullopt, {(tree / "mine").string()}), tree / "mine" / "sh");
}

TEST(VexoBinaryLocator, AFolderIsNoExecutable) {
    TempDir tree;
    // A folder named like the probe, even with mode 0755, must be passed over in favour of the
    // real file in b.
    fs::create_directories(tree / "a" / kName);
    fs::permissions(tree / "a" / kName, fs::perms(0755));
    place(tree / "b" / kName, true);
    EXPECT_EQ(VexoBinaryLocator::locate(kName, std::nullopt, {(tree / "a").string(), (tree / "b").string()}),
              tree / "b" / kName);
}

TEST(VexoBinaryLocator, TheProgramsOwnFolderStandsForTheBundle) {
    const auto directory = VexoBinaryLocator::programDirectory();
    ASSERT_TRUE(directory);
    // /proc/self/exe is the Linux link to the running executable, so programPath must name the
    // same file.
    EXPECT_TRUE(fs::equivalent(*VexoBinaryLocator::programPath(), "/proc/self/exe"));
    EXPECT_EQ(VexoBinaryLocator::programPath()->parent_path(), *directory);
}

}  // namespace
}  // namespace vexo
