/*
 * Tests the credits account manager: where it keeps the account token on disk, how it rewrites
 * that JSON file without losing other members, how it resolves its folders and gateway address,
 * and how it calls the gateway. The CreditsTest fixture supplies folder_, manager_, a stub
 * gateway_ that records incoming requests, and session_, which records the built requests with
 * their time-outs. The token key includes the gateway address, so managers on different gateways
 * share one file with separate keys.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "CreditsTestSupport.hpp"
#include "VexoKit/System/VexoAppVersion.hpp"
#include "VexoKit/System/VexoBundle.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using test::ScopedEnv;
using test::StubRequest;
using test::StubResponse;

// Returns the permission bits of path, or 0 if stat fails, so a missing file never matches an
// expected mode.
mode_t permissions(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// Runs call and returns the kind of VexoCreditsError it throws. If nothing is thrown, the test is
// marked failed and signInFailed is returned only so the function has a value.
VexoCreditsError::Kind creditsFailure(const std::function<void()>& call) {
    try {
        call();
    } catch (const VexoCreditsError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no VexoCreditsError";
    return VexoCreditsError::Kind::signInFailed;
}

using ManagerTest = test::CreditsTest;

TEST_F(ManagerTest, TheTokenFileIsPrivateSortedAndKeepsForeignKeys) {
    // The folder is made first with the loose mode 0755, to show that saving tightens it to 0700.
    std::filesystem::create_directories(folder_ / "Morvane");
    ::chmod((folder_ / "Morvane").c_str(), 0755);
    // The primary file already holds a member of another app and another gateway's token; both
    // must survive.
    test::writeFile(primaryFile(), R"({"zeta":"other app","account-token https://elsewhere":"t0"})");

    // Spaces and the newline around the token are trimmed before saving.
    manager_->saveToken("  tok-1 \n");
    EXPECT_EQ(permissions(folder_ / "Morvane"), 0700u);
    EXPECT_EQ(permissions(primaryFile()), 0600u);
    EXPECT_EQ(permissions(legacyFile()), 0600u);  // the legacy file is created too
    // The file is rewritten with two-space indentation and sorted keys, with the foreign members
    // kept beside ours.
    EXPECT_EQ(read(primaryFile()),
              Json({{"account-token https://elsewhere", "t0"}, {tokenKey(), "tok-1"}, {"zeta", "other app"}}).dump(2));
    EXPECT_EQ(Json::parse(read(legacyFile())), Json({{tokenKey(), "tok-1"}}));
    EXPECT_EQ(manager_->savedToken(), "tok-1");
    // Only account.json may remain in the folder, so writing leaves no temporary files behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "Morvane"))
        EXPECT_EQ(entry.path().filename(), "account.json");

    // Another gateway is another account; saving there adds a second key.
    VexoCreditsAccountManager other(folder_ / "Morvane", std::nullopt, "https://other.example//", session_);
    EXPECT_FALSE(other.savedToken());
    other.saveToken("tok-2");
    EXPECT_EQ(Json::parse(read(primaryFile())).at("account-token https://other.example"), "tok-2");
    EXPECT_EQ(manager_->savedToken(), "tok-1");

    manager_->clearLocalToken();
    EXPECT_FALSE(manager_->savedToken());
    // Clearing removes only this gateway's key from the primary file and leaves the legacy file as
    // an empty object.
    EXPECT_EQ(Json::parse(read(primaryFile())).size(), 3u);  // elsewhere, other.example, zeta
    EXPECT_EQ(Json::parse(read(legacyFile())), Json::object());
}

TEST_F(ManagerTest, LegacyReadBlankSavesAndBrokenFiles) {
    // With no primary file, the legacy file's trimmed value is used.
    test::writeFile(legacyFile(), Json({{tokenKey(), " legacy "}}).dump());
    EXPECT_EQ(manager_->savedToken(), "legacy");
    test::writeFile(primaryFile(), Json({{tokenKey(), "  "}}).dump());
    EXPECT_EQ(manager_->savedToken(), "legacy");  // a blank primary value does not count

    const std::string before = read(primaryFile());
    // A token that is blank after trimming is not saved; the file stays byte for byte the same.
    manager_->saveToken(" \n\t");
    EXPECT_EQ(read(primaryFile()), before);

    // A primary file that is not JSON and a legacy file without our key together yield no token.
    test::writeFile(primaryFile(), "not json");
    test::writeFile(legacyFile(), R"({"a":1})");  // no token, and a member of another application
    EXPECT_FALSE(manager_->savedToken());
    // Saving starts the primary file afresh, while the legacy file, which held an object, keeps
    // its member a.
    manager_->saveToken("fresh");
    EXPECT_EQ(Json::parse(read(primaryFile())), Json({{tokenKey(), "fresh"}}));
    EXPECT_EQ(Json::parse(read(legacyFile())), Json({{"a", 1}, {tokenKey(), "fresh"}}));
    // The file that held no object is kept as it was, beside the new one.
    auto kept = primaryFile();
    kept += ".invalid";
    EXPECT_EQ(read(kept), "not json");

    // One above the cap is neither read nor lost.
    std::filesystem::remove(kept);
    // A sparse file of 100'000'000 bytes takes no disk space but is far past the size limit.
    test::writeSparseFile(primaryFile(), 100'000'000);
    const auto readBefore = test::bytesReadSoFar();
    manager_->saveToken("again");
    // Fewer than 1'000'000 bytes were read, so the oversized file was set aside unread and keeps
    // its full size under the .invalid name.
    EXPECT_LT(test::bytesReadSoFar() - readBefore, 1'000'000u);
    EXPECT_EQ(Json::parse(read(primaryFile())), Json({{tokenKey(), "again"}}));
    EXPECT_EQ(std::filesystem::file_size(kept), 100'000'000u);

    // Clearing where no file exists creates nothing.
    VexoCreditsAccountManager empty(folder_ / "Nothing", folder_ / "NothingLegacy", gateway_.baseURL(), session_);
    // Clearing with neither file present must not create either folder.
    empty.clearLocalToken();
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Nothing"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "NothingLegacy"));
}

TEST_F(ManagerTest, MembersOfAnyTypeThisSystemDoesNotUseAreReadPastAndKept) {
    // The members are an object, a number, a boolean, a null and another gateway's token, none of
    // them ours.
    const Json foreign = {{"account-token https://elsewhere", "t0"},
                          {"settings", {{"theme", "dark"}, {"sizes", {1, 2, 3}}}},
                          {"signedInAt", 1700000000},
                          {"beta", true},
                          {"nothing", nullptr}};
    Json file = foreign;
    file[tokenKey()] = " tok-1 ";
    test::writeFile(primaryFile(), file.dump());
    EXPECT_EQ(manager_->savedToken(), "tok-1");  // one non-text member no longer hides the file

    manager_->saveToken("tok-2");
    Json expected = foreign;
    expected[tokenKey()] = "tok-2";
    EXPECT_EQ(Json::parse(read(primaryFile())), expected);
    EXPECT_EQ(read(primaryFile()), expected.dump(2));  // still sorted and pretty

    manager_->clearLocalToken();
    // Clearing restores exactly the foreign members.
    EXPECT_EQ(Json::parse(read(primaryFile())), foreign);

    // A member of ours that holds no text is no token; saving replaces it.
    Json broken = foreign;
    // Our key holding a number counts as no token.
    broken[tokenKey()] = 42;
    test::writeFile(primaryFile(), broken.dump());
    // The legacy file is removed so that its token cannot stand in for the primary one.
    std::filesystem::remove(legacyFile());
    EXPECT_FALSE(manager_->savedToken());
    manager_->saveToken("tok-3");
    EXPECT_EQ(Json::parse(read(primaryFile())).at(tokenKey()), "tok-3");
    // Only our key is replaced; the five foreign members stay.
    EXPECT_EQ(Json::parse(read(primaryFile())).size(), foreign.size() + 1);
}

TEST_F(ManagerTest, LocationsAndGatewayAddressFromTheEnvironment) {
    {
        // A blank first variable does not fall through to the second variable as an unset one
        // does. Both files then sit under XDG_DATA_HOME, and the legacy folder given to the
        // constructor is not used.
        ScopedEnv morvane("MORVANE_ACCOUNT_DIR", "  ");
        ScopedEnv ranker("MORVELRANKER_ACCOUNT_DIR", "/tmp/ranker");
        ScopedEnv data("XDG_DATA_HOME", (folder_ / "data").string());
        VexoCreditsAccountManager blank(std::nullopt, folder_ / "ignored", std::nullopt, session_);
        EXPECT_EQ(blank.primaryAccountFile(), folder_ / "data" / "Morvane" / "account.json");
        EXPECT_EQ(blank.legacyRankerAccountFile(), folder_ / "data" / "com.morvelRanker.morvelRanker" / "account.json");
    }
    {
        // With the first variable unset, the second variable's folder becomes the primary location
        // and there is no legacy file.
        ScopedEnv morvane("MORVANE_ACCOUNT_DIR", std::nullopt);
        ScopedEnv ranker("MORVELRANKER_ACCOUNT_DIR", "/tmp/ranker");
        VexoCreditsAccountManager unset(std::nullopt, std::nullopt, std::nullopt, session_);
        EXPECT_EQ(unset.primaryAccountFile(), std::filesystem::path("/tmp/ranker/account.json"));
        EXPECT_FALSE(unset.legacyRankerAccountFile());
    }
    {
        // When both variables are set, the first wins.
        ScopedEnv morvane("MORVANE_ACCOUNT_DIR", "/tmp/morvane");
        ScopedEnv ranker("MORVELRANKER_ACCOUNT_DIR", "/tmp/ranker");
        EXPECT_EQ(VexoCreditsAccountManager(std::nullopt, std::nullopt, std::nullopt, session_).primaryAccountFile(),
                  std::filesystem::path("/tmp/morvane/account.json"));
    }

    const std::string builtIn(VexoCreditsAccountManager::defaultGatewayURL);
    // With no override, stored default or variable, the built-in address is used.
    EXPECT_EQ(VexoCreditsAccountManager::resolvedGatewayURL(std::nullopt), builtIn);
    // A stored default is used with its trailing slash removed.
    UserDefaults::standard()->set("com.morvane.creditsGatewayURL", "https://defaults.example/");
    EXPECT_EQ(VexoCreditsAccountManager::resolvedGatewayURL(std::nullopt), "https://defaults.example");
    {
        ScopedEnv variable("MORVANE_API_URL", "  https://env.example/  ");
        // A blank override falls through to the environment variable, which is trimmed.
        EXPECT_EQ(VexoCreditsAccountManager::resolvedGatewayURL("   "), "https://env.example");
        // A non-blank override wins over the variable and is trimmed of spaces, the newline and
        // slashes.
        EXPECT_EQ(VexoCreditsAccountManager::resolvedGatewayURL("https://override.example// \n"),
                  "https://override.example");
    }
    // A blank variable is skipped, which leaves the stored default.
    ScopedEnv blankVariable("MORVANE_API_URL", " ");
    EXPECT_EQ(VexoCreditsAccountManager::resolvedGatewayURL(std::nullopt), "https://defaults.example");
}

TEST_F(ManagerTest, AuthorisedCallsPathsMethodsHeadersAndTimeOuts) {
    manager_->saveToken("secret");
    gateway_.route("GET", "/v1/me", StubResponse::json(200, R"({"email":"a@b","available_micros":5})"));
    gateway_.route("GET", "/v1/ai/models",
                   StubResponse::json(200, R"({"credit_unit_micros":1000,"providers":[],"aliases":["x"]})"));
    gateway_.route("PUT", "/v1/app-budgets", StubResponse::json(200, R"({"budget":{"app":"VexoKesra"}})"));
    // The app name is percent-encoded as a single path segment, so its slash, question mark and
    // hash stay inside that segment.
    gateway_.route("DELETE", "/v1/app-budgets/a%20b%2Fc%3F%23", StubResponse::json(204, ""));

    EXPECT_EQ(manager_->fetchProfile().email, "a@b");
    // An explicit token argument replaces the saved one in the bearer header.
    EXPECT_EQ(manager_->fetchAvailableAIProviders(std::string("override")).aliases, std::vector<std::string>{"x"});
    // The name is trimmed, and zero limits are sent as null, as the body check below shows.
    EXPECT_EQ(manager_->saveAppBudget(" VexoKesra ", 0.0, 25.5, 0.0)->app, "VexoKesra");
    // The negative monthly limit also becomes null, and the absent threshold is left out of the
    // body altogether.
    manager_->saveAppBudget("VexoKesra", std::nullopt, -1.0, std::nullopt);
    manager_->deleteAppBudget("a b/c?#");

    const auto seen = gateway_.requests();
    const auto built = session_->requests();
    ASSERT_EQ(seen.size(), 5u);
    ASSERT_EQ(built.size(), 5u);
    // Reads take 12 s and budget calls 15 s. Only PUT requests carry a Content-Type.
    const struct {
        const char* method;
        const char* target;
        const char* bearer;
        std::chrono::milliseconds timeout;
    } expected[] = {{"GET", "/v1/me", "Bearer secret", 12s},
                    {"GET", "/v1/ai/models", "Bearer override", 12s},
                    {"PUT", "/v1/app-budgets", "Bearer secret", 15s},
                    {"PUT", "/v1/app-budgets", "Bearer secret", 15s},
                    {"DELETE", "/v1/app-budgets/a%20b%2Fc%3F%23", "Bearer secret", 15s}};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].method, expected[i].method);
        EXPECT_EQ(seen[i].target, expected[i].target);
        EXPECT_EQ(seen[i].header("Authorization"), expected[i].bearer);
        EXPECT_EQ(seen[i].header("X-Morvel-App"), VexoCreditsAccountManager::currentAppHeader());
        EXPECT_EQ(built[i].timeout, expected[i].timeout) << expected[i].target;
        EXPECT_EQ(seen[i].header("Content-Type").has_value(), seen[i].method == "PUT");
    }
    EXPECT_EQ(Json::parse(seen[2].body), Json({{"app", "VexoKesra"},
                                               {"daily_limit_credits", nullptr},
                                               {"monthly_limit_credits", 25.5},
                                               {"low_balance_threshold_credits", nullptr}}));
    EXPECT_EQ(Json::parse(seen[3].body),
              Json({{"app", "VexoKesra"}, {"daily_limit_credits", nullptr}, {"monthly_limit_credits", nullptr}}));
    // The app header joins the app name, the short version from the main bundle and the platform.
    EXPECT_EQ(VexoCreditsAccountManager::currentAppHeader(),
              "Morvane/" + VexoAppVersion::current(VexoBundle::main(), "1.0.0", "100").shortVersion + " macOS");
}

TEST_F(ManagerTest, FailuresOfTheGatewayCalls) {
    using Kind = VexoCreditsError::Kind;
    // No token: nothing is sent.
    EXPECT_EQ(creditsFailure([&] { manager_->fetchProfile(); }), Kind::notSignedIn);
    // Without a token the call fails before sending, as the request count confirms.
    EXPECT_EQ(creditsFailure([&] { manager_->deleteAppBudget("x"); }), Kind::notSignedIn);
    EXPECT_EQ(gateway_.requestCount(), 0u);

    manager_->saveToken("secret");
    try {
        // A blank app name fails with an HTTP 400 description.
        manager_->saveAppBudget("  ", 1.0, std::nullopt, std::nullopt);
        ADD_FAILURE();
    } catch (const VexoCreditsError& error) {
        EXPECT_EQ(error.description(VexoLanguage::en), "HTTP 400: Missing app identifier.");
    }
    VexoCreditsAccountManager badGateway(folder_ / "Morvane", std::nullopt, "not a url", session_);
    // An address that does not parse fails before any request, even when a token is passed in.
    EXPECT_EQ(creditsFailure([&] { badGateway.fetchProfile(std::string("t")); }), Kind::invalidGatewayURL);
    EXPECT_EQ(gateway_.requestCount(), 0u);

    gateway_.route("GET", "/v1/me", StubResponse::json(401, R"({"error":"expired"})"));
    // A 401 reply maps to unauthorized, whatever its body says.
    EXPECT_EQ(creditsFailure([&] { manager_->fetchProfile(); }), Kind::unauthorized);

    gateway_.route("GET", "/v1/ai/models", StubResponse::text(500, "body"));
    try {
        manager_->fetchAvailableAIProviders();
        ADD_FAILURE();
    } catch (const VexoCreditsError& error) {
        // Other failure statuses put the status and the text body into the description.
        EXPECT_EQ(error.errorDescription(), "HTTP 500: body");
    }
    // The two raw bytes of this body do not appear in the message, which ends after the status.
    gateway_.route("PUT", "/v1/app-budgets", StubResponse::text(502, std::string("\xff\xfe", 2)));
    try {
        manager_->saveAppBudget("a", 1.0, std::nullopt, std::nullopt);
        ADD_FAILURE();
    } catch (const VexoCreditsError& error) {
        EXPECT_EQ(error.description(VexoLanguage::en), "HTTP 502: ");
    }

    // A hanging gateway: the time-out (0.6 s here) surfaces unchanged, as the transport's own
    // error, after the one request.
    gateway_.route("GET", "/v1/me", StubResponse::hang());
    const auto asked = gateway_.requestCount();
    // The elapsed-time bound shows the call returns on its own time-out instead of waiting for the
    // hanging stub.
    const auto started = std::chrono::steady_clock::now();
    try {
        manager_->fetchProfile();
        ADD_FAILURE() << "no error";
    } catch (const HTTPError& error) {
        EXPECT_EQ(error.kind(), HTTPError::Kind::timedOut);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    // Exactly one more request was sent, so the time-out is not retried.
    EXPECT_EQ(gateway_.requestCount(), asked + 1);

    gateway_.route("GET", "/v1/me", StubResponse::json(200, R"({"available_micros":"many"})"));
    // A number field sent as text fails as JSONDecodingError, not as a credits error.
    EXPECT_THROW(manager_->fetchProfile(), JSONDecodingError);
}

TEST_F(ManagerTest, CapRepliesAndSignOut) {
    manager_->saveToken("secret");
    // The cap is read from the top-level object or from a budget or app_budget member. Any other
    // reply, including an empty body, gives no cap.
    const struct {
        const char* body;
        std::optional<std::string> app;
    } replies[] = {
        {R"({"app":"whole"})", "whole"},
        {R"({"budget":{"app":"inner"}})", "inner"},
        {R"({"app_budget":{"app":"other"}})", "other"},
        {R"({"ok":true})", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& reply : replies) {
        gateway_.route("PUT", "/v1/app-budgets", StubResponse::json(200, reply.body));
        const auto cap = manager_->saveAppBudget("a", std::nullopt, std::nullopt, std::nullopt);
        EXPECT_EQ(cap ? std::optional(cap->app) : std::nullopt, reply.app) << reply.body;
    }

    // Without a token, signing out sends nothing and leaves the files as they are.
    VexoCreditsAccountManager signedOut(folder_ / "Morvane", folder_ / "Ranker", "https://other.example", session_);
    const auto primary = read(primaryFile());
    const auto before = gateway_.requestCount();
    signedOut.signOut();
    EXPECT_EQ(gateway_.requestCount(), before);
    EXPECT_EQ(read(primaryFile()), primary);

    // With one, the gateway is told (its failure ignored) and the token goes.
    gateway_.route("POST", "/v1/logout", StubResponse::text(500, "down"));
    manager_->signOut();
    const auto logout = gateway_.requests().back();
    EXPECT_EQ(logout.method, "POST");
    EXPECT_EQ(logout.target, "/v1/logout");
    EXPECT_EQ(logout.header("Authorization"), "Bearer secret");
    EXPECT_EQ(logout.body, "");
    // Logout uses an 8 s time-out, shorter than the other calls.
    EXPECT_EQ(session_->requests().back().timeout, 8s);
    EXPECT_FALSE(manager_->savedToken());
    EXPECT_FALSE(Json::parse(read(legacyFile())).contains(tokenKey()));
}

TEST(VexoCreditsAccountManagerPortal, PortalPagesPerLanguage) {
    // Turkish gets its own page names at the root. Other languages, German included, get the
    // English pages under /en.
    EXPECT_EQ(VexoCreditsAccountManager::topUpURL("https://portal.example//", VexoLanguage::tr),
              "https://portal.example/kredi");
    EXPECT_EQ(VexoCreditsAccountManager::topUpURL("https://portal.example", VexoLanguage::de),
              "https://portal.example/en/credits");
    EXPECT_EQ(VexoCreditsAccountManager::budgetsURL("https://portal.example", VexoLanguage::tr),
              "https://portal.example/kullanim");
    EXPECT_EQ(VexoCreditsAccountManager::budgetsURL("https://portal.example/", VexoLanguage::en),
              "https://portal.example/en/usage");
    // An empty portal address gives no URL.
    EXPECT_FALSE(VexoCreditsAccountManager::topUpURL("", VexoLanguage::en));
    EXPECT_EQ(VexoCreditsAccountManager::encodedPathSegment("a b/c"), "a%20b%2Fc");
    // Letters, digits, -, _, . and ~ are kept; any other character is percent-encoded byte by byte
    // in UTF-8.
    EXPECT_EQ(VexoCreditsAccountManager::encodedPathSegment("Vexo-Kesra_1.~ç"), "Vexo-Kesra_1.~%C3%A7");
}

}  // namespace
}  // namespace vexo
