/*
 * Tests for the process icon cache and for the Linux source it reads icons from. The cache is
 * given a fake source that records every pid and path it is asked about. Those records show the
 * lookup order: the window icon by pid first, then the program file's icon by path. They also show
 * what gets stored, under which key, and how insertion-ordered eviction works at 128 entries. The
 * Linux tests cover desktop-entry parsing, matching an entry to a program, picking a window icon,
 * and a real X window served by an Xvfb server.
 */
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#include <fstream>

#include <QImage>

#include <gtest/gtest.h>

#include "VexoKesraApp/Processes/FakeProcessIconSource.hpp"
#include "VexoKesraApp/Processes/LinuxProcessIconSource.hpp"
#include "VexoKesraApp/Processes/ProcessIconCache.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"
#include "VexoKitCoreTests/XvfbServer.hpp"

namespace vexo {
namespace {

// A single-colour ARGB square, so a test can tell which source an icon came from by sampling one
// pixel.
QImage solid(QColor color, int side = 32) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The name is derived from the pid and every other figure is zero, so only pid and path affect the
// icon lookup.
TopProcessEntry entry(std::int32_t pid, std::string path) {
    return TopProcessEntry::make(pid, "p" + std::to_string(pid), std::move(path), 0, 0, 0, 0, 0, 0);
}

class ProcessIconCacheTest : public ::testing::Test {
protected:
    // The fixture keeps a raw pointer to the fake after handing ownership to the cache. The
    // pointer stays valid because the cache, and the fake it owns, live as long as the fixture.
    ProcessIconCacheTest() {
        auto owned = std::make_unique<FakeProcessIconSource>();
        source = owned.get();
        cache = std::make_unique<ProcessIconCache>(std::move(owned));
    }
    FakeProcessIconSource* source;
    std::unique_ptr<ProcessIconCache> cache;
};

// Two pids with the same program path share one stored pixmap, and the source is asked for that
// path only once.
TEST_F(ProcessIconCacheTest, OneIconPerProgramFileWhateverThePid) {
    source->fileIcons["/usr/bin/firefox"] = solid(Qt::red, 64);
    const QPixmap first = cache->icon(entry(100, "/usr/bin/firefox"));
    const QPixmap second = cache->icon(entry(200, "/usr/bin/firefox"));
    // Equal cacheKey values mean the same pixmap data was returned, not just an equal-looking
    // image.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(source->askedPaths, (std::vector<std::string>{"/usr/bin/firefox"}));
    // Stored at 24 × 24 points, sharp at twice the pixels.
    EXPECT_EQ(first.deviceIndependentSize(), QSizeF(24, 24));
    EXPECT_EQ(first.size(), QSize(48, 48));
    EXPECT_EQ(first.toImage().pixelColor(24, 24), QColor(Qt::red));
    EXPECT_EQ(cache->size(), 1u);
}

// With no path and no window icon, the fallback is returned but not stored. The pid is therefore
// asked for again on the next call, and no path lookup ever happens.
TEST_F(ProcessIconCacheTest, WindowIconsComeFirstAndAProcessWithoutProgramFileIsNotStoredUntilItHasOne) {
    const QPixmap fallback = cache->icon(entry(300, ""));
    EXPECT_EQ(fallback.cacheKey(), cache->fallbackIcon().cacheKey());
    // A repeat call is not served from the cache; the askedPIDs check below shows the second
    // request reaching the source.
    EXPECT_EQ(cache->icon(entry(300, "")).cacheKey(), cache->fallbackIcon().cacheKey());
    EXPECT_EQ(cache->size(), 0u);
    EXPECT_EQ(source->askedPIDs, (std::vector<std::int32_t>{300, 300}));
    EXPECT_TRUE(source->askedPaths.empty());

    // Once a window icon shows up it is stored under the "pid:" key, because without a path there
    // is no file key to use.
    source->windowIcons[300] = solid(Qt::blue);
    EXPECT_EQ(cache->icon(entry(300, "")).toImage().pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_TRUE(cache->contains("pid:300"));

    // A window's icon also wins over the program file's.
    source->windowIcons[400] = solid(Qt::green);
    source->fileIcons["/usr/bin/gimp"] = solid(Qt::red);
    EXPECT_EQ(cache->icon(entry(400, "/usr/bin/gimp")).toImage().pixelColor(10, 10), QColor(Qt::green));
}

// A path-keyed entry is stored even when the source has no file icon, holding the fallback
// picture, so the path is not asked for again.
TEST_F(ProcessIconCacheTest, AProgramTheDesktopKnowsNoIconForKeepsTheFallbackPicture) {
    const QPixmap icon = cache->icon(entry(500, "/opt/tool/bin/tool"));
    EXPECT_TRUE(cache->contains("/opt/tool/bin/tool"));
    EXPECT_EQ(icon.toImage(), cache->fallbackIcon().toImage());
    cache->icon(entry(500, "/opt/tool/bin/tool"));
    EXPECT_EQ(source->askedPaths.size(), 1u);
}

// Eviction follows insertion order and a hit does not refresh an entry, so p0 goes first even
// though it was just read.
TEST_F(ProcessIconCacheTest, HoldsAtMost128AndEvictsTheOldestStored) {
    for (int i = 0; i < 128; ++i) cache->icon(entry(1000 + i, "/bin/p" + std::to_string(i)));
    EXPECT_EQ(cache->size(), 128u);
    // A hit does not make the first one younger.
    cache->icon(entry(1000, "/bin/p0"));
    // The 129th distinct key pushes the count past 128, and the oldest insertion, p0, is dropped.
    cache->icon(entry(2000, "/bin/p128"));
    EXPECT_EQ(cache->size(), 128u);
    EXPECT_FALSE(cache->contains("/bin/p0"));
    EXPECT_TRUE(cache->contains("/bin/p1"));
    // Seen again, it is stored anew as the newest and the then oldest goes.
    cache->icon(entry(1000, "/bin/p0"));
    EXPECT_TRUE(cache->contains("/bin/p0"));
    EXPECT_FALSE(cache->contains("/bin/p1"));
    EXPECT_EQ(cache->insertionOrder().back(), "/bin/p0");
    EXPECT_EQ(cache->size(), 128u);
}

// The key is the path, or "pid:" followed by the pid when there is no path.
TEST(ProcessIconCacheKeys, KeysAndTheBundleRule) {
    EXPECT_EQ(ProcessIconCache::key(entry(42, "")), "pid:42");
    EXPECT_EQ(ProcessIconCache::key(entry(42, "/usr/bin/x")), "/usr/bin/x");
    // lookupPath maps anything inside a .app bundle to the outermost bundle directory. A nested
    // bundle resolves to its enclosing one, and paths without ".app" pass through unchanged.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/Applications/Mail.app/Contents/MacOS/Mail", "/Applications/Mail.app"},
        {"/Applications/A.app/Contents/Frameworks/B.app/Contents/MacOS/B", "/Applications/A.app"},
        {"/Applications/Mail.app", "/Applications/Mail.app"},
        {"/usr/lib/firefox-esr/firefox-esr", "/usr/lib/firefox-esr/firefox-esr"},
    };
    for (const auto& [path, lookup] : cases) EXPECT_EQ(ProcessIconCache::lookupPath(path), lookup) << path;
}

// The Linux source: desktop entries and window icons.

TEST(LinuxProcessIconSource, ReadsTheProgramAndIconOfADesktopEntry) {
    // Programs are resolved against the search path given here, so the stub scripts must exist
    // before any parsing.
    test::TempDir dir;
    std::filesystem::create_directories(dir / "bin");
    // A name containing a space checks that a quoted Exec program is read as one token.
    for (const char* name : {"firefox", "code", "my tool"}) std::ofstream(dir / "bin" / name) << "#!/bin/sh\n";
    const std::vector<std::filesystem::path> path{dir / "bin"};
    // Parsing needs the search path because an Exec program is resolved to a canonical file, and
    // an entry whose program cannot be found yields nothing.
    const auto parse = [&](const std::string& text) { return LinuxProcessIconSource::parseDesktopEntry(text, path); };

    auto plain = parse("[Desktop Entry]\nType=Application\nExec=firefox %u\nIcon=firefox\n");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->program, std::filesystem::canonical(dir / "bin" / "firefox"));
    EXPECT_EQ(plain->icon, "firefox");
    auto quoted = parse("[Desktop Entry]\nExec=\"" + (dir / "bin" / "my tool").string() + "\" --new\nIcon=tool\n");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->program.filename(), "my tool");
    // An env prefix and its VAR=value assignments are skipped, so the program is the first word
    // after them.
    auto throughEnv = parse("[Desktop Entry]\nExec=env GDK_BACKEND=x11 LANG=C code --unity\nIcon=vscode\n");
    ASSERT_TRUE(throughEnv);
    EXPECT_EQ(throughEnv->program.filename(), "code");
    // Keys of other groups, hidden entries, missing icons and unknown programs count for nothing.
    EXPECT_FALSE(parse("[Desktop Action new]\nExec=firefox\nIcon=firefox\n"));
    EXPECT_FALSE(parse("[Desktop Entry]\nExec=firefox\nIcon=firefox\nHidden=true\n"));
    EXPECT_FALSE(parse("[Desktop Entry]\nExec=firefox\n"));
    EXPECT_FALSE(parse("[Desktop Entry]\nExec=nosuchprogram\nIcon=x\n"));
    // Only application entries count. A Type of Link is rejected, while an entry with no Type at
    // all, as in the quoted case, is accepted.
    EXPECT_FALSE(parse("[Desktop Entry]\nType=Link\nExec=firefox\nIcon=x\n"));
}

