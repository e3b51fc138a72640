/*
 * Exercises the app-budget editor block and the credits sign-in block against the shared credits
 * fixture, whose store_ talks to a stub gateway_ that answers routed requests and records the
 * requests it gets. Each test first puts the store in a known account state with signedIn, routes
 * the replies the next action needs, builds a block over store_, drives it with QTest clicks and
 * key presses, then waits with settle or pump before reading widget visibility, texts, colours and
 * the recorded requests. Routes are set before the click that sends the matching request.
 */
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CreditsViewTestSupport.hpp"
#include "VexoKit/Design/VexoGlassInputField.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAppBudgetEditorBlock.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsAuthBlock.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsButton.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsDisclosureRow.hpp"
#include "VexoKit/UI/Panels/VexoFakeClipboard.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using test::StubRequest;
using test::StubResponse;

// Profile with a daily cap of 25 credits, 5 spent today and no monthly cap; the editor is expected
// to open with the daily field at "25" and the monthly field empty.
constexpr const char* capped25 =
    R"({"email":"a@b.c","available_micros":5000000,"current_app_budget":{"app":"Notes","daily_limit_credits":25,"spent_today_credits":5}})";
// Same account and app with no limits at all; the clear test serves it as the profile after the
// delete, so the fields and the Clear button empty out.
constexpr const char* noCaps = R"({"email":"a@b.c","available_micros":5000000,"current_app_budget":{"app":"Notes"}})";
// Both limits given as 0; the opening test expects both fields empty and no Clear button, so a 0
// cap reads as no cap.
constexpr const char* zeroCaps =
    R"({"available_micros":5000000,"current_app_budget":{"app":"Notes","daily_limit_credits":0,"monthly_limit_credits":0}})";

// The colour the message label draws its text in, compared against the danger and success tokens
// to tell an error from a notice.
QColor colourOf(const QLabel& label) { return label.palette().color(QPalette::WindowText); }

