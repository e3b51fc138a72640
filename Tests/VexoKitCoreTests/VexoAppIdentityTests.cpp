/*
 * Checks the app identity enumeration and its name lookup: the full set of cases and their raw
 * ids, agreement with the suite app list, how resolveAppIdentity cleans free-form names and bundle
 * identifiers, how currentAppIdentity chooses among a process's names, and the JSON form. Raw-id
 * lookup is exact, while resolution lower-cases, drops separators and symbols, takes the last
 * non-empty dot component and accepts a few aliases.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "VexoKit/System/VexoAppIdentity.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

using Id = VexoAppIdentity;

TEST(VexoAppIdentity, SeventySixCasesWithLowerCasedCaseNamesAsRawIds) {
    // Every raw id is made of lower-case letters only, all 76 are distinct, and each maps back to
    // its own case.
    const auto cases = allCases<Id>();
    ASSERT_EQ(cases.size(), 76U);
    std::set<std::string_view> raws;
    for (auto identity : cases) {
        const auto raw = rawValue(identity);
        for (char c : raw) EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << raw;
        raws.insert(raw);
        EXPECT_EQ(enumFromRaw<Id>(raw), identity);
    }
    EXPECT_EQ(raws.size(), 76U);
    EXPECT_EQ(cases[0], Id::vexoBench);
    // Pinning the first case and two positions makes any reordering of the cases fail here.
    EXPECT_EQ(position(Id::vexoKesra), 45);
    EXPECT_EQ(position(Id::vexoAegis), 75);
    EXPECT_EQ(rawValue(Id::snipCarry), "snipcarry");
    // vexoPilotNav is a constant equal to vexoPilotWeb, not a case of its own.
    EXPECT_EQ(vexoPilotNav, Id::vexoPilotWeb);
}

TEST(VexoAppIdentity, SharedCasesWithTheSuiteCatalogueHaveTheSameName) {
    // The command catalogue's raw value is the display name; lower-cased it is the identity's id.
    for (auto app : allCases<VexoSuiteApp>()) {
        EXPECT_TRUE(enumFromRaw<Id>(lowercasedName(app)).has_value()) << rawValue(app);
    }
}

TEST(VexoAppIdentity, RawIdsAreExactWhileResolveCleansTheName) {
    // Each of these fails the exact lookup, being an alias, capitalised, or spaced, yet resolves.
    for (std::string_view raw : {"vexopilotnav", "VexoKesra", "vexo kesra"}) {
        EXPECT_FALSE(enumFromRaw<Id>(raw).has_value()) << raw;
        EXPECT_TRUE(resolveAppIdentity(raw).has_value()) << raw;
    }
}

TEST(VexoAppIdentity, ResolveTable) {
    // Besides cleaning, a few names are aliases of another case, such as vexojot for vexoJotter or
    // the longer metascour forms for metaScour.
    const std::vector<std::pair<std::string, std::optional<Id>>> table{
        {"VexoKesra", Id::vexoKesra},
        {"Vexo Kesra", Id::vexoKesra},
        {"vexo-kesra", Id::vexoKesra},
        {"VEXO_KESRA", Id::vexoKesra},
        {"com.x.vexokesra", Id::vexoKesra},
        {"com.morvane.VexoMemra", Id::vexoMemra},
        {"com.x.vexokesra.", Id::vexoKesra},  // empty components are dropped
        {"VexoKesra.app", std::nullopt},      // looked up as "app"
        {"vexopilotnav", Id::vexoPilotWeb},
        {"vexopilotweb", Id::vexoPilotWeb},
        {"vexojot", Id::vexoJotter},
        {"vexojotter", Id::vexoJotter},
        {"snipcarrybase", Id::snipCarry},
        {"metascourview", Id::metaScour},
        {"metascourviewandscour", Id::metaScour},
        {"Meta Scour View", Id::metaScour},
        {"vexokesra-cli", std::nullopt},  // cleans to vexokesracli
        {"vëxokesra", std::nullopt},      // letters outside ASCII stay and prevent a match
        {"VEXOKESRA\xE2\x84\xA2", Id::vexoKesra},  // a trade-mark sign is a symbol, dropped
        {"\xC4\xB0", std::nullopt},                 // İ lower-cases to i + combining dot, kept
        {"", std::nullopt},
        {"...", std::nullopt},
        {"vexo kesra 2", std::nullopt},
    };
    for (const auto& [name, expected] : table) EXPECT_EQ(resolveAppIdentity(name), expected) << name;
}

// The display name wins over the bundle name, which wins over the process name; the bundle
// identifier counts when it resolves and the others do not.
TEST(VexoAppIdentity, CurrentTakesTheFirstNameThatResolves) {
    VexoAppProcessNames names{.bundleIdentifier = "com.morvane.nothing",
                              .displayName = "Vexo Memra",
                              .bundleName = "VexoHalt",
                              .processName = "vexokesra"};
    EXPECT_EQ(currentAppIdentity(names), Id::vexoMemra);
    names.displayName.reset();
    EXPECT_EQ(currentAppIdentity(names), Id::vexoHalt);
    names.bundleName = "other";
    EXPECT_EQ(currentAppIdentity(names), Id::vexoKesra);
    names.processName = "vexokesra-cli";
    EXPECT_EQ(currentAppIdentity(names), std::nullopt);
    names.bundleIdentifier = "com.morvane.vexokesra";
    EXPECT_EQ(currentAppIdentity(names), Id::vexoKesra);
    // The test program is no suite application.
    EXPECT_EQ(currentAppIdentity(), std::nullopt);
}

TEST(VexoAppIdentity, JSONIsTheRawIdAndAliasesDoNotDecode) {
    // A case encodes as its raw id string; decoding accepts only exact raw ids and throws
    // JSONDecodingError for aliases and other spellings.
    EXPECT_EQ(toJSON(Id::vexoKesra).dump(), "\"vexokesra\"");
    EXPECT_EQ(fromJSON<Id>(Json("vexokesra")), Id::vexoKesra);
    EXPECT_THROW(fromJSON<Id>(Json("vexojot")), JSONDecodingError);
    EXPECT_THROW(fromJSON<Id>(Json("VexoKesra")), JSONDecodingError);
}

}  // namespace
}  // namespace vexo
