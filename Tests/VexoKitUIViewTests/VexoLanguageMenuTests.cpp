/*
 * Checks the language menu model, the menu button, the combo-box picker, the per-language name
 * font and the layout-direction helpers. The LanguageMenuTest fixture swaps the standard user
 * defaults for a file in a temporary folder and pins the locale environment, so the system
 * language resolves to Turkish in every test that uses it. Entries are a system entry followed by
 * 37 languages in English-name order. The built menu puts a divider after the system entry, so
 * language n (counting from zero) sits at action n + 2. The font tests install a Qt message
 * handler through InterfaceFontScope and require that no font-support warning is logged while the
 * names render.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/UI/VexoAppearance.hpp"
#include "VexoKit/UI/VexoLanguageMenuButton.hpp"
#include "VexoKit/UI/VexoLanguageMenuModel.hpp"
#include "VexoKit/UI/VexoLanguageNameFont.hpp"
#include "VexoKit/UI/VexoLanguagePicker.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

/// Fresh user defaults and a chosen system language for one test.
class LanguageMenuTest : public ::testing::Test {
protected:
    // Keeps the current standard defaults so the destructor can restore them; the replacement
    // writes into dir_, so a choice stored by one test never reaches another.
    LanguageMenuTest() : previous_(UserDefaults::standard()) {
        UserDefaults::setStandard(std::make_shared<UserDefaults>("vexokit-language-tests", dir_.path()));
    }
    ~LanguageMenuTest() override { UserDefaults::setStandard(previous_); }

    // Reads the stored preference as a string, giving "(none)" when the key is absent so a missing
    // value still compares in EXPECT_EQ.
    static std::string stored() { return UserDefaults::standard()->string(VexoLanguage::defaultsKey).value_or("(none)"); }

    test::TempDir dir_;
    std::shared_ptr<UserDefaults> previous_;
    // These four guards hold for the fixture's lifetime: LANGUAGE names Turkish, LC_ALL and
    // LC_MESSAGES are removed, and LANG is a C locale. Together they make the system entry read
    // Türkçe in the tests below.
    test::ScopedEnv language_{"LANGUAGE", "tr_TR"};
    test::ScopedEnv all_{"LC_ALL", std::nullopt};
    test::ScopedEnv messages_{"LC_MESSAGES", std::nullopt};
    test::ScopedEnv lang_{"LANG", "C.UTF-8"};
};

TEST_F(LanguageMenuTest, SystemEntryFirstThenTheLanguagesByEnglishNameWithOneCheckMark) {
    // The interface language is English and the owner follows the system, so the system entry
    // shows the system language in its own name and is the one entry with the check.
    const auto entries = VexoLanguageMenuModel::entries(VexoLanguage::en, true);
    // 38 is one system entry plus 37 languages.
    ASSERT_EQ(entries.size(), 38u);
    EXPECT_EQ(entries[0].text, "System Language (Türkçe)");
    EXPECT_FALSE(entries[0].language.has_value());
    EXPECT_TRUE(entries[0].isChecked);
    const std::vector<std::string> expectedStart{"العربية (Arabic)", "Azərbaycanca (Azerbaijani)", "Български (Bulgarian)",
                                                 "Català (Catalan)", "简体中文 (Chinese (Simplified))",
                                                 "繁體中文 (Chinese (Traditional))", "Hrvatski (Croatian)"};
    // Offset by one because index 0 is the system entry. The languages run in English-name order,
    // so the Arabic name comes first.
    for (std::size_t i = 0; i < expectedStart.size(); ++i) EXPECT_EQ(entries[i + 1].text, expectedStart[i]);
    // English's own row is its bare name, with no English name in brackets after it.
    EXPECT_EQ(entries[11].text, "English");
    EXPECT_EQ(entries[28].text, "Português (Portugal) (Portuguese (Portugal))");
    EXPECT_EQ(entries[37].text, "Tiếng Việt (Vietnamese)");
    int checked = 0;
    for (const auto& entry : entries) checked += entry.isChecked ? 1 : 0;
    EXPECT_EQ(checked, 1);

    // Not following the system: the owner's language carries the mark.
    const auto explicitEntries = VexoLanguageMenuModel::entries(VexoLanguage::tr, false);
    EXPECT_FALSE(explicitEntries[0].isChecked);
    for (const auto& entry : explicitEntries) {
        // An empty optional never equals tr, so the system entry stays unchecked and exactly the
        // Turkish row carries the mark.
        EXPECT_EQ(entry.isChecked, entry.language == VexoLanguage::tr) << entry.text;
    }
    // Turkish text, no system language that maps: "Sistem Dili (English)".
    test::ScopedEnv none("LANGUAGE", "xx");
    test::ScopedEnv lang("LANG", "C");
    EXPECT_EQ(VexoLanguageMenuModel::systemEntryText(VexoLanguage::tr), "Sistem Dili (English)");
}

TEST_F(LanguageMenuTest, ChoosingTheSystemKeepsSystemStoredWhileTheOwnerAppliesTheLanguage) {
    std::vector<VexoLanguage> selected;
    // The callback stands in for the owner, which applies the chosen language itself.
    VexoLanguageMenuButton button(VexoLanguage::de, [&selected](VexoLanguage language) {
        VexoLanguage::setCurrent(language);  // as the Studio's view model does
        selected.push_back(language);
    });
    button.choose(VexoLanguage::fr);
    EXPECT_EQ(stored(), "fr");
    EXPECT_FALSE(button.state().isFollowingSystem());
    // Choosing the system resolves to the fixture's Turkish and hands tr to the owner. The owner's
    // own setCurrent call must not overwrite the stored "system".
    button.choose(std::nullopt);
    EXPECT_EQ(stored(), "system");
    EXPECT_TRUE(button.state().isFollowingSystem());
    EXPECT_EQ(selected, (std::vector<VexoLanguage>{VexoLanguage::fr, VexoLanguage::tr}));
    // The guard is down again: a later explicit choice is stored.
    VexoLanguage::setCurrent(VexoLanguage::it);
    EXPECT_EQ(stored(), "it");
}

TEST_F(LanguageMenuTest, TheMenuIsBuiltFromTheStoredPreferenceEachTimeItOpens) {
    // The button label is the language code in capitals, ZH-TW for Traditional Chinese, and the
    // tooltip follows the button's language.
    VexoLanguageMenuButton button(VexoLanguage::zhHant, {});
    EXPECT_EQ(button.text(), "ZH-TW");
    EXPECT_EQ(button.toolTip(), "Language");
    button.setLanguage(VexoLanguage::tr);
    EXPECT_EQ(button.text(), "TR");
    EXPECT_EQ(button.toolTip(), "Dil");

    // Stored elsewhere in any case with blanks: following the system.
    UserDefaults::standard()->set(VexoLanguage::defaultsKey, " SyStem\n");
    std::unique_ptr<QMenu> menu(button.makeMenu(nullptr));
    const auto actions = menu->actions();
    // 39 actions: the system entry, a separator and 37 languages.
    ASSERT_EQ(actions.size(), 39);  // system entry, divider, 37 languages
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[0]->text(), "Sistem Dili (Türkçe)");
    // The check is shown by an icon, so a null icon means an unchecked row.
    EXPECT_FALSE(actions[0]->icon().isNull());
    for (int i = 2; i < actions.size(); ++i) EXPECT_TRUE(actions[i]->icon().isNull()) << actions[i]->text().toStdString();

    UserDefaults::standard()->set(VexoLanguage::defaultsKey, "tr");
    menu.reset(button.makeMenu(nullptr));
    const auto marked = menu->actions();
    EXPECT_TRUE(marked[0]->icon().isNull());
    // Two leading actions come before the languages, and Türkçe is at zero-based position 34 among
    // them.
    EXPECT_FALSE(marked[2 + 34]->icon().isNull());  // Türkçe is the 35th language
    EXPECT_EQ(marked[2 + 34]->text(), "Türkçe (Turkish)");
    // Index 4 is the third language, Bulgarian. Triggering it stores its code at once.
    marked[2 + 2]->trigger();  // Български
    EXPECT_EQ(stored(), "bg");
}

TEST_F(LanguageMenuTest, ThePickerSelectsTheSystemEntryWhileFollowingIt) {
    std::vector<VexoLanguage> selected;
    // Built with no selection, which the picker shows as the system entry.
    VexoLanguagePicker picker(std::nullopt, VexoLanguage::en, false, [&](VexoLanguage language) { selected.push_back(language); });
    EXPECT_EQ(picker.titleLabel()->text(), "Language");
    EXPECT_TRUE(picker.titleLabel()->isHidden());
    EXPECT_EQ(picker.comboBox()->minimumWidth(), 190);
    EXPECT_EQ(picker.comboBox()->maximumWidth(), 260);
    EXPECT_EQ(picker.selection(), std::nullopt);
    // Setting the index alone does not choose, so the test emits activated as a user's pick would.
    // Index 13 is past the system entry and the divider, at the 12th language, Finnish.
    picker.comboBox()->setCurrentIndex(2 + 11);  // Suomi, the 12th language
    emit picker.comboBox()->activated(2 + 11);
    EXPECT_EQ(stored(), "fi");
    EXPECT_EQ(selected, std::vector<VexoLanguage>{VexoLanguage::fi});
    // Once the owner applies the language, the picker's selection moves off the system entry.
    picker.setLanguage(VexoLanguage::fi);
    EXPECT_EQ(picker.selection(), VexoLanguage::fi);
}

/// The interface font the programs set (Inter where installed) as the application font for one
/// test, and Qt's warnings and messages meanwhile.
class InterfaceFontScope {
public:
    // Saves the application font so the destructor can restore it. The family is replaced only
    // when the appearance reports a non-empty one.
    InterfaceFontScope() : previous_(QApplication::font()) {
        QFont font = previous_;
        if (const QString family = VexoAppearance::interfaceFamily(); !family.isEmpty()) font.setFamily(family);
        QApplication::setFont(font);
        messages().clear();
        // A lambda without captures converts to the plain function pointer Qt expects. Since it
        // cannot capture this, it writes into the static buffer.
        previousHandler_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            messages().push_back(message.toStdString());
        });
    }
    // Restores the handler first and then the font, undoing the constructor in reverse order.
    ~InterfaceFontScope() {
        qInstallMessageHandler(previousHandler_);
        QApplication::setFont(previous_);
    }
    // A function-local static, so the capture-less handler and the tests share one buffer. The
    // constructor clears it for each scope.
    static std::vector<std::string>& messages() {
        static std::vector<std::string> captured;
        return captured;
    }
    /// The captured lines that complain about a font's script support.
    static std::vector<std::string> fontComplaints() {
        std::vector<std::string> found;
        for (const auto& message : messages()) {
            // Matched by substring, so every other captured message is ignored.
            if (message.find("OpenType support missing") != std::string::npos) found.push_back(message);
        }
        return found;
    }

private:
    QFont previous_;
    QtMessageHandler previousHandler_ = nullptr;
};

TEST(VexoLanguageNameFont, EveryLanguagesOwnNameIsDrawnInAFamilyThatHasAllItsCharacters) {
    InterfaceFontScope scope;
    const QFont base = QApplication::font();
    for (const VexoLanguage language : VexoLanguage::allCases()) {
        SCOPED_TRACE(std::string(language.rawValue()));
        const std::string_view native = language.nativeName();
        // The native name is a string_view with no terminator, so its size is passed explicitly.
        const QString name = QString::fromUtf8(native.data(), static_cast<qsizetype>(native.size()));
        const QString family = VexoLanguageNameFont::family(language, base);
        EXPECT_TRUE(VexoLanguageNameFont::covers(QFont(family), name)) << family.toStdString();
        // The interface font stays wherever it has the name; otherwise it stands behind the chosen one.
        const QFont font = VexoLanguageNameFont::font(language, base);
        if (VexoLanguageNameFont::covers(base, name)) {
            EXPECT_EQ(family, base.family());
            EXPECT_EQ(font, base);
        } else {
            EXPECT_EQ(font.families(), (QStringList{family, base.family()}));
            EXPECT_EQ(font.pixelSize(), base.pixelSize());
        }
    }
}

TEST_F(LanguageMenuTest, TheShownMenuDrawsEveryNameWithoutAFontComplaint) {
    InterfaceFontScope scope;
    VexoLanguageMenuButton button(VexoLanguage::hi, {});
    std::unique_ptr<QMenu> menu(button.makeMenu(nullptr));
    // The menu is shown and grabbed so its rows are actually drawn, and any font warning has the
    // chance to be logged.
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    const QImage menuImage = menu->grab().toImage();
    EXPECT_FALSE(menuImage.isNull());
    // Hindi's row is in a family with Devanagari; the Latin rows keep the menu's font.
    const auto actions = menu->actions();
    // Finds a row by the language's display name and returns null when there is none, so the
    // ASSERT below can stop before the pointer is used.
    const auto row = [&actions](VexoLanguage language) {
        const std::string text = language.displayName();
        for (QAction* action : actions) {
            if (action->text().toStdString() == text) return action;
        }
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(row(VexoLanguage::hi), nullptr);
    EXPECT_TRUE(VexoLanguageNameFont::covers(row(VexoLanguage::hi)->font(), QStringLiteral("हिन्दी")));
    // A zero resolve mask means no font property was set on the row, so the German row inherits
    // the menu's font.
    EXPECT_EQ(row(VexoLanguage::de)->font().resolveMask(), 0U);
    // The taller faces of some scripts leave the rows even.
    const int rowHeight = menu->actionGeometry(actions[0]).height();
    for (QAction* action : actions) {
        if (action->isSeparator()) continue;
        EXPECT_EQ(menu->actionGeometry(action).height(), rowHeight) << action->text().toStdString();
    }
    menu->hide();
    // The scope's handler has been collecting since construction, through the popup and the grab.
    EXPECT_EQ(InterfaceFontScope::fontComplaints(), std::vector<std::string>{});
}

TEST(VexoLanguageLayout, RightToLeftOnlyForArabicPersianAndHebrew) {
    for (const VexoLanguage language : VexoLanguage::allCases()) {
        const bool rtl = language == VexoLanguage::ar || language == VexoLanguage::fa || language == VexoLanguage::he;
        EXPECT_EQ(vexoLayoutDirection(language), rtl ? Qt::RightToLeft : Qt::LeftToRight) << language.rawValue();
    }
    QWidget widget;
    QWidget child(&widget);
    // The direction reaches the widget's child, and a later call with a left-to-right language
    // resets it.
    vexoContentLayoutDirection(widget, VexoLanguage::he);
    EXPECT_EQ(child.layoutDirection(), Qt::RightToLeft);
    vexoContentLayoutDirection(widget, VexoLanguage::tr);
    EXPECT_EQ(child.layoutDirection(), Qt::LeftToRight);
    // Brazilian Portuguese gives the child a Portuguese QLocale.
    vexoLocaleEnvironment(widget, VexoLanguage::ptBR);
    EXPECT_EQ(child.locale().language(), QLocale::Portuguese);
}

}  // namespace
}  // namespace vexo