// Adds typing and the list of budget saves to the shared credits fixture.
class BudgetEditorTest : public test::CreditsViewTest {
protected:
    // Replaces a field's whole text as a user would, by selecting all, deleting, then typing, so
    // earlier input never mixes with the new text.
    void typeInto(VexoGlassInputField* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    // Only PUT requests to the budget path count as saves; the clear test counts DELETE requests
    // separately.
    std::vector<StubRequest> puts() const { return requestsTo("PUT", "/v1/app-budgets"); }
};

TEST_F(BudgetEditorTest, OpeningReadsTheStoreCapAndClearFollowsIt) {
    // Each case gives a profile, the texts the two fields should show once opened, and whether
    // Clear is shown.
    const struct {
        const char* name;
        const char* profile;
        const char* daily;
        const char* monthly;
        bool clearShown;
    } cases[] = {
        {"no budget", R"({"available_micros":1})", "", "", false},
        {"daily 25, no monthly", capped25, "25", "", true},
        {"both limits 0", zeroCaps, "", "", false},
    };
    // A fresh editor per case, after signing in with that case's profile, so no case sees the open
    // state of the one before.
    for (const auto& c : cases) {
        ASSERT_TRUE(signedIn(c.profile)) << c.name;
        VexoAppBudgetEditorBlock editor(store_, VexoLanguage::en);
        editor.show();
        // The editor starts folded with the header offering Edit; clicking the header opens the
        // panel and the trailing text turns to Hide.
        EXPECT_FALSE(editor.panel()->isVisible()) << c.name;
        EXPECT_EQ(editor.header()->trailing(), "Edit");
        QTest::mouseClick(editor.header(), Qt::LeftButton);
        EXPECT_TRUE(editor.panel()->isVisible()) << c.name;
        EXPECT_EQ(editor.header()->trailing(), "Hide");
        EXPECT_EQ(editor.dailyField()->text(), c.daily) << c.name;
        EXPECT_EQ(editor.monthlyField()->text(), c.monthly) << c.name;
        // An empty field means no limit, which the placeholder says.
        EXPECT_EQ(editor.dailyField()->placeholderText(), "Unlimited");
        // Clear appears only when the store holds a real cap: the 0/0 case hides it just as the
        // no-budget case does.
        EXPECT_EQ(editor.clearButton()->isVisible(), c.clearShown) << c.name;
        EXPECT_FALSE(editor.message()->isVisible()) << c.name;
    }
}

TEST_F(BudgetEditorTest, InvalidInputSendsNothingAndTypedTextIsReplacedOnReopen) {
    ASSERT_TRUE(signedIn(capped25));
    // Turkish, so the validation text below is checked in that language.
    VexoAppBudgetEditorBlock editor(store_, VexoLanguage::tr);
    editor.show();
    editor.toggle();
    // A negative number, letters, and a value with a thousands dot plus a decimal comma are each
    // refused before any request.
    for (const char* bad : {"-5", "abc", "1.000,5"}) {
        typeInto(editor.dailyField(), bad);
        QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
        ASSERT_TRUE(editor.message()->isVisible()) << bad;
        EXPECT_EQ(editor.message()->text(),
                  QString::fromUtf8("Geçerli, negatif olmayan sayılar girin (limitsiz için boş bırakın)."));
        EXPECT_EQ(colourOf(*editor.message()), VexoGlassTokens::danger());
        EXPECT_EQ(editor.dailyField()->text(), bad);  // the typed text stays
    }
    // pump lets any queued request go out before the check that no save was sent.
    pump();
    EXPECT_TRUE(puts().empty());

    editor.toggle();  // close, then open again: the store's cap replaces the typed text
    editor.toggle();
    EXPECT_EQ(editor.dailyField()->text(), "25");
    EXPECT_FALSE(editor.message()->isVisible());
}

TEST_F(BudgetEditorTest, SaveSendsParsedCapsShowsTheNoticeAndKeepsTheText) {
    ASSERT_TRUE(signedIn(capped25));
    // The 150 ms delay keeps the save running long enough to check the busy state between the
    // click and the reply.
    gateway_.route("PUT", "/v1/app-budgets", StubResponse::json(200, "{}").after(150ms));
    VexoAppBudgetEditorBlock editor(store_, VexoLanguage::en);
    editor.show();
    editor.toggle();
    // A decimal comma is accepted, so "12,5" is sent as 12.5, while "0" in the monthly field is
    // sent as null.
    typeInto(editor.dailyField(), "12,5");
    typeInto(editor.monthlyField(), "0");
    QTest::mouseClick(editor.saveButton(), Qt::LeftButton);

    // While the save runs: the spinner beside "Save Caps" and both buttons disabled; a second
    // save is refused by the store at once.
    EXPECT_TRUE(store_.isSavingBudget());
    EXPECT_TRUE(editor.saveButton()->isBusy());
    EXPECT_FALSE(editor.saveButton()->isEnabled());
    EXPECT_FALSE(editor.clearButton()->isEnabled());
    bool secondResult = true;
    bool secondDone = false;
    // Called straight on the store while the first save runs: the callback fires before
    // saveAppBudget returns, with false, and no second PUT is sent, as the count of one below
    // shows.
    store_.saveAppBudget(std::nullopt, 1.0, std::nullopt, std::nullopt, [&](bool ok) {
        secondResult = ok;
        secondDone = true;
    });
    EXPECT_TRUE(secondDone);
    EXPECT_FALSE(secondResult);

    // settle waits until the store ends the save; the body must then carry the app name from the
    // profile and the parsed caps.
    ASSERT_TRUE(settle([&] { return !store_.isSavingBudget(); }));
    ASSERT_EQ(puts().size(), 1u);
    const auto body = Json::parse(puts()[0].body);
    EXPECT_EQ(body["app"], "Notes");
    EXPECT_EQ(body["daily_limit_credits"], 12.5);
    EXPECT_TRUE(body["monthly_limit_credits"].is_null());  // 0 means no cap
    // The low-balance field may be missing or null; either passes.
    EXPECT_TRUE(!body.contains("low_balance_threshold_credits") || body["low_balance_threshold_credits"].is_null());
    ASSERT_TRUE(editor.message()->isVisible());
    EXPECT_EQ(editor.message()->text(), "App limits updated.");
    EXPECT_EQ(colourOf(*editor.message()), VexoGlassTokens::success());
    // After a successful save the typed text stays as typed, comma included, instead of being
    // rewritten from the store.
    EXPECT_EQ(editor.dailyField()->text(), "12,5");
    EXPECT_FALSE(editor.saveButton()->isBusy());
    EXPECT_TRUE(editor.saveButton()->isEnabled());

    // A later invalid entry replaces the notice.
    typeInto(editor.dailyField(), "-1");
    // saveCaps is the same action as the Save click; calling it directly shows the error colour at
    // once, with no wait.
    editor.saveCaps();
    EXPECT_EQ(colourOf(*editor.message()), VexoGlassTokens::danger());
}

TEST_F(BudgetEditorTest, AFailedSaveShowsNothingAndLeavesTheErrorToTheStore) {
    ASSERT_TRUE(signedIn(capped25));
    gateway_.route("PUT", "/v1/app-budgets", StubResponse::text(500, "nope"));
    VexoAppBudgetEditorBlock editor(store_, VexoLanguage::en);
    // The editor is never shown here; toggling opens it so the fields take the store's caps, and
    // saveCaps sends them unchanged.
    editor.toggle();
    editor.saveCaps();
    ASSERT_TRUE(settle([&] { return !store_.isSavingBudget(); }));
    // A 500 reply sets neither the notice nor the validation error in the editor's state; the
    // store's lastError holds the status and body instead.
    EXPECT_FALSE(editor.uiState().savedNotice);
    EXPECT_FALSE(editor.uiState().validationError);
    EXPECT_EQ(store_.lastError(), "HTTP 500: nope");
    // The field keeps the store's cap after the failure.
    EXPECT_EQ(editor.dailyField()->text(), "25");
}

TEST_F(BudgetEditorTest, ClearRemovesTheCapsAndHidesItselfAfterTheRefresh) {
    ASSERT_TRUE(signedIn(capped25));
    // The DELETE handler reroutes the profile fetch to the cap-free profile before answering, so
    // the refresh after the delete sees the caps gone.
    gateway_.route("DELETE", "/v1/app-budgets/Notes", [this](const StubRequest&) {
        gateway_.route("GET", "/v1/me", StubResponse::json(200, noCaps));
        return StubResponse::json(200, "{}");
    });
    VexoAppBudgetEditorBlock editor(store_, VexoLanguage::en);
    editor.show();
    editor.toggle();
    ASSERT_TRUE(editor.clearButton()->isVisible());
    QTest::mouseClick(editor.clearButton(), Qt::LeftButton);
    // Waits for the notice, then checks that the fields and the Clear button have followed the
    // refreshed, cap-free profile.
    ASSERT_TRUE(settle([&] { return editor.uiState().savedNotice.has_value(); }));
    EXPECT_EQ(editor.message()->text(), "Caps removed.");
    EXPECT_EQ(colourOf(*editor.message()), VexoGlassTokens::success());
    EXPECT_EQ(editor.dailyField()->text(), "");
    EXPECT_EQ(editor.monthlyField()->text(), "");
    EXPECT_FALSE(editor.clearButton()->isVisible());
    // Exactly one delete request was sent.
    EXPECT_EQ(requestsTo("DELETE", "/v1/app-budgets/").size(), 1u);
}

// Sign-in block tests with a readable fake clipboard and a record of the URLs the block asked to
// open.
class AuthBlockTest : public test::CreditsViewTest {
protected:
    // A fake clipboard shared with each block, so copy results can be read back.
    AuthBlockTest() : clipboard_(std::make_shared<VexoFakeClipboard>()) {}
    // Builds and shows a sign-in block; URLs it asks to open go into opened_ instead of launching
    // anything.
    std::unique_ptr<VexoCreditsAuthBlock> block(VexoLanguage language = VexoLanguage::en) {
        auto b = std::make_unique<VexoCreditsAuthBlock>(store_, QColor(56, 232, 255), language, true, clipboard_,
                                                        [this](const std::string& url) { opened_.push_back(url); });
        b->show();
        return b;
    }
    // Routes a device-code reply with the given complete and plain verification URLs, and a token
    // endpoint that keeps answering authorization_pending, so the device sign-in stays pending
    // until cancelled.
    void serveDeviceCode(const std::string& complete, const std::string& plain) {
        gateway_.route("POST", "/v1/device/code",
                       StubResponse::json(200, Json{{"device_code", "dev"},
                                                    {"user_code", "WXYZ-1234"},
                                                    {"verification_uri", plain},
                                                    {"verification_uri_complete", complete},
                                                    {"expires_in", 600},
                                                    {"interval", 5}}
                                                   .dump()));
        gateway_.route("POST", "/v1/device/token", StubResponse::json(400, R"({"error":"authorization_pending"})"));
    }