TEST(LinuxProcessIconSource, FindsTheIconOfTheEntryThatStartsAProgram) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directories(dir / "apps");
    std::filesystem::create_directories(dir / "Tools.app/Contents/MacOS");
    std::ofstream(dir / "bin" / "editor") << "#!/bin/sh\n";
    std::ofstream(dir / "Tools.app/Contents/MacOS/Tools") << "#!/bin/sh\n";
    // The desktop entry names the symlink, and the lookup below uses the link's target, so entries
    // have to be matched on resolved files.
    std::filesystem::create_symlink(dir / "bin" / "editor", dir / "bin" / "ed-link");
    solid(Qt::red).save(QString::fromStdString((dir / "red.png").string()));
    solid(Qt::blue).save(QString::fromStdString((dir / "blue.png").string()));
    std::ofstream(dir / "apps" / "editor.desktop")
        << "[Desktop Entry]\nType=Application\nExec=ed-link %F\nIcon=" << (dir / "red.png").string() << "\n";
    std::ofstream(dir / "apps" / "tools.desktop")
        << "[Desktop Entry]\nExec=" << (dir / "Tools.app/Contents/MacOS/Tools").string()
        << "\nIcon=" << (dir / "blue.png").string() << "\n";
    // The empty display string means no X connection, so only desktop entries can supply icons
    // here.
    LinuxProcessIconSource source("", std::vector<std::filesystem::path>{dir / "apps"},
                                  std::vector<std::filesystem::path>{dir / "bin"});

    // Through the link to the same file.
    const auto editor = source.fileIcon((dir / "bin" / "editor").string());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->pixelColor(5, 5), QColor(Qt::red));
    // A bundle: the entry whose program lies inside it.
    const auto bundle = source.fileIcon((dir / "Tools.app").string());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->pixelColor(5, 5), QColor(Qt::blue));
    // Another copy of a program of the same name.
    EXPECT_TRUE(source.fileIcon("/opt/elsewhere/editor"));
    EXPECT_FALSE(source.fileIcon("/opt/elsewhere/unknown"));
    // Without a display there are no windows, so asking about a pid yields nothing.
    EXPECT_FALSE(source.runningApplicationIcon(static_cast<std::int32_t>(::getpid())));
}

