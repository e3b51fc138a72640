/*
 * Tests the credits header pill and the wallet popover, first their presenters as pure functions
 * from sign-in state, profile, health, warnings and language to colours and texts, then the
 * widgets built over the shared fixture's store_ and stub gateway_. Presenter tests compare each
 * field of the returned model per case. Widget tests route gateway replies, show, hide or destroy
 * a view, and check which parts are visible, which profile fetches are sent or called off, and how
 * a change of interface language reaches the views that follow it on the next loop turn.
 */
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CreditsViewTestSupport.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAppBudgetEditorBlock.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAppBudgetSummaryBlock.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsAuthBlock.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsButton.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsHeaderPill.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsWalletPopover.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsViewParts.hpp"
#include "VexoKit/UI/Panels/VexoActivityIndicator.hpp"
#include "VexoKit/UI/Panels/VexoFakeClipboard.hpp"
#include "VexoKit/UI/Panels/VexoPlainSymbolButton.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using Health = VexoCreditsHealthStatus;
using PillPresenter = VexoCreditsHeaderPillPresenter;
using WalletPresenter = VexoCreditsWalletPresenter;
using test::StubResponse;

// Makes a profile with the given available micros and credit unit; with the default unit of 1000,
// 12'500 micros show as 12.5 cr.
VexoCreditAccountProfile profile(std::int64_t available, std::int64_t unit = 1000) {
    VexoCreditAccountProfile p;
    p.availableMicros = available;
    p.creditUnitMicros = unit;
    p.email = "ada@example.org";
    return p;
}