    std::shared_ptr<VexoFakeClipboard> clipboard_;
    std::vector<std::string> opened_;
};

TEST_F(AuthBlockTest, SignedOutShowsTheBrowserButtonAndFoldedOptions) {
    auto b = block();
    EXPECT_FALSE(b->switchAccountRow()->isVisible());
    EXPECT_TRUE(b->browserButton()->isVisible());
    EXPECT_TRUE(b->browserButton()->isEnabled());
    EXPECT_EQ(b->browserButton()->symbolName(), "safari");
    EXPECT_EQ(b->browserButton()->text(), QString::fromUtf8("Sign In via Browser ↗"));
    EXPECT_FALSE(b->progressText()->isVisible());
    EXPECT_FALSE(b->userCode()->isVisible());
    // Further sign-in options are folded at first; the device-code button appears only once the
    // row is opened.
    EXPECT_FALSE(b->otherOptionsRow()->isOpen());
    EXPECT_FALSE(b->deviceCodeButton()->isVisible());

    QTest::mouseClick(b->otherOptionsRow(), Qt::LeftButton);
    EXPECT_TRUE(b->deviceCodeButton()->isVisible());
    EXPECT_FALSE(b->manualTokenField()->isVisible());
    // Choosing the connection code reveals a masked token field.
    b->connectionCodeButton()->click();
    EXPECT_TRUE(b->connectionCodeButton()->isActive());
    ASSERT_TRUE(b->manualTokenField()->isVisible());
    EXPECT_EQ(b->manualTokenField()->echoMode(), QLineEdit::Password);

    // Blank codes cannot be saved; closing the area hides the row, reopening shows the text again.
    QTest::keyClicks(b->manualTokenField(), "  ");
    // Whitespace alone keeps Save disabled; adding visible characters enables it.
    EXPECT_FALSE(b->saveButton()->isEnabled());
    QTest::keyClicks(b->manualTokenField(), "abc");
    EXPECT_TRUE(b->saveButton()->isEnabled());
    // Folding and unfolding the options keeps the typed text, leading spaces included.
    b->otherOptionsRow()->click();
    EXPECT_FALSE(b->manualTokenField()->isVisible());
    b->otherOptionsRow()->click();
    EXPECT_TRUE(b->manualTokenField()->isVisible());
    EXPECT_EQ(b->manualTokenField()->text(), "  abc");
}

TEST_F(AuthBlockTest, SignedInIsOneSwitchAccountRowUntilUnfolded) {
    ASSERT_TRUE(signedIn(R"({"available_micros":1})"));
    auto b = block(VexoLanguage::tr);
    // Signed in, the block shows only the Switch Account row, titled in Turkish; the browser
    // button stays hidden until the row is opened.
    ASSERT_TRUE(b->switchAccountRow()->isVisible());
    EXPECT_EQ(b->switchAccountRow()->title(), QString::fromUtf8("Hesap Değiştir"));
    EXPECT_FALSE(b->browserButton()->isVisible());
    QTest::mouseClick(b->switchAccountRow(), Qt::LeftButton);
    EXPECT_TRUE(b->switchAccountRow()->isOpen());
    EXPECT_TRUE(b->browserButton()->isVisible());
    EXPECT_EQ(b->browserButton()->text(), QString::fromUtf8("Tarayıcı Üzerinden Giriş Yap ↗"));
}

TEST_F(AuthBlockTest, BrowserSignInShowsProgressReopenAndCancel) {
    auto b = block();
    QTest::mouseClick(b->browserButton(), Qt::LeftButton);
    // The click starts the sign-in at once: the store reports it and the button turns busy and
    // disabled before any reply.
    ASSERT_TRUE(store_.isSigningIn());
    EXPECT_FALSE(b->browserButton()->isEnabled());
    EXPECT_TRUE(b->browserButton()->isBusy());
    EXPECT_TRUE(b->progressText()->isVisible());
    EXPECT_EQ(b->progressText()->text(), QString::fromUtf8("Complete sign-in in your browser…"));
    // The reopen button waits until the store has a connect URL to reopen.
    ASSERT_TRUE(settle([&] { return store_.pendingConnectURL().has_value(); }));
    ASSERT_TRUE(b->reopenButton()->isVisible());
    b->otherOptionsRow()->click();
    // While a sign-in runs, the device-code option is disabled but the connection code stays
    // usable.
    EXPECT_FALSE(b->deviceCodeButton()->isEnabled());
    EXPECT_TRUE(b->connectionCodeButton()->isEnabled());  // usable while a sign-in runs

    // Reopen hands the store's pending connect URL to the open callback.
    QTest::mouseClick(b->reopenButton(), Qt::LeftButton);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], *store_.pendingConnectURL());

    // Cancel ends the sign-in at once and restores the browser button.
    QTest::mouseClick(b->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(store_.isSigningIn());
    EXPECT_FALSE(b->progressText()->isVisible());
    EXPECT_TRUE(b->browserButton()->isEnabled());
    EXPECT_FALSE(b->browserButton()->isBusy());
    // pump lets the call-off settle before checking that no error was recorded.
    pump();
    EXPECT_FALSE(store_.lastError());  // a cancellation is no error
}