TEST(LinuxProcessIconSource, PicksTheSmallestWindowIconAtLeast48Wide) {
    // Builds the icon property's word layout: width, height, then width times height ARGB words
    // for each image in turn.
    const auto icons = [](std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes) {
        std::vector<std::uint32_t> words;
        for (const auto& [side, argb] : sizes) {
            words.push_back(side);
            words.push_back(side);
            words.insert(words.end(), static_cast<std::size_t>(side) * side, argb);
        }
        return words;
    };
    const auto small = icons({{16, 0xffff0000}, {32, 0xff00ff00}});
    auto picked = LinuxProcessIconSource::pickWindowIcon(small.data(), small.size());
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->width(), 32);
    EXPECT_EQ(picked->pixelColor(1, 1), QColor(0, 255, 0));
    // No image is exactly 48 wide, so the smallest one at least 48 wide, the 64 green image, is
    // chosen and scaled to 48.
    const auto large = icons({{16, 0xffff0000}, {128, 0xff0000ff}, {64, 0xff00ff00}, {256, 0xffffffff}});
    picked = LinuxProcessIconSource::pickWindowIcon(large.data(), large.size());
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->width(), 48);
    EXPECT_EQ(picked->pixelColor(10, 10), QColor(0, 255, 0));
    // A cut-off value yields what was complete before it.
    auto cut = icons({{16, 0xffff0000}, {64, 0xff00ff00}});
    // Cutting ten words truncates the second image's pixels, so only the complete 16-pixel image
    // can be used.
    cut.resize(cut.size() - 10);
    picked = LinuxProcessIconSource::pickWindowIcon(cut.data(), cut.size());
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->width(), 16);
    // A single word cannot hold a width and a height, so there is no image at all.
    EXPECT_FALSE(LinuxProcessIconSource::pickWindowIcon(cut.data(), 1));
}

