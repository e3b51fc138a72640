/*
 * Checks the app-version and semantic-version helpers through their public calls.
 * VexoAppVersion::current reads two entries from a bundle's info dictionary, trims them, and falls
 * back to the given strings when an entry is blank, not a string or absent.
 * VexoBundle::pathForResource resolves files in the bundle's resource directory. VexoSemVer
 * parsing, ordering, clamping, bumping, JSON coding and validateTransition are driven by tables of
 * inputs. Each refusal is matched against the VexoSemVerError its factory builds, and against its
 * message text where the table gives one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "KitTestSupport.hpp"
#include "VexoKit/System/VexoAppVersion.hpp"
#include "VexoKit/System/VexoSemVerError.hpp"

namespace vexo {
namespace {

// Builds a bundle with the given info dictionary and no resource directory, so only the dictionary
// affects VexoAppVersion::current.
VexoBundle bundleWithInfo(Json info) {
    return VexoBundle{std::move(info), {}};
}

TEST(VexoAppVersion, ReadsTrimmedEntriesOrTheFallbacks) {
    struct Case {
        Json info;
        VexoAppVersion expected;
    };
    // Fallbacks come back exactly as passed, so " 1.0.0 " keeps its spaces, while dictionary
    // values are trimmed. A blank string, a number such as 207, an empty object and an array in
    // place of an object all fall back, entry by entry.
    const std::vector<Case> cases{
        {{{"CFBundleShortVersionString", "  1.4.2\n"}, {"CFBundleVersion", "\t207 "}}, {"1.4.2", "207"}},
        {{{"CFBundleShortVersionString", "   "}, {"CFBundleVersion", 207}}, {" 1.0.0 ", "100"}},
        {Json::object(), {" 1.0.0 ", "100"}},
        {Json::array(), {" 1.0.0 ", "100"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VexoAppVersion::current(bundleWithInfo(c.info), " 1.0.0 ", "100"), c.expected) << c.info.dump();
    }

    const VexoAppVersion version{"1.2.0", "103"};
    // tag puts a "v" before the short version, and detailedDisplay adds the build number in
    // parentheses after the tag.
    EXPECT_EQ(version.tag(), "v1.2.0");
    EXPECT_EQ(version.detailedDisplay(), "v1.2.0 (103)");
    EXPECT_EQ(version.semVer(), VexoSemVer::make(1, 2, 0));
    // semVer needs all three components, so "1.2" gives no value rather than being read as 1.2.0.
    EXPECT_EQ((VexoAppVersion{"1.2", "1"}.semVer()), std::nullopt);
}

TEST(VexoAppVersion, TheProgramCarriesTheVersionOfItsBuild) {
    // Reads the real main bundle. This passes only if the build gives the test program a parseable
    // short version and a real build number, because the "fallback" strings would fail both
    // checks.
    const auto version = VexoAppVersion::current(VexoBundle::main(), "fallback", "fallback");
    EXPECT_TRUE(version.semVer().has_value()) << version.shortVersion;
    EXPECT_NE(version.buildNumber, "fallback");
}

TEST(VexoBundle, FindsOnlyRegularResourceFiles) {
    test::TempDir dir;
    test::writeFile(dir / "release-log.jsonl", "{}\n");
    // A directory with the resource's name must not be found, so the lookup has to check for a
    // regular file and not just for existence.
    std::filesystem::create_directories(dir / "folder.jsonl");
    const VexoBundle bundle{Json::object(), dir.path()};
    EXPECT_EQ(bundle.pathForResource("release-log", "jsonl"), dir / "release-log.jsonl");
    EXPECT_EQ(bundle.pathForResource("folder", "jsonl"), std::nullopt);
    EXPECT_EQ(bundle.pathForResource("missing", "jsonl"), std::nullopt);
    // A default-constructed bundle has no resource directory and finds nothing.
    EXPECT_EQ(VexoBundle{}.pathForResource("release-log", "jsonl"), std::nullopt);
}

TEST(VexoSemVer, ParsesOnlyThreeNonNegativeIntegers) {
    // Accepted forms are surrounding whitespace, one leading v or V, a leading plus, and "-0",
    // which is 0. The patch may reach int64 max. Refused are missing or extra parts, empty parts,
    // a doubled v, a negative nonzero part, pre-release or build suffixes, inner spaces, one past
    // int64 max, and the empty string.
    const std::vector<std::pair<std::string, std::optional<VexoSemVer>>> cases{
        {"1.2.3", VexoSemVer{1, 2, 3}},
        {"v1.2.3", VexoSemVer{1, 2, 3}},
        {"V1.2.3", VexoSemVer{1, 2, 3}},
        {" \tv1.2.3\n", VexoSemVer{1, 2, 3}},
        {"+1.2.3", VexoSemVer{1, 2, 3}},
        {"1.-0.3", VexoSemVer{1, 0, 3}},
        {"10.20.9223372036854775807", VexoSemVer{10, 20, std::numeric_limits<std::int64_t>::max()}},
        {"1.2", std::nullopt},
        {"1.2.3.4", std::nullopt},
        {"1..3", std::nullopt},
        {"1.2.", std::nullopt},
        {"1.2.x", std::nullopt},
        {"vv1.2.3", std::nullopt},
        {"1.-2.3", std::nullopt},
        {"1.2.3-beta.1", std::nullopt},
        {"1.2.3+build5", std::nullopt},
        {"1. 2.3", std::nullopt},
        {"1.2.9223372036854775808", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(VexoSemVer::parsing(text), expected) << text;

    try {
        // parse is the throwing form of parsing, and its error keeps the input with its spaces, as
        // the message text shows.
        VexoSemVer::parse(" 1.2 ");
        FAIL() << "no error";
    } catch (const VexoSemVerError& error) {
        EXPECT_EQ(error, VexoSemVerError::invalidFormat(" 1.2 "));
        EXPECT_STREQ(error.what(), "Invalid SemVer 2.0.0 string: ' 1.2 ' (expected MAJOR.MINOR.PATCH).");
    }
}

TEST(VexoSemVer, OrdersBumpsAndCodesItsComponents) {
    EXPECT_GT(VexoSemVer::make(1, 10, 0), VexoSemVer::make(1, 9, 9));
    EXPECT_GT(VexoSemVer::make(2, 0, 0), VexoSemVer::make(1, 99, 99));
    // make clamps each negative component to 0, so (-1, 2, -3) becomes 0.2.0.
    EXPECT_EQ(VexoSemVer::make(-1, 2, -3), (VexoSemVer{0, 2, 0}));
    EXPECT_EQ(VexoSemVer::make(2, 10, 0).description(), "2.10.0");
    // VexoSemVer is hashable, so two equal values leave one entry in an unordered_set.
    EXPECT_EQ(std::unordered_set<VexoSemVer>({VexoSemVer{1, 2, 3}, VexoSemVer{1, 2, 3}}).size(), 1u);

    const VexoSemVer v{1, 2, 3};
    // build leaves the version as it is. patch adds 1 to the patch. minor and major add 1 to their
    // component and zero the components below it.
    EXPECT_EQ(v.bumped(VexoVersionBumpKind::build), v);
    EXPECT_EQ(v.bumped(VexoVersionBumpKind::patch), (VexoSemVer{1, 2, 4}));
    EXPECT_EQ(v.bumped(VexoVersionBumpKind::minor), (VexoSemVer{1, 3, 0}));
    EXPECT_EQ(v.bumped(VexoVersionBumpKind::major), (VexoSemVer{2, 0, 0}));
    // A patch bump of an all-negative version gives 0.0.0.
    EXPECT_EQ((VexoSemVer{-4, -2, -7}.bumped(VexoVersionBumpKind::patch)), (VexoSemVer{0, 0, 0}));
    // Bumping past int64 max throws std::overflow_error instead of wrapping.
    EXPECT_THROW((VexoSemVer{1, 2, std::numeric_limits<std::int64_t>::max()}.bumped(VexoVersionBumpKind::patch)),
                 std::overflow_error);

    EXPECT_EQ(toJSON(v), Json::parse(R"({"major":1,"minor":2,"patch":3})"));
    // JSON decoding, unlike make, keeps a negative component. A missing key or a string where a
    // number belongs throws JSONDecodingError.
    EXPECT_EQ(fromJSON<VexoSemVer>(Json::parse(R"({"major":-1,"minor":0,"patch":7})")), (VexoSemVer{-1, 0, 7}));
    EXPECT_THROW(fromJSON<VexoSemVer>(Json::parse(R"({"major":1,"minor":0})")), JSONDecodingError);
    EXPECT_THROW(fromJSON<VexoSemVer>(Json::parse(R"({"major":1,"minor":0,"patch":"3"})")), JSONDecodingError);
    // A bump kind encodes as its lowercase name.
    EXPECT_EQ(toJSON(VexoVersionBumpKind::minor), "minor");
}

TEST(VexoSemVer, AllowsOnlyOneStepOfTheRequestedKind) {
    const VexoSemVer from{1, 2, 3};
    // From 1.2.3, each kind accepts exactly its one-step target, and build accepts only the
    // unchanged version.
    for (const auto& [to, kind] :
         std::vector<std::pair<VexoSemVer, VexoVersionBumpKind>>{{{1, 2, 4}, VexoVersionBumpKind::patch},
                                                                 {{1, 3, 0}, VexoVersionBumpKind::minor},
                                                                 {{2, 0, 0}, VexoVersionBumpKind::major},
                                                                 {{1, 2, 3}, VexoVersionBumpKind::build}}) {
        EXPECT_NO_THROW(VexoSemVer::validateTransition(from, to, kind)) << to.description();
    }

    struct Refusal {
        VexoSemVer to;
        VexoVersionBumpKind kind;
        VexoSemVerError error;
        std::string text;
    };
    // Refusal kinds as the table shows them. A lower target is a downgrade. A forward move of more
    // than one step in the requested component is a multi-step jump. A move in another component,
    // no move at all, or a step that leaves the lower components unreset is a kind mismatch. An
    // empty text skips the message check.
    const std::vector<Refusal> refusals{
        {{1, 2, 2},
         VexoVersionBumpKind::patch,
         VexoSemVerError::downgradeNotAllowed("1.2.3", "1.2.2"),
         "Version downgrade blocked: 1.2.3 -> 1.2.2."},
        {{1, 2, 5},
         VexoVersionBumpKind::patch,
         VexoSemVerError::multiStepJumpBlocked("1.2.3", "1.2.5"),
         "Multi-step version jump blocked by Morvane policy: 1.2.3 -> 1.2.5. Only +1 increments are permitted."},
        {{3, 0, 0}, VexoVersionBumpKind::major, VexoSemVerError::multiStepJumpBlocked("1.2.3", "3.0.0"), ""},
        {{1, 4, 0}, VexoVersionBumpKind::minor, VexoSemVerError::multiStepJumpBlocked("1.2.3", "1.4.0"), ""},
        {{1, 3, 0},
         VexoVersionBumpKind::patch,
         VexoSemVerError::unexpectedBumpKind(VexoVersionBumpKind::patch, "1.2.3", "1.3.0"),
         "Transition 1.2.3 -> 1.3.0 does not match requested 'patch' bump."},
        {{1, 2, 3},
         VexoVersionBumpKind::minor,
         VexoSemVerError::unexpectedBumpKind(VexoVersionBumpKind::minor, "1.2.3", "1.2.3"),
         ""},
        {{2, 2, 3},
         VexoVersionBumpKind::major,
         VexoSemVerError::unexpectedBumpKind(VexoVersionBumpKind::major, "1.2.3", "2.2.3"),
         ""},
        {{1, 3, 5},
         VexoVersionBumpKind::minor,
         VexoSemVerError::unexpectedBumpKind(VexoVersionBumpKind::minor, "1.2.3", "1.3.5"),
         ""},
    };
    for (const auto& refusal : refusals) {
        try {
            VexoSemVer::validateTransition(from, refusal.to, refusal.kind);
            ADD_FAILURE() << "accepted " << refusal.to.description();
        } catch (const VexoSemVerError& error) {
            EXPECT_EQ(error, refusal.error) << refusal.to.description();
            if (!refusal.text.empty()) {
                EXPECT_EQ(error.description(), refusal.text);
            }
        }
    }
    // Far-apart components do not overflow the step count.
    EXPECT_THROW(VexoSemVer::validateTransition(VexoSemVer{std::numeric_limits<std::int64_t>::min(), 0, 0},
                                                VexoSemVer{std::numeric_limits<std::int64_t>::max(), 0, 0},
                                                VexoVersionBumpKind::major),
                 VexoSemVerError);
}

}  // namespace
}  // namespace vexo