TEST_F(AuthBlockTest, DeviceSignInShowsTheCodeWithCopyAndAWebOnlyOpen) {
    // Open prefers the complete URL, falls back to the plain one when the complete one is not a
    // web URL, and is hidden when neither is.
    const struct {
        const char* name;
        std::string complete;
        std::string plain;
        std::optional<std::string> opens;
    } cases[] = {
        {"complete page", "https://portal.test/device?code=WXYZ-1234", "https://portal.test/device",
         "https://portal.test/device?code=WXYZ-1234"},
        {"complete forms no URL", "not a url", "https://portal.test/device", "https://portal.test/device"},
        {"only other schemes", "file:///etc/passwd", "javascript:alert(1)", std::nullopt},
    };
    for (const auto& c : cases) {
        // Routes are set before the block exists, so the device request made by the click gets
        // this case's URLs.
        serveDeviceCode(c.complete, c.plain);
        opened_.clear();
        auto b = block();
        b->otherOptionsRow()->click();
        QTest::mouseClick(b->deviceCodeButton(), Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return store_.pendingDeviceSignIn().has_value(); })) << c.name;
        EXPECT_EQ(b->progressText()->text(), QString::fromUtf8("Waiting for device approval in browser…")) << c.name;
        // Device sign-in leaves the browser button disabled but not busy, with no reopen button;
        // progress shows through the text and the code.
        EXPECT_FALSE(b->browserButton()->isBusy()) << c.name;
        EXPECT_EQ(b->browserButton()->symbolName(), "safari");
        EXPECT_FALSE(b->browserButton()->isEnabled());
        EXPECT_FALSE(b->reopenButton()->isVisible());
        ASSERT_TRUE(b->userCode()->isVisible()) << c.name;
        EXPECT_EQ(b->userCode()->text(), "WXYZ-1234");
        // The user code is drawn 14 px bold in a fixed-pitch font, in the accent colour passed to
        // the block.
        const QFont font = b->userCode()->font();
        EXPECT_EQ(font.pixelSize(), 14);
        EXPECT_EQ(font.weight(), QFont::Bold);
        EXPECT_TRUE(QFontInfo(font).fixedPitch()) << c.name;
        EXPECT_EQ(colourOf(*b->userCode()), QColor(56, 232, 255));
        EXPECT_EQ(b->openButton()->isVisible(), c.opens.has_value()) << c.name;
        if (c.opens) {
            QTest::mouseClick(b->openButton(), Qt::LeftButton);
            EXPECT_EQ(opened_, std::vector<std::string>{*c.opens}) << c.name;
        }

        // Copy puts the code on the fake clipboard and the button reads Copied afterwards.
        EXPECT_EQ(b->copyButton()->text(), "Copy");
        QTest::mouseClick(b->copyButton(), Qt::LeftButton);
        EXPECT_EQ(clipboard_->text, "WXYZ-1234");
        EXPECT_EQ(b->copyButton()->text(), "Copied");
        // Cancelling and pumping end this case's pending sign-in before the next case builds a new
        // block.
        store_.cancelPendingSignIn();
        pump();
    }
}

