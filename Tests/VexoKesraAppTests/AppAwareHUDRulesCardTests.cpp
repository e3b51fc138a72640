/*
 * Tests AppAwareHUDRulesPresenter and AppAwareHUDRulesCard. The presenter's static functions turn
 * an editor value and the configuration into an add request, an add bar and card models; the card
 * shows those models over a real view model. An Editor holds, in order, the chosen application's
 * identifier, the chosen name, the name field's text (customAppName) and the selected action tag.
 * The presenter cases check trimming, when the identifier is kept, mapping action tags, length
 * limits, a full list, localisation and highlighting the rule in force. CardFixture supplies a
 * fake list of running applications, and its pick and pickAction helpers drive the card's two
 * menus the way a user would, then settle.
 */
#include <memory>

#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Tools/AppAwareHUDRulesCard.hpp"
#include "VexoKesraApp/Studio/Tools/AppAwareHUDRulesPresenter.hpp"
#include "VexoKesraApp/Views/KesraCapsuleBadge.hpp"
#include "VexoKesraApp/Views/KesraPopUpButton.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLengthValidator.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoColorOpacity.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {
namespace {

// addRequest trims blanks and newlines from the field text, and returns nothing when the result is
// empty. It keeps the chosen identifier only when the trimmed text equals the chosen name exactly,
// case included; "Xcodes" or "xcode" become name-only rules.
TEST(AppAwareHUDRulesPresenter, AddRequestTakesTheIdentifierOnlyWhileTheFieldHoldsTheChosenName) {
    struct Case {
        const char* what;
        AppAwareHUDRulesPresenter::Editor editor;
        std::optional<AppAwareHUDRulesPresenter::AddRequest> expected;
    };
    const auto dev = AppHUDRuleAction::applyPreset(HUDPreset::developerPro);
    const std::vector<Case> cases{
        {"typed with blanks, nothing chosen",
         {"", "", "  Ollama \n", "developerPro"},
         AppAwareHUDRulesPresenter::AddRequest{"Ollama", "", dev}},
        {"chosen and untouched",
         {"com.apple.dt.Xcode", "Xcode", "Xcode", "hideHUD"},
         AppAwareHUDRulesPresenter::AddRequest{"Xcode", "com.apple.dt.Xcode", AppHUDRuleAction::hideHUD()}},
        {"chosen, blanks around it",
         {"com.apple.dt.Xcode", "Xcode", " Xcode\t", "developerPro"},
         AppAwareHUDRulesPresenter::AddRequest{"Xcode", "com.apple.dt.Xcode", dev}},
        {"chosen, one letter changed",
         {"com.apple.dt.Xcode", "Xcode", "Xcodes", "developerPro"},
         AppAwareHUDRulesPresenter::AddRequest{"Xcodes", "", dev}},
        {"chosen, case changed",
         {"com.apple.dt.Xcode", "Xcode", "xcode", "developerPro"},
         AppAwareHUDRulesPresenter::AddRequest{"xcode", "", dev}},
        {"chosen, field cleared", {"com.apple.dt.Xcode", "Xcode", "", "developerPro"}, std::nullopt},
        {"only blanks and newlines", {"", "", " \n\t ", "developerPro"}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AppAwareHUDRulesPresenter::addRequest(c.editor), c.expected) << c.what;
}

// Only exact tags map to their action; a tag in another case, or an empty tag, falls back to
// applying developerPro.
TEST(AppAwareHUDRulesPresenter, ActionTagsMapToPresetsOrHidingWithDeveloperProAsFallback) {
    const std::vector<std::pair<std::string, AppHUDRuleAction>> cases{
        {"hideHUD", AppHUDRuleAction::hideHUD()},
        {"developerPro", AppHUDRuleAction::applyPreset(HUDPreset::developerPro)},
        {"minimalistTopBar", AppHUDRuleAction::applyPreset(HUDPreset::minimalistTopBar)},
        {"gpuRenderWatch", AppHUDRuleAction::applyPreset(HUDPreset::gpuRenderWatch)},
        {"macBookNotchWings", AppHUDRuleAction::applyPreset(HUDPreset::macBookNotchWings)},
        {"ghostMinimal", AppHUDRuleAction::applyPreset(HUDPreset::ghostMinimal)},
        {"HideHUD", AppHUDRuleAction::applyPreset(HUDPreset::developerPro)},
        {"GhostMinimal", AppHUDRuleAction::applyPreset(HUDPreset::developerPro)},
        {"", AppHUDRuleAction::applyPreset(HUDPreset::developerPro)},
    };
    for (const auto& [tag, action] : cases) EXPECT_EQ(AppAwareHUDRulesPresenter::action(tag), action) << tag;
}

// A new Editor starts with the developerPro tag. choosing overwrites the typed text with the
// chosen name but keeps the action; afterAdding clears the identifier, name and field and still
// keeps the action. The menu label shows the chosen name, or a localised prompt when nothing is
// chosen.
TEST(AppAwareHUDRulesPresenter, ChoosingFillsTheFieldAndAddingEmptiesItButKeepsTheAction) {
    AppAwareHUDRulesPresenter::Editor editor;
    EXPECT_EQ(editor.selectedActionTag, "developerPro");
    editor.selectedActionTag = "ghostMinimal";
    editor.customAppName = "typed";
    editor = AppAwareHUDRulesPresenter::choosing(editor, "Blender", "org.blender");
    EXPECT_EQ(editor, (AppAwareHUDRulesPresenter::Editor{"org.blender", "Blender", "Blender", "ghostMinimal"}));
    EXPECT_EQ(AppAwareHUDRulesPresenter::addBar(editor, VexoLanguage::en).menuLabel, "Blender");
    editor = AppAwareHUDRulesPresenter::afterAdding(editor);
    EXPECT_EQ(editor, (AppAwareHUDRulesPresenter::Editor{"", "", "", "ghostMinimal"}));
    EXPECT_EQ(AppAwareHUDRulesPresenter::addBar(editor, VexoLanguage::en).menuLabel, "Pick Running App…");
    EXPECT_EQ(AppAwareHUDRulesPresenter::addBar(editor, VexoLanguage::tr).menuLabel, "Çalışan Uygulama Seç…");
}

TEST(AppAwareHUDRulesPresenter, AChosenNameIsCutAsTheRuleWouldBeAndTheFullListStopsAdding) {
    // A name the desktop reports longer than a rule keeps is cut, and the choice keeps its identifier.
    const std::string longName = QString(150, QChar(0x6F22)).toStdString();  // 漢
    const auto chosen = AppAwareHUDRulesPresenter::choosing({}, longName, "org.long");
    // choosing cuts the chosen name and the field text in the same way, so addRequest still sees
    // them equal and keeps "org.long".
    EXPECT_EQ(chosen.customAppName, AppHUDRule::appNameLimit.fitted(longName));
    EXPECT_EQ(AppAwareHUDRulesPresenter::addRequest(chosen)->bundleIdentifier, "org.long");

    auto config = KesraAppConfiguration::makeDefault();
    const AppAwareHUDRulesPresenter::Editor typed{"", "", "Ollama", "developerPro"};
    // One slot short of maxRules still allows adding with no full text; the next rule reaches the
    // limit, 100 going by the message, which turns adding off and shows the localised full-list
    // text.
    config.appAwareHUD.rules.assign(AppAwareHUDSettings::maxRules - 1,
                                    test::appHUDRule("App", "", AppHUDRuleAction::hideHUD()));
    auto bar = AppAwareHUDRulesPresenter::card(config, std::nullopt, typed, VexoLanguage::en).addBar;
    EXPECT_TRUE(bar.canAdd);
    EXPECT_EQ(bar.fullText, "");
    config.appAwareHUD.rules.push_back(test::appHUDRule("Last", "", AppHUDRuleAction::hideHUD()));
    bar = AppAwareHUDRulesPresenter::card(config, std::nullopt, typed, VexoLanguage::en).addBar;
    EXPECT_FALSE(bar.canAdd);
    EXPECT_EQ(bar.fullText, "At most 100 app rules can be kept; remove one to add another.");
    EXPECT_EQ(AppAwareHUDRulesPresenter::card(config, std::nullopt, typed, VexoLanguage::tr).addBar.fullText,
              "En fazla 100 uygulama kuralı tutulabilir; yenisini eklemek için birini silin.");
}

// The add bar always lists six actions in one fixed order, with titles in English or Turkish. A
// default editor selects index 0 (developerPro), and an empty name leaves adding off.
TEST(AppAwareHUDRulesPresenter, AddBarOffersSixActionsAndEnablesAddOnlyForANonBlankName) {
    struct Case {
        VexoLanguage language;
        std::vector<std::string> titles;
    };
    const std::vector<Case> cases{
        {VexoLanguage::en,
         {"Developer Pro", "Minimal Top Bar", "AI / GPU Render", "Notch Wings", "Ghost Pill", "Hide HUD"}},
        {VexoLanguage::tr,
         {"Geliştirici Pro", "Minimal Üst Bar", "AI / GPU Render", "Çentik Kanatları", "Hayalet Hap", "HUD'ı Gizle"}},
    };
    for (const auto& c : cases) {
        const auto bar = AppAwareHUDRulesPresenter::addBar({}, c.language);
        std::vector<std::string> titles;
        for (const auto& option : bar.actions) titles.push_back(option.title);
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(bar.selectedAction, 0);
        EXPECT_FALSE(bar.canAdd);
    }
    // Other languages keep the preset titles in English.
    const auto german = AppAwareHUDRulesPresenter::addBar({}, VexoLanguage::de);
    EXPECT_EQ(german.actions[4].title, "Ghost Pill");
    EXPECT_EQ(german.actions[5].tag, "hideHUD");

    // canAdd depends only on whether the trimmed name is non-empty: " a " can be added, "  \n"
    // cannot.
    const std::vector<std::pair<std::string, bool>> names{{"", false}, {"  \n", false}, {" a ", true}, {"Ollama", true}};
    for (const auto& [name, canAdd] : names) {
        EXPECT_EQ(AppAwareHUDRulesPresenter::addBar({"", "", name, "hideHUD"}, VexoLanguage::en).canAdd, canAdd)
            << name;
    }
    EXPECT_EQ(AppAwareHUDRulesPresenter::addBar({"", "", "", "hideHUD"}, VexoLanguage::en).selectedAction, 5);
    // An unknown tag selects no action at all, rather than falling back as action() does.
    EXPECT_EQ(AppAwareHUDRulesPresenter::addBar({"", "", "", "nothing"}, VexoLanguage::en).selectedAction,
              std::nullopt);
}

// twin has the same name and identifier as xcode, so only the rule passed as active decides which
// row is highlighted.
TEST(AppAwareHUDRulesPresenter, OnlyTheRuleOfTheActiveIdentityIsHighlighted) {
    auto config = KesraAppConfiguration::makeDefault();
    const QColor accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    const auto xcode =
        test::appHUDRule("Xcode", "com.apple.dt.Xcode", AppHUDRuleAction::applyPreset(HUDPreset::developerPro));
    // Same name and identifier, another rule: not in force.
    const auto twin = test::appHUDRule("Xcode", "com.apple.dt.Xcode", AppHUDRuleAction::hideHUD(), false);
    config.appAwareHUD.rules = {xcode, twin};

    // With no active rule the header has no badge, and every row uses the plain surface1 plate and
    // subtle border.
    const auto idle = AppAwareHUDRulesPresenter::card(config, std::nullopt, {}, VexoLanguage::en);
    EXPECT_FALSE(idle.header.badge);
    ASSERT_EQ(idle.rows.size(), 2u);
    for (const auto& row : idle.rows) {
        EXPECT_FALSE(row.isActive);
        EXPECT_EQ(row.plate, VexoGlassTokens::surface1());
        EXPECT_EQ(row.border, VexoGlassTokens::borderSubtle());
    }

    // The active row uses the palette accent at 0.12 opacity for its plate and 0.6 for its border,
    // with a filled check. The header badge reads "name → action title". Rows not in force show a
    // muted "circle", and Hide HUD takes the warning colour.
    const auto card = AppAwareHUDRulesPresenter::card(config, xcode, {}, VexoLanguage::en);
    EXPECT_EQ(card.header.badge, "Xcode → Developer Pro");
    const auto& active = card.rows[0];
    EXPECT_TRUE(active.isActive);
    EXPECT_EQ(active.plate, withOpacity(accent, 0.12));
    EXPECT_EQ(active.border, withOpacity(accent, 0.6));
    EXPECT_EQ(active.checkSymbol, "checkmark.circle.fill");
    EXPECT_EQ(active.checkColor, accent);
    EXPECT_EQ(active.actionTitle, "Developer Pro");
    EXPECT_EQ(active.actionColor, accent);

    const auto& other = card.rows[1];
    EXPECT_FALSE(other.isActive);
    EXPECT_EQ(other.checkSymbol, "circle");
    EXPECT_EQ(other.checkColor, VexoGlassTokens::textMuted());
    EXPECT_EQ(other.actionTitle, "Hide HUD");
    EXPECT_EQ(other.actionColor, VexoGlassTokens::warning());

    // twin is highlighted when it is the active rule even though it is disabled, and its titles
    // follow the card's language.
    const auto turkish = AppAwareHUDRulesPresenter::card(config, twin, {}, VexoLanguage::tr);
    EXPECT_EQ(turkish.header.badge, "Xcode → HUD'ı Gizle");
    EXPECT_EQ(turkish.rows[1].actionTitle, "HUD'ı Gizle");
    EXPECT_TRUE(turkish.rows[1].isActive);
    EXPECT_EQ(turkish.header.switchText, "Otomatik Geçiş");
    EXPECT_EQ(AppAwareHUDRulesPresenter::card(config, twin, {}, VexoLanguage::de).rows[1].actionTitle, "Hide HUD");
}

// The card over a real view model.

struct CardFixture {
    // The harness is made and drained before the running-application list is set, and the list is
    // set before the card is built.
    CardFixture() {
        harness.make();
        harness.queue->drain();
        // Each entry is a name, an optional identifier and a flag; the menu lists only entries
        // whose flag is true, so "Agent" never shows, and "Terminal" has no identifier.
        harness.runningApplications->applications = {
            {"Xcode", std::string("com.apple.dt.Xcode"), true},
            {"blender", std::string("org.blender"), true},
            {"Agent", std::string("agent"), false},
            {"Terminal", std::nullopt, true},
        };
        card = std::make_unique<AppAwareHUDRulesCard>(model());
        card->resize(900, 400);
        card->show();
        card->refresher().flush();
    }
    KesraStudioViewModel& model() { return *harness.viewModel; }
    void settle() {
        harness.queue->drain();
        card->refresher().flush();
    }
    /// Opens the application menu's list and picks the entry of that name.
    void pick(const QString& name) {
        // The entries are read when the menu is about to show, so it is opened before looking up
        // the name. A failing ASSERT_GE leaves only this helper, not the test.
        card->appMenu()->onAboutToShow();
        const auto index = card->appMenu()->entries().indexOf(name);
        ASSERT_GE(index, 0) << name.toStdString();
        card->appMenu()->choose(static_cast<int>(index));
        settle();
    }
    void pickAction(const QString& title) {
        // entries() is searched by the shown title, so a misspelt title fails the ASSERT instead
        // of picking another action.
        const auto index = card->actionPicker()->entries().indexOf(title);
        ASSERT_GE(index, 0) << title.toStdString();
        card->actionPicker()->choose(static_cast<int>(index));
        settle();
    }
    test::ViewModelHarness harness;
    std::unique_ptr<AppAwareHUDRulesCard> card;
};

TEST(AppAwareHUDRulesCard, PickingTypingAndAddingRules) {
    CardFixture f;
    auto& card = *f.card;
    EXPECT_TRUE(f.model().config().appAwareHUD.rules.empty());
    EXPECT_TRUE(card.emptyText()->isVisibleTo(&card));
    EXPECT_EQ(card.rowCount(), 0);
    EXPECT_FALSE(card.addButton()->isEnabled());
    EXPECT_EQ(card.appMenu()->model().text, "Pick Running App…");

    // The menu lists the regular applications by name, read when it opens.
    card.appMenu()->onAboutToShow();
    // The three regular applications are listed sorted without regard to case: "blender" comes
    // before "Terminal" and "Xcode".
    EXPECT_EQ(card.appMenu()->entries(), (QStringList{"blender", "Terminal", "Xcode"}));

    f.pick("Xcode");
    EXPECT_EQ(card.nameField()->text(), "Xcode");
    EXPECT_EQ(card.appMenu()->model().text, "Xcode");
    EXPECT_TRUE(card.addButton()->isEnabled());
    f.pickAction("Hide HUD");
    // The field still holds the chosen name untouched, so the stored rule keeps the
    // com.apple.dt.Xcode identifier.
    QTest::mouseClick(card.addButton(), Qt::LeftButton);
    f.settle();
    ASSERT_EQ(f.model().config().appAwareHUD.rules.size(), 1u);
    const auto& xcode = f.model().config().appAwareHUD.rules[0];
    EXPECT_EQ(xcode.appName, "Xcode");
    EXPECT_EQ(xcode.bundleIdentifier, "com.apple.dt.Xcode");
    EXPECT_EQ(xcode.action, AppHUDRuleAction::hideHUD());
    EXPECT_TRUE(f.model().config().appAwareHUD.isEnabled);
    // Fields reset, the action kept.
    EXPECT_TRUE(card.nameField()->text().isEmpty());
    EXPECT_EQ(card.appMenu()->model().text, "Pick Running App…");
    EXPECT_EQ(card.actionPicker()->model().text, "Hide HUD");
    EXPECT_FALSE(card.addButton()->isEnabled());
    EXPECT_FALSE(card.emptyText()->isVisibleTo(&card));
    ASSERT_EQ(card.rowCount(), 1);
    EXPECT_EQ(card.rowActionCapsule(0)->model().text, "Hide HUD");
    EXPECT_EQ(card.rowActionCapsule(0)->model().color, VexoGlassTokens::warning());
    EXPECT_TRUE(card.rowIdentifierLabel(0)->isVisibleTo(&card));

    // An edited choice loses its identifier; Return never adds.
    f.pick("blender");
    // End then " 4" gives "blender 4", which no longer equals the chosen name, so the identifier
    // is dropped; Return alone adds nothing.
    QTest::keyClick(card.nameField(), Qt::Key_End);
    QTest::keyClicks(card.nameField(), " 4");
    QTest::keyClick(card.nameField(), Qt::Key_Return);
    f.settle();
    EXPECT_EQ(f.model().config().appAwareHUD.rules.size(), 1u);
    f.pickAction("Ghost Pill");
    QTest::mouseClick(card.addButton(), Qt::LeftButton);
    f.settle();
    ASSERT_EQ(f.model().config().appAwareHUD.rules.size(), 2u);
    EXPECT_EQ(f.model().config().appAwareHUD.rules[1].appName, "blender 4");
    EXPECT_EQ(f.model().config().appAwareHUD.rules[1].bundleIdentifier, "");
    // A name-only rule hides its row's identifier label.
    EXPECT_FALSE(card.rowIdentifierLabel(1)->isVisibleTo(&card));
    EXPECT_EQ(card.rowActionCapsule(1)->model().text, "Ghost Pill");

    // Blanks only: the button stays disabled and a click adds nothing.
    QTest::keyClicks(card.nameField(), "   ");
    f.settle();
    EXPECT_FALSE(card.addButton()->isEnabled());
    QTest::mouseClick(card.addButton(), Qt::LeftButton);
    EXPECT_EQ(f.model().config().appAwareHUD.rules.size(), 2u);
}

TEST(AppAwareHUDRulesCard, RowsSwitchRemoveAndShowTheRuleInForce) {
    CardFixture f;
    auto& card = *f.card;
    // The load button fills the list with at least two rules, and the automatic switch is on
    // afterwards.
    QTest::mouseClick(card.loadButton(), Qt::LeftButton);
    f.settle();
    const auto& rules = f.model().config().appAwareHUD.rules;
    ASSERT_EQ(card.rowCount(), static_cast<int>(rules.size()));
    ASSERT_GE(rules.size(), 2u);
    EXPECT_TRUE(card.autoSwitch()->isOn());

    const UUID first = rules[0].id;
    // The row check button flips only that rule's isEnabled, and its symbol becomes "circle".
    QTest::mouseClick(card.rowCheckButton(0), Qt::LeftButton);
    f.settle();
    EXPECT_FALSE(f.model().config().appAwareHUD.rules[0].isEnabled);
    EXPECT_TRUE(f.model().config().appAwareHUD.rules[1].isEnabled);
    EXPECT_EQ(card.rowModel(0).checkSymbol, "circle");

    // The in-force badge and the ACTIVE mark follow the view model's published rule, and only that
    // rule's row shows the mark.
    f.model().setActiveAppAwareRule(f.model().config().appAwareHUD.rules[1]);
    f.settle();
    EXPECT_TRUE(card.inForceBadge()->isVisibleTo(&card));
    EXPECT_TRUE(card.rowActiveMark(1)->isVisibleTo(&card));
    EXPECT_FALSE(card.rowActiveMark(0)->isVisibleTo(&card));
    EXPECT_EQ(card.rowActiveMark(1)->model().text, "ACTIVE");
    f.model().setActiveAppAwareRule(std::nullopt);
    f.settle();
    EXPECT_FALSE(card.inForceBadge()->isVisibleTo(&card));
    EXPECT_FALSE(card.rowActiveMark(1)->isVisibleTo(&card));

    const auto before = f.model().config().appAwareHUD.rules.size();
    // The rule is removed at once, so the first row now holds the former second rule.
    QTest::mouseClick(card.rowDeleteButton(0), Qt::LeftButton);  // no confirmation
    f.settle();
    ASSERT_EQ(f.model().config().appAwareHUD.rules.size(), before - 1);
    EXPECT_NE(f.model().config().appAwareHUD.rules[0].id, first);
    EXPECT_EQ(card.rowCount(), static_cast<int>(before - 1));

    // The auto switch writes the feature's isEnabled flag.
    QTest::mouseClick(card.autoSwitch(), Qt::LeftButton);
    f.settle();
    EXPECT_FALSE(f.model().config().appAwareHUD.isEnabled);
    EXPECT_FALSE(card.autoSwitch()->isOn());
}

TEST(AppAwareHUDRulesCard, TheNameFieldKeepsARulesLimitAndAFullListTurnsAddingOff) {
    CardFixture f;
    auto& card = *f.card;
    const auto* validator = dynamic_cast<const KesraTextLengthValidator*>(card.nameField()->validator());
    ASSERT_NE(validator, nullptr);
    // The name field's validator limit equals the rule's app name limit.
    EXPECT_EQ(validator->limit().characters, AppHUDRule::appNameLimit.characters);
    EXPECT_FALSE(card.fullText()->isVisibleTo(&card));

    f.model().updateConfig([](KesraAppConfiguration& config) {
        // assign copies one rule maxRules times with the same id, so each copy then gets a fresh
        // UUID and the rows stay distinct.
        config.appAwareHUD.rules.assign(AppAwareHUDSettings::maxRules,
                                        test::appHUDRule("App", "", AppHUDRuleAction::hideHUD()));
        for (auto& each : config.appAwareHUD.rules) each.id = UUID::random();
    });
    QTest::keyClicks(card.nameField(), "Ollama");
    f.settle();
    EXPECT_FALSE(card.addButton()->isEnabled());
    EXPECT_TRUE(card.fullText()->isVisibleTo(&card));
    EXPECT_EQ(card.fullText()->text(), "At most 100 app rules can be kept; remove one to add another.");

    // One deletion frees a slot, and the add then uses the "Ollama" still in the field.
    QTest::mouseClick(card.rowDeleteButton(0), Qt::LeftButton);
    f.settle();
    EXPECT_TRUE(card.addButton()->isEnabled());
    EXPECT_FALSE(card.fullText()->isVisibleTo(&card));
    QTest::mouseClick(card.addButton(), Qt::LeftButton);
    f.settle();
    EXPECT_EQ(f.model().config().appAwareHUD.rules.back().appName, "Ollama");
}

TEST(AppAwareHUDRulesCard, ANameInForceTooLongForTheHeaderIsCutInItsBadgeNotTheCardOrTheTitle) {
    CardFixture f;
    auto& card = *f.card;
    // The card's narrowest width with no rule in force is the reference a long badge must not
    // widen.
    const int narrowest = card.minimumSizeHint().width();
    const auto longest =
        test::appHUDRule(std::string(AppHUDRule::appNameLimit.characters, 'W'), "", AppHUDRuleAction::hideHUD());
    for (const auto& inForce :
         {test::appHUDRule("Xcode", "com.apple.dt.Xcode", AppHUDRuleAction::hideHUD()), longest}) {
        f.model().setActiveAppAwareRule(inForce);
        f.settle();
        // Each layout above the badge takes its new size on its own turn of the event loop.
        for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
        ASSERT_TRUE(card.inForceBadge()->isVisibleTo(&card));
        EXPECT_EQ(card.minimumSizeHint().width(), narrowest) << inForce.appName;
        for (const int width : {900, 640}) {
            card.resize(width, 400);
            for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
            // The load button's rectangle is mapped into card coordinates, so it can be compared
            // with the card's own rect and with the badge.
            const QRect load(card.loadButton()->mapTo(&card, QPoint()), card.loadButton()->size());
            EXPECT_TRUE(card.rect().contains(load)) << inForce.appName << " at " << width;
            EXPECT_GE(card.titleLabel()->width(), card.titleLabel()->sizeHint().width())
                << inForce.appName << " at " << width;
            const QRect badge(card.inForceBadge()->mapTo(&card, QPoint()), card.inForceBadge()->size());
            EXPECT_LE(badge.right(), load.left()) << inForce.appName << " at " << width;
        }
    }
}

}  // namespace
}  // namespace vexo
