/*
 * Checks how the health advisor presenter turns a snapshot and the suite's state into its lead
 * ring, its buttons and its completion toasts. AdvisorScene holds every input with defaults, and
 * present packs them into one request, answering the protected and companion questions from its
 * own sets, so a test changes a field and presents again. labels reduces the buttons to their
 * texts in order, which most tests compare. The lead tests read the score and status, the button
 * tests the order and conditions of free RAM, kill hung, the culprit's freeze or resume and the
 * companion apps, and completionToast is checked on its own over a table of results.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Overview/OverviewHealthAdvisorPresenter.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {
namespace {

/// What the advisor is drawn from; each test changes what it looks at.
struct AdvisorScene {
    // A score of 72 with English and Turkish statuses and no insights. PID 2841 is in both process
    // lists under different names, so a label shows which list a lookup matched.
    AdvisorScene() {
        snapshot.healthReport = SystemHealthReport{72, "Warm", "Ilık", {}};
        snapshot.topCPUProcesses = {TopProcessEntry::make(4022, "cc1plus", "/usr/bin/cc1plus", 97, 1, 1, 0, 0, 0),
                                    TopProcessEntry::make(2841, "firefox", "/usr/bin/firefox", 38, 1, 1, 0, 0, 0)};
        snapshot.topMemoryProcesses = {TopProcessEntry::make(5120, "ollama", "/usr/bin/ollama", 0.4, 5, 1, 0, 0, 0),
                                       TopProcessEntry::make(2841, "firefox-mem", "/usr/bin/firefox", 38, 1, 1, 0, 0, 0)};
    }
    SystemKesraSnapshot snapshot = SystemKesraSnapshot::placeholder(Date{});
    VexoLanguage language = VexoLanguage::en;
    bool memra = false;
    bool halt = false;
    std::optional<VexoHaltLiveStatus> haltStatus;
    std::set<std::int32_t> suspended;
    // PID 1 is protected by default, so a culprit of 1 gets no button.
    std::set<std::int32_t> protectedPIDs{1};
    std::set<std::string> companions;

    // Fills atInsight + 1 insights with the same texts and sets the culprit only on the insight at
    // atInsight, so a culprit can be placed past the first insight.
    void blame(std::optional<std::int32_t> pid, std::size_t atInsight = 0) {
        snapshot.healthReport.insights.assign(atInsight + 1, DiagnosticInsight{});
        for (auto& insight : snapshot.healthReport.insights) {
            insight.titleEN = "Runaway process";
            insight.titleTR = "Kontrolsüz süreç";
            insight.detailEN = "It keeps a core busy.";
            insight.detailTR = "Bir çekirdeği meşgul ediyor.";
        }
        snapshot.healthReport.insights[atInsight].culpritPID = pid;
    }
    // The protected check goes by PID and ignores the process name. The warning token is passed as
    // the ring's colour, which the lead test reads back.
    OverviewHealthAdvisorPresenter::Model present() const {
        return OverviewHealthAdvisorPresenter::present(
            {snapshot, language, memra, halt, haltStatus, suspended,
             [this](std::int32_t pid, const std::string&) { return protectedPIDs.contains(pid); },
             [this](std::string_view name) { return companions.contains(std::string(name)); }},
            VexoGlassTokens::warning());
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const auto& button : present().buttons) out.push_back(button.look.text.toStdString());
        return out;
    }
};

TEST(OverviewHealthAdvisor, LeadRingStatusAndFirstFinding) {
    AdvisorScene scene;
    auto lead = scene.present().lead;
    // The score of 72 out of 100 gives a progress of 0.72.
    EXPECT_DOUBLE_EQ(lead.progress, 0.72);
    EXPECT_EQ(lead.valueText, "72");
    EXPECT_EQ(lead.color, VexoGlassTokens::warning());
    EXPECT_EQ(lead.heading, "Live System Health:");
    EXPECT_EQ(lead.status, "Warm");
    EXPECT_FALSE(lead.insightTitle);  // no insight: the title row alone
    EXPECT_FALSE(lead.insightDetail);
    // One insight with no culprit: its title and detail join the lead, in the scene's language.
    scene.blame(std::nullopt);
    scene.language = VexoLanguage::tr;
    lead = scene.present().lead;
    EXPECT_EQ(lead.heading, "Canlı Sistem Sağlığı:");
    EXPECT_EQ(lead.status, "Ilık");
    EXPECT_EQ(lead.insightTitle, "Kontrolsüz süreç");
    EXPECT_EQ(lead.insightDetail, "Bir çekirdeği meşgul ediyor.");
}

TEST(OverviewHealthAdvisor, FreeRAMByPressureOrSwap) {
    const struct {
        bool memra;
        MemoryPressureLevel pressure;
        std::int64_t swap;
        bool shown;
    } cases[] = {
        {true, MemoryPressureLevel::normal, 3'999'999'999, false}, {true, MemoryPressureLevel::normal, 4'000'000'000, true},
        {true, MemoryPressureLevel::warning, 0, true},             {true, MemoryPressureLevel::critical, 0, true},
        {false, MemoryPressureLevel::critical, 9'000'000'000, false},
    };
    // With VexoMemra, normal pressure needs at least 4,000,000,000 bytes of swap in use, so one
    // byte less hides the button. Warning or critical pressure shows it with no swap at all, and
    // without VexoMemra it never shows.
    for (const auto& c : cases) {
        AdvisorScene scene;
        scene.memra = c.memra;
        scene.snapshot.memory.pressureLevel = c.pressure;
        scene.snapshot.memory.swapUsedBytes = c.swap;
        const auto buttons = scene.present().buttons;
        // When the button is shown, free RAM is the first button.
        EXPECT_EQ(!buttons.empty() && buttons.front().action == OverviewHealthAdvisorPresenter::Button::Action::freeRAM,
                  c.shown)
            << c.swap;
        if (c.shown) {
            EXPECT_EQ(buttons.front().look.text, "Free RAM");
            EXPECT_EQ(buttons.front().look.symbolName, "bolt.fill");
            EXPECT_EQ(buttons.front().look.background, KesraSymbolButton::Background::primary);
        }
    }
}

TEST(OverviewHealthAdvisor, KillHungNeedsVexoHaltAndACount) {
    AdvisorScene scene;
    // A status with three problem processes, which counts only once VexoHalt is installed.
    scene.haltStatus = VexoHaltLiveStatus{};
    scene.haltStatus->problematicCount = 3;
    EXPECT_TRUE(scene.labels().empty());  // not installed
    scene.halt = true;
    EXPECT_EQ(scene.labels(), (std::vector<std::string>{"Kill 3 Hung"}));
    EXPECT_TRUE(scene.present().buttons[0].look.isActive);
    scene.language = VexoLanguage::tr;
    EXPECT_EQ(scene.labels(), (std::vector<std::string>{"3 Donmuşu Öldür"}));
    // A zero count, or no status at all, hides the button.
    scene.haltStatus->problematicCount = 0;
    EXPECT_TRUE(scene.labels().empty());
    scene.haltStatus.reset();
    EXPECT_TRUE(scene.labels().empty());
}

TEST(OverviewHealthAdvisor, CulpritLookup) {
    // The CPU list is searched before the memory list, and only the first insight's culprit
    // counts. A PID in neither list, or a protected one, gives no button.
    const struct {
        const char* name;
        std::optional<std::int32_t> pid;
        std::size_t insight;
        std::optional<std::string> label;
    } cases[] = {
        {"in the CPU list", 4022, 0, "Freeze cc1plus"},
        {"in both lists: the CPU entry", 2841, 0, "Freeze firefox"},
        {"only in the memory list", 5120, 0, "Freeze ollama"},
        {"in neither list", 777, 0, std::nullopt},
        {"no culprit", std::nullopt, 0, std::nullopt},
        {"named by the second insight only", 4022, 1, std::nullopt},
        {"protected", 1, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        AdvisorScene scene;
        // systemd as PID 1 is in the CPU list, so the protected case finds an entry and is still
        // refused.
        scene.snapshot.topCPUProcesses.push_back(TopProcessEntry::make(1, "systemd", "", 0, 0, 0, 0, 0, 0));
        scene.blame(c.pid, c.insight);
        const auto labels = scene.labels();
        if (c.label) {
            EXPECT_EQ(labels, std::vector<std::string>{*c.label}) << c.name;
        } else {
            EXPECT_TRUE(labels.empty()) << c.name;
        }
    }

    AdvisorScene scene;
    scene.blame(5120);
    // A suspended culprit offers an active Resume instead of Freeze.
    scene.suspended = {5120};
    const auto button = scene.present().buttons.at(0);
    EXPECT_EQ(button.look.text, "Resume ollama");
    EXPECT_EQ(button.look.symbolName, "play.fill");
    EXPECT_TRUE(button.look.isActive);
    EXPECT_EQ(button.culprit->pid, 5120);
    // The button carries the entry as found, here the memory list's entry with its path.
    EXPECT_EQ(button.culprit->executablePath, "/usr/bin/ollama");  // the entry as found
    scene.language = VexoLanguage::tr;
    // The Turkish labels put the process name first.
    EXPECT_EQ(scene.labels(), std::vector<std::string>{"ollama Devam"});
    scene.suspended.clear();
    EXPECT_EQ(scene.labels(), std::vector<std::string>{"ollama Dondur"});
    EXPECT_FALSE(scene.present().buttons[0].look.isActive);
}

TEST(OverviewHealthAdvisor, SevenButtonsInOrder) {
    AdvisorScene scene;
    scene.memra = true;
    scene.snapshot.memory.pressureLevel = MemoryPressureLevel::warning;
    scene.halt = true;
    scene.haltStatus = VexoHaltLiveStatus{};
    scene.haltStatus->problematicCount = 2;
    scene.blame(4022);
    // A std::set holds these sorted by name, yet the buttons list the companions in the
    // presenter's own order: VexoMemra, VexoHalt, VexoWeft, VexoSweep.
    scene.companions = {"VexoSweep", "VexoHalt", "VexoMemra", "VexoWeft"};
    EXPECT_EQ(scene.labels(), (std::vector<std::string>{"Free RAM", "Kill 2 Hung", "Freeze cc1plus", "VexoMemra", "VexoHalt",
                                                        "VexoWeft", "VexoSweep"}));
    const auto buttons = scene.present().buttons;
    std::vector<std::string> symbols;
    for (const auto& button : buttons) symbols.push_back(button.look.symbolName.toStdString());
    EXPECT_EQ(symbols, (std::vector<std::string>{"bolt.fill", "xmark.octagon.fill", "pause.fill", "memorychip.fill",
                                                 "xmark.octagon.fill", "antenna.radiowaves.left.and.right", "sparkles"}));
    // Companion buttons show the app's name, and the tooltip names the app to open.
    EXPECT_EQ(buttons[3].look.toolTip, "Open VexoMemra");
    EXPECT_EQ(buttons[6].companion, "VexoSweep");
    scene.language = VexoLanguage::tr;
    EXPECT_EQ(scene.present().buttons[5].look.toolTip, "VexoWeft uygulamasını aç");

    scene.companions = {"VexoWeft"};
    scene.memra = false;
    scene.halt = false;
    scene.snapshot.healthReport.insights.clear();
    scene.language = VexoLanguage::en;
    // With only a companion left, it is the sole button.
    EXPECT_EQ(scene.labels(), std::vector<std::string>{"VexoWeft"});
}

TEST(OverviewHealthAdvisor, CompletionToasts) {
    // Builds a result with only its success flag, summary and error text set.
    const auto result = [](bool succeeded, std::string summary, std::string stderrText = {}) {
        VexoSuiteCommandResult r;
        r.succeeded = succeeded;
        r.summary = std::move(summary);
        r.stderr = std::move(stderrText);
        return r;
    };
    using Toast = OverviewHealthAdvisorPresenter::Toast;
    // On success the summary is used, else a default text per action and language. On failure the
    // summary is used, else the error text, else a failure text per action and language, and the
    // toast is always flagged as an error.
    const struct {
        OverviewHealthAdvisorPresenter::Button::Action action;
        VexoSuiteCommandResult result;
        VexoLanguage language;
        Toast toast;
    } cases[] = {
        {OverviewHealthAdvisorPresenter::Button::Action::freeRAM,
         result(true, "Offloaded 2.1 GB"),
         VexoLanguage::en,
         {"Offloaded 2.1 GB", false}},
        {OverviewHealthAdvisorPresenter::Button::Action::freeRAM,
         result(true, ""),
         VexoLanguage::en,
         {"Completed VexoMemra Smart RAM Offload", false}},
        {OverviewHealthAdvisorPresenter::Button::Action::freeRAM,
         result(true, ""),
         VexoLanguage::tr,
         {"VexoMemra Akıllı RAM Açma tamamlandı", false}},
        {OverviewHealthAdvisorPresenter::Button::Action::killHung,
         result(true, ""),
         VexoLanguage::en,
         {"Completed Kill Frozen via VexoHalt CLI", false}},
        {OverviewHealthAdvisorPresenter::Button::Action::killHung,
         result(true, ""),
         VexoLanguage::tr,
         {"VexoHalt CLI donmuş uygulamaları temizledi", false}},
        // A failure is an error with its reason, never "Completed …".
        {OverviewHealthAdvisorPresenter::Button::Action::killHung,
         result(false, "VexoHalt CLI not found and app is not running in background."),
         VexoLanguage::en,
         {"VexoHalt CLI not found and app is not running in background.", true}},
        {OverviewHealthAdvisorPresenter::Button::Action::freeRAM,
         result(false, "", "offload refused: no pool"),
         VexoLanguage::en,
         {"offload refused: no pool", true}},
        {OverviewHealthAdvisorPresenter::Button::Action::freeRAM,
         result(false, ""),
         VexoLanguage::en,
         {"VexoMemra Smart RAM Offload failed", true}},
        {OverviewHealthAdvisorPresenter::Button::Action::killHung,
         result(false, ""),
         VexoLanguage::tr,
         {"VexoHalt CLI donmuş uygulamaları temizleyemedi", true}},
    };
    for (const auto& c : cases) {
        // Failures are labelled by the expected toast text.
        EXPECT_EQ(OverviewHealthAdvisorPresenter::completionToast(c.action, c.result, c.language), c.toast)
            << c.toast.text;
    }
}

}  // namespace
}  // namespace vexo