TEST_F(AuthBlockTest, ASavedConnectionCodeFoldsTheBlockAndAFailedOneKeepsIt) {
    ASSERT_TRUE(signedIn(R"({"available_micros":1})"));
    auto b = block();
    // Unfold Switch Account, then the options, then pick the connection code to reach the token
    // field.
    b->switchAccountRow()->click();
    b->otherOptionsRow()->click();
    b->connectionCodeButton()->click();

    // A 401 on the profile check makes the saved code fail; the field keeps its untrimmed text and
    // both option areas stay open.
    gateway_.route("GET", "/v1/me", StubResponse::json(401, "{}"));
    QTest::keyClicks(b->manualTokenField(), " bad-code ");
    QTest::mouseClick(b->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !store_.isRefreshing() && store_.lastError().has_value(); }));
    EXPECT_EQ(b->manualTokenField()->text(), " bad-code ");
    EXPECT_TRUE(b->uiState().showManualToken);
    EXPECT_TRUE(b->uiState().showOtherOptions);

    // Now the profile check succeeds; the same text is saved again, and the block folds, clears
    // the field and closes the options.
    gateway_.route("GET", "/v1/me", StubResponse::json(200, R"({"available_micros":1})"));
    QTest::mouseClick(b->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return store_.isSignedIn() && !b->uiState().showManualToken; }));
    EXPECT_EQ(b->manualTokenField()->text(), "");
    EXPECT_FALSE(b->uiState().showOtherOptions);
    EXPECT_FALSE(b->uiState().showReconnectOptions);
    EXPECT_FALSE(b->browserButton()->isVisible());  // folded back to "Switch Account"
    EXPECT_EQ(manager_->savedToken(), "bad-code");  // trimmed by the store; the gateway said yes now
}

}  // namespace
}  // namespace vexo
