#pragma once

// A credits account manager over a temporary account folder and a stub gateway on 127.0.0.1,
// with the gateway settings of the environment and the user defaults out of the way.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "KitTestSupport.hpp"
#include "Support/LoopbackStubServer.hpp"
#include "Support/RecordingHTTPSession.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"

namespace vexo::test {

class CreditsTest : public ::testing::Test {
protected:
    CreditsTest()
        : noGatewayVariable_("MORVANE_API_URL", std::nullopt),
          session_(std::make_shared<RecordingHTTPSession>(timeoutDivisor)),
          manager_(std::make_shared<VexoCreditsAccountManager>(
              folder_ / "Morvane", folder_ / "Ranker", gateway_.baseURL(), session_, [this](const std::string& url) {
                  std::lock_guard guard(openedLock_);
                  browserPages_.push_back(url);
              })) {
        previousDefaults_ = UserDefaults::standard();
        UserDefaults::setStandard(std::make_shared<UserDefaults>("credits-test", folder_ / "defaults"));
    }
    ~CreditsTest() override { UserDefaults::setStandard(previousDefaults_); }

    /// Time-outs reach the stub divided by this, so a hanging route fails quickly.
    static constexpr int timeoutDivisor = 20;

    std::string tokenKey() const { return "account-token " + gateway_.baseURL(); }
    std::filesystem::path primaryFile() const { return folder_ / "Morvane" / "account.json"; }
    std::filesystem::path legacyFile() const { return folder_ / "Ranker" / "account.json"; }
    /// Pages the manager asked the browser to open (no browser is started).
    std::vector<std::string> browserPages() {
        std::lock_guard guard(openedLock_);
        return browserPages_;
    }
    static std::string read(const std::filesystem::path& file) {
        std::string out;
        FileContents::read(file, out);
        return out;
    }

    std::mutex openedLock_;
    std::vector<std::string> browserPages_;
    TempDir folder_;
    ScopedEnv noGatewayVariable_;
    LoopbackStubServer gateway_;
    std::shared_ptr<RecordingHTTPSession> session_;
    std::shared_ptr<VexoCreditsAccountManager> manager_;
    std::shared_ptr<UserDefaults> previousDefaults_;
};

}  // namespace vexo::test