TEST(VexoCreditsHeaderPillPresenter, HealthColoursLabelSignAndTooltip) {
    const QColor muted = VexoGlassTokens::textMuted();
    const QColor subtle = VexoGlassTokens::borderSubtle();
    // Warning and critical borders are the token colours at 55% and 65% opacity.
    const QColor warningBorder = VexoCreditsViewParts::withOpacity(VexoGlassTokens::warning(), 0.55);
    const QColor dangerBorder = VexoCreditsViewParts::withOpacity(VexoGlassTokens::danger(), 0.65);
    // With two warnings only the first one's text goes into the tooltip, after an em dash.
    const VexoBudgetWarning first{"k", "info", std::nullopt, "Half of today's cap used"};
    const VexoBudgetWarning second{"k", "info", std::nullopt, "Second"};
    // Low balance alone also shows the warning sign, with no warning entries.
    auto low = profile(12'500);
    low.lowBalance = true;
    auto noMail = profile(12'500);
    noMail.email.reset();

    // Worked values: 2'500'000 micros at unit 1000 are 2500 credits, written 2.500 kr in Turkish;
    // -5'000 micros show as 0 cr; unit 0 shows the raw 1234 micros as 1,234 cr; with no e-mail the
    // tooltip names the portal host instead.
    const struct {
        const char* name;
        bool signedIn;
        std::optional<VexoCreditAccountProfile> p;
        Health health;
        std::vector<VexoBudgetWarning> warnings;
        VexoLanguage language;
        QColor dot;
        QColor border;
        const char* label;
        bool sign;
        QColor signColour;
        const char* tooltip;
    } cases[] = {
        {"signed out", false, std::nullopt, Health::disconnected, {}, VexoLanguage::en, muted, subtle, "Credits", false,
         {}, "Connect your account.morvane.invalid shared credits wallet"},
        {"signed out, Turkish", false, std::nullopt, Health::disconnected, {}, VexoLanguage::tr, muted, subtle, "Kredi",
         false, {}, "account.morvane.invalid ortak kredi cüzdanınızı bağlayın"},
        {"signed in without a profile", true, std::nullopt, Health::disconnected, {}, VexoLanguage::en, muted, subtle,
         "Credits", false, {}, "Connect your account.morvane.invalid shared credits wallet"},
        {"healthy", true, profile(12'500), Health::healthy, {}, VexoLanguage::en, VexoGlassTokens::success(), subtle,
         "12.5 cr", false, {}, "12.5 cr · ada@example.org"},
        {"healthy, Turkish thousands", true, profile(2'500'000), Health::healthy, {}, VexoLanguage::tr,
         VexoGlassTokens::success(), subtle, "2.500 kr", false, {}, "2.500 kr · ada@example.org"},
        {"warnings", true, profile(12'500), Health::warning, {first, second}, VexoLanguage::en,
         VexoGlassTokens::warning(), warningBorder, "12.5 cr", true, VexoGlassTokens::warning(),
         "12.5 cr · ada@example.org — Half of today's cap used"},
        {"low balance", true, low, Health::warning, {}, VexoLanguage::en, VexoGlassTokens::warning(), warningBorder,
         "12.5 cr", true, VexoGlassTokens::warning(), "12.5 cr · ada@example.org"},
        {"critical, negative", true, profile(-5'000), Health::critical, {}, VexoLanguage::en, VexoGlassTokens::danger(),
         dangerBorder, "0 cr", true, VexoGlassTokens::danger(), "0 cr · ada@example.org"},
        {"unit 0 shows raw micros", true, profile(1234, 0), Health::healthy, {}, VexoLanguage::en,
         VexoGlassTokens::success(), subtle, "1,234 cr", false, {}, "1,234 cr · ada@example.org"},
        {"no e-mail names the portal", true, noMail, Health::healthy, {}, VexoLanguage::en, VexoGlassTokens::success(),
         subtle, "12.5 cr", false, {}, "12.5 cr · account.morvane.invalid"},
    };
    // A signed-in state with no profile gets the same grey dot, label and tooltip as signed out.
    for (const auto& c : cases) {
        const auto model = PillPresenter::present({c.signedIn, c.p, c.health, c.warnings, c.language});
        EXPECT_EQ(model.dot, c.dot) << c.name;
        EXPECT_EQ(model.border, c.border) << c.name;
        EXPECT_EQ(model.label, QString::fromUtf8(c.label)) << c.name;
        EXPECT_EQ(model.showWarningSign, c.sign) << c.name;
        // The sign colour is compared only when the sign is shown.
        if (c.sign) {
            EXPECT_EQ(model.warningSign, c.signColour) << c.name;
        }
        EXPECT_EQ(model.tooltip, QString::fromUtf8(c.tooltip)) << c.name;
    }
}

TEST(VexoCreditsWalletPresenter, FiguresLayoutAndErrorBox) {
    // At a unit of one million micros, 2'500'000 micros are 2.5 cr and about $2.50; 1 held micro
    // shows as a held figure of 0, yet the held line is still there.
    auto p = profile(2'500'000, 1'000'000);
    p.heldMicros = 1;
    auto model = WalletPresenter::present({true, p, false, std::nullopt, Health::healthy, VexoLanguage::en});
    EXPECT_TRUE(model.signedInLayout);
    EXPECT_EQ(model.credits, "2.5 cr");
    EXPECT_EQ(model.dollars, QString::fromUtf8("≈ $2.50"));
    EXPECT_EQ(model.email, "ada@example.org");
    EXPECT_EQ(model.held, QString::fromUtf8("· Held: 0"));
    EXPECT_FALSE(model.error);

    // Dollars follow the micros alone at one million per dollar, so 2'500'000 micros give $2.50 at
    // unit 1000 too; negative or tiny balances give $0.00, an empty e-mail gives no e-mail line,
    // and zero held gives no held line.
    const struct {
        const char* name;
        std::int64_t available;
        std::int64_t unit;
        std::int64_t held;
        const char* email;
        VexoLanguage language;
        const char* credits;
        const char* dollars;
        bool hasEmail;
        const char* held_;
    } cases[] = {
        {"negative balance", -500'000, 1000, 0, "a@b", VexoLanguage::en, "0 cr", "≈ $0.00", true, nullptr},
        {"unit 0", 2500, 0, 0, "", VexoLanguage::en, "2,500 cr", "≈ $0.00", false, nullptr},
        {"held, Turkish", 2'500'000, 1000, 1'500'000, "a@b", VexoLanguage::tr, "2.500 kr", "≈ $2.50", true,
         "· Bloke: 1.500"},
    };
    // Each case reuses the shared model variable, overwriting the first check's result.
    for (const auto& c : cases) {
        auto q = profile(c.available, c.unit);
        q.heldMicros = c.held;
        q.email = c.email;
        model = WalletPresenter::present({true, q, false, std::nullopt, Health::healthy, c.language});
        EXPECT_EQ(model.credits, QString::fromUtf8(c.credits)) << c.name;
        EXPECT_EQ(model.dollars, QString::fromUtf8(c.dollars)) << c.name;
        EXPECT_EQ(model.email.has_value(), c.hasEmail) << c.name;
        EXPECT_EQ(model.held.has_value(), c.held_ != nullptr) << c.name;
        if (c.held_) {
            EXPECT_EQ(*model.held, QString::fromUtf8(c.held_)) << c.name;
        }
    }

    // Signed in without a profile is the signed-out layout; the error box needs a non-empty text.
    model = WalletPresenter::present({true, std::nullopt, false, std::string(), Health::disconnected, VexoLanguage::tr});
    EXPECT_FALSE(model.signedInLayout);
    EXPECT_EQ(model.explanation,
              QString::fromUtf8("Tek seferde account.morvane.invalid hesabınızı bağlayarak tüm Morvane uygulamalarında "
                                "ortak AI kredisi ve uygulama bazlı harcama limiti kullanın."));
    EXPECT_FALSE(model.error);
    // Signed out with a non-empty error still shows it; title and top-up texts are the English
    // ones.
    model = WalletPresenter::present({false, std::nullopt, false, "Boom", Health::disconnected, VexoLanguage::en});
    EXPECT_EQ(model.error, "Boom");
    EXPECT_EQ(model.title, "Morvane Credits");
    EXPECT_EQ(model.topUpTitle, QString::fromUtf8("Top Up ↗"));
}

// Wallet tests with a shared fake clipboard and a count of profile fetches.
class WalletTest : public test::CreditsViewTest {
protected:
    WalletTest() : clipboard_(std::make_shared<VexoFakeClipboard>()) {}
    // Builds and shows a wallet; a null language makes it follow the current interface language,
    // as the language-change test relies on.
    std::unique_ptr<VexoCreditsWalletPopover> wallet(std::optional<VexoLanguage> language = VexoLanguage::en) {
        auto w = std::make_unique<VexoCreditsWalletPopover>(store_, QColor(56, 232, 255), language, clipboard_,
                                                            [](const std::string&) {});
        w->show();
        return w;
    }
    // Number of profile fetches sent so far, used to tell whether showing or refreshing fetched.
    std::size_t profileRequests() const { return requestsTo("GET", "/v1/me").size(); }
    std::shared_ptr<VexoFakeClipboard> clipboard_;
};

TEST_F(WalletTest, LayoutsFollowTheStoreAndTheErrorBoxShowsOnlyAText) {
    // Signed out, with a failure to show.
    gateway_.route("GET", "/v1/me", StubResponse::text(503, "maintenance"));
    auto w = wallet();
    ASSERT_TRUE(settle([&] { return !store_.isRefreshing(); }));
    EXPECT_FALSE(w->signedInPart()->isVisible());
    EXPECT_TRUE(w->signedOutPart()->isVisible());
    EXPECT_TRUE(w->signedOutAuthBlock()->isVisible());
    EXPECT_TRUE(w->signedOutTopUpButton()->isVisible());
    EXPECT_FALSE(w->errorBox()->isVisible());  // no token: nothing failed

    // A negative balance and a 40-credit daily cap with 12.5 spent: the balance shows 0 cr, 0 held
    // gives no held line, and the summary row reads 12.5 / 40 cr (31%), since 12.5 / 40 is 31.25%.
    ASSERT_TRUE(signedIn(R"({"email":"ada@example.org","available_micros":-500000,"held_micros":0,
        "current_app_budget":{"app":"Notes","daily_limit_credits":40,"spent_today_credits":12.5}})"));
    EXPECT_TRUE(w->signedInPart()->isVisible());
    EXPECT_FALSE(w->signedOutPart()->isVisible());
    EXPECT_EQ(w->creditsLabel()->text(), "0 cr");
    EXPECT_EQ(w->dollarsLabel()->text(), QString::fromUtf8("≈ $0.00"));
    EXPECT_FALSE(w->heldLabel()->isVisible());
    EXPECT_EQ(w->summaryBlock()->model().rows[0].value, "12.5 / 40 cr (31%)");
    // The popover is 352 wide here.
    EXPECT_EQ(w->width(), 352);

    // A failed refresh while signed in shows the error box with the status and body, and keeps the
    // signed-in part.
    gateway_.route("GET", "/v1/me", StubResponse::text(503, "maintenance"));
    store_.refresh();
    ASSERT_TRUE(settle([&] { return !store_.isRefreshing(); }));
    ASSERT_TRUE(w->errorBox()->isVisible());
    EXPECT_EQ(w->errorText()->text(), "HTTP 503: maintenance");
    EXPECT_TRUE(w->signedInPart()->isVisible());  // the failure keeps the account

    // Sign-out turns the open popover into the signed-out layout.
    w->signOutButton()->click();
    ASSERT_TRUE(settle([&] { return !store_.isSignedIn(); }));
    EXPECT_TRUE(w->signedOutPart()->isVisible());
    // After sign-out the error box is hidden again.
    EXPECT_FALSE(w->errorBox()->isVisible());
}

TEST_F(WalletTest, RefreshControlsAreDisabledWhileRefreshingAndShowingFetchesOnlyWhenStale) {
    ASSERT_TRUE(signedIn(R"({"available_micros":5000000})"));
    const auto before = profileRequests();
    auto w = wallet();  // synced just now: showing fetches nothing
    pump();
    EXPECT_EQ(profileRequests(), before);

    // The 200 ms delay holds the refresh open so the disabled button and the header spinner can be
    // checked.
    gateway_.route("GET", "/v1/me", StubResponse::json(200, R"({"available_micros":5000000})").after(200ms));
    QTest::mouseClick(w->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(store_.isRefreshing());
    EXPECT_FALSE(w->refreshButton()->isEnabled());
    EXPECT_FALSE(w->headerRefreshButton()->isVisible());
    EXPECT_TRUE(w->headerSpinner()->isVisible());
    ASSERT_TRUE(settle([&] { return !store_.isRefreshing(); }));
    EXPECT_TRUE(w->refreshButton()->isEnabled());
    EXPECT_TRUE(w->headerRefreshButton()->isVisible());
    EXPECT_EQ(profileRequests(), before + 1);

    // After 300 seconds of advanced time the data counts as stale, so showing again sends one more
    // fetch.
    w->hide();
    advance(300s);
    w->show();
    ASSERT_TRUE(settle([&] { return profileRequests() == before + 2 && !store_.isRefreshing(); }));
}

TEST_F(WalletTest, GoingAwayCallsOffTheRefreshTheAppearanceStartedButNotTheButtons) {
    // A saved token with a hanging profile route: the fetch a view starts on appearance never ends
    // by itself.
    manager_->saveToken("secret");
    gateway_.route("GET", "/v1/me", StubResponse::hang());
    // The same checks run for the pill and the popover, each made fresh by its factory.
    const std::function<std::unique_ptr<QWidget>()> views[] = {
        [this] {
            return std::make_unique<VexoCreditsHeaderPill>(store_, QColor(56, 232, 255), VexoLanguage::en, clipboard_,
                                                           [](const std::string&) {});
        },
        [this] {
            return std::make_unique<VexoCreditsWalletPopover>(store_, QColor(56, 232, 255), VexoLanguage::en,
                                                              clipboard_, [](const std::string&) {});
        },
    };
    for (const auto& make : views) {
        const auto before = profileRequests();
        auto view = make();
        view->show();  // never synced: stale
        ASSERT_TRUE(store_.isRefreshing());
        ASSERT_TRUE(settle([&] { return profileRequests() == before + 1; }));
        // Hiding the view calls off the fetch its appearance started; the call-off leaves no error
        // and no sync time.
        view->hide();
        EXPECT_FALSE(store_.isRefreshing());
        pump();
        EXPECT_FALSE(store_.lastError());
        EXPECT_FALSE(store_.lastSyncedAt());

        view->show();  // shown again: asked again, and called off again when it goes
        ASSERT_TRUE(store_.isRefreshing());
        // Destroying the view while its fetch runs calls it off as well.
        view.reset();
        EXPECT_FALSE(store_.isRefreshing());
    }

    // A refresh the user asked for runs on when the popover closes.
    gateway_.route("GET", "/v1/me", StubResponse::json(200, R"({"available_micros":5000000})"));
    // refreshed() brings the store up to date, so the popover's appearance below asks for nothing.
    ASSERT_TRUE(refreshed());
    gateway_.route("GET", "/v1/me", StubResponse::json(200, R"({"available_micros":7000000})").after(200ms));
    auto w = wallet();  // synced just now: the appearance asks for nothing
    // The refresh from the button is not tied to the popover: it keeps running after hide, and its
    // 7'000'000 micros reach the profile.
    QTest::mouseClick(w->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(store_.isRefreshing());
    w->hide();
    EXPECT_TRUE(store_.isRefreshing());
    ASSERT_TRUE(settle([&] { return !store_.isRefreshing(); }));
    EXPECT_EQ(store_.profile()->availableMicros, 7'000'000);
}

TEST_F(WalletTest, PortalButtonsOpenThePagesInTheResolvedLanguage) {
    auto w = wallet(VexoLanguage::tr);
    pump();
    // Signed out and in Turkish, top-up and portal open their Turkish pages, in click order, as
    // pages() records them.
    QTest::mouseClick(w->signedOutTopUpButton(), Qt::LeftButton);
    QTest::mouseClick(w->signedOutPortalButton(), Qt::LeftButton);
    EXPECT_EQ(pages(), (std::vector<std::string>{"https://account.morvane.invalid/kredi",
                                                 "https://account.morvane.invalid/kullanim"}));
    EXPECT_EQ(w->signedOutTopUpButton()->text(), QString::fromUtf8("Kredi Yükle ↗"));
}

TEST_F(WalletTest, ALanguageChangeRedrawsTheViewsThatFollowTheInterfaceLanguage) {
    VexoLanguage::setCurrent(VexoLanguage::en);
    ASSERT_TRUE(signedIn(R"({"available_micros":12500,"current_app_budget":{"app":"Notes","daily_limit_credits":40,
        "spent_today_credits":12.5}})"));
    // following and the pill take their language from the interface language; fixed is pinned to
    // English and must not change.
    auto following = wallet(std::nullopt);
    auto fixed = wallet(VexoLanguage::en);
    VexoCreditsHeaderPill pill(store_, QColor(56, 232, 255), std::nullopt, clipboard_, [](const std::string&) {});
    EXPECT_EQ(following->signOutButton()->text(), "Sign Out");
    EXPECT_EQ(pill.model().label, "12.5 cr");

    // The change reaches the following views only after pump, on the next loop turn; then numbers
    // switch to a decimal comma and kr.
    VexoLanguage::setCurrent(VexoLanguage::tr);
    EXPECT_EQ(following->signOutButton()->text(), "Sign Out");  // on the next turn, not during the post
    pump();
    EXPECT_EQ(following->signOutButton()->text(), QString::fromUtf8("Çıkış"));
    EXPECT_EQ(following->creditsLabel()->text(), "12,5 kr");
    EXPECT_EQ(following->summaryBlock()->model().rows[0].value, "12,5 / 40 kr (31%)");
    EXPECT_EQ(following->editorBlock()->language(), VexoLanguage::tr);
    EXPECT_EQ(following->signedInAuthBlock()->model().switchAccountTitle, QString::fromUtf8("Hesap Değiştir"));
    EXPECT_EQ(pill.model().label, "12,5 kr");
    EXPECT_EQ(fixed->signOutButton()->text(), "Sign Out");
    EXPECT_EQ(fixed->creditsLabel()->text(), "12.5 cr");
    // Resetting to English and pumping keep the global language from leaking into later tests.
    VexoLanguage::setCurrent(VexoLanguage::en);
    pump();
}

TEST_F(WalletTest, PillOpensTheWalletBelowItselfInItsLanguageAndClosesOnASecondClick) {
    ASSERT_TRUE(signedIn(R"({"email":"ada@example.org","available_micros":12500})"));
    QWidget window;
    window.resize(400, 120);
    // Owned by window through its Qt parent, so it is not deleted separately.
    auto* pill = new VexoCreditsHeaderPill(store_, QColor(56, 232, 255), VexoLanguage::tr, clipboard_,
                                           [](const std::string&) {}, &window);
    pill->move(20, 10);
    window.show();
    pump();
    EXPECT_EQ(pill->model().label, "12,5 kr");
    // No popover exists until the first click.
    EXPECT_FALSE(pill->popover());

    QTest::mouseClick(pill, Qt::LeftButton);
    ASSERT_NE(pill->popover(), nullptr);
    EXPECT_TRUE(pill->uiState().isPopoverPresented);
    EXPECT_EQ(pill->popover()->resolvedLanguage(), VexoLanguage::tr);
    EXPECT_EQ(pill->popover()->creditsLabel()->text(), "12,5 kr");
    // The popover's window must start at or below the pill's bottom edge in screen coordinates.
    const QPoint pillBottom = pill->mapToGlobal(QPoint(0, pill->height()));
    EXPECT_GE(pill->popover()->window()->y(), pillBottom.y());

    // togglePopover closes it; the popover object is gone only after pump, on a later loop turn.
    pill->togglePopover();
    EXPECT_FALSE(pill->uiState().isPopoverPresented);
    pump();
    EXPECT_FALSE(pill->popover());
}

}  // namespace
}  // namespace vexo