// Returns XCB_ATOM_NONE when the reply fails. The reply is freed in both cases, and free on a null
// reply does nothing.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

TEST(LinuxProcessIconSourceUnderXvfb, ReadsTheIconOfTheProcesssWindow) {
    test::XvfbServer server;
    if (!server.display()) GTEST_SKIP() << "Xvfb is not available";
    // Connects to the Xvfb display directly, acting as the client that owns the test windows.
    xcb_connection_t* c = xcb_connect(server.display()->c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    std::vector<xcb_window_t> windows;
    // A window of another process, then one of pid 4242 with a 2 × 2 magenta icon.
    for (const std::uint32_t pid : {1111u, 4242u}) {
        const xcb_window_t window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, internAtom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                            &pid);
        windows.push_back(window);
    }
    // Width 2, height 2, then four pixels, six words in total, matching the count passed below.
    const std::uint32_t icon[] = {2, 2, 0xffff00ff, 0xffff00ff, 0xffff00ff, 0xffff00ff};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, windows[1], internAtom(c, "_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32, 6,
                        icon);
    // The root's client list is how the source enumerates windows, so both windows must be in it
    // to be found by pid.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, internAtom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32,
                        static_cast<std::uint32_t>(windows.size()), windows.data());
    // A request that waits for a reply makes the server process every earlier request first, so
    // the properties exist before the source reads them.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    // No desktop-entry or program directories are given, so any icon found must come from the
    // window property.
    LinuxProcessIconSource source(*server.display(), std::vector<std::filesystem::path>{},
                                  std::vector<std::filesystem::path>{});
    const auto image = source.runningApplicationIcon(4242);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(2, 2));
    EXPECT_EQ(image->pixelColor(1, 1), QColor(255, 0, 255));
    // pid 1111 owns a window with no icon and pid 5555 owns no window, and neither yields an
    // image.
    EXPECT_FALSE(source.runningApplicationIcon(1111));
    EXPECT_FALSE(source.runningApplicationIcon(5555));
    xcb_disconnect(c);
}

}  // namespace
}  // namespace vexo
