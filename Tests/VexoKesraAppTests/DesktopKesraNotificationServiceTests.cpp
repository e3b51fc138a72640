/*
 * Tests the desktop alert delivery service through a fake notification server and a fake sound
 * player, which record the sounds played and the requests posted. Harness builds the service
 * around both fakes and keeps raw pointers to them, so each test can read those records after
 * calling deliver. The batch test feeds each case's events, settings and language through deliver,
 * then compares sounds, posted requests and whether permission was recorded. The other tests pin
 * the identifier format, identifier reuse within one second, and the rule that only the
 * application program records permission and posts.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VexoKesraApp/Shell/DesktopKesraNotificationService.hpp"
#include "VexoKesraApp/Shell/FakeKesraAlertSoundPlayer.hpp"
#include "VexoKesraApp/Shell/FakeKesraNotificationServer.hpp"
#include "VexoKesraCore/Models/AlertSettings.hpp"

namespace vexo {
namespace {

using Request = KesraNotificationServer::Request;

// Per the cases below, a batch with a critical event posts that event under the critical title,
// and warnings post under the hardware title.
constexpr const char* kCriticalEN = "VexoKesra Critical Alert";
constexpr const char* kHardwareEN = "VexoKesra Hardware Alert";

// Builds an event carrying both the English and the Turkish message; which one is posted depends
// on the language given to deliver.
KesraAlertEvent event(KesraAlertKind kind, KesraAlertSeverity severity, Date timestamp, std::string en,
                      std::string tr) {
    KesraAlertEvent e;
    e.timestamp = timestamp;
    e.kind = kind;
    e.severity = severity;
    e.messageEN = std::move(en);
    e.messageTR = std::move(tr);
    return e;
}

// t0 is 1,700,000,000 seconds after Date's epoch, so the offsets below give identifier suffixes
// 1700000000, 1700000001 and 1700000002.
const Date t0 = Date(std::chrono::seconds(1'700'000'000));
const KesraAlertEvent hotCritical =
    event(KesraAlertKind::highCPUTemperature, KesraAlertSeverity::critical, t0 + std::chrono::milliseconds(999),
          "CPU temperature is 97 °C", "CPU sıcaklığı 97 °C");
const KesraAlertEvent busyWarning = event(KesraAlertKind::highCPUUsage, KesraAlertSeverity::warning,
                                          t0 + std::chrono::seconds(1), "CPU usage is 93%", "CPU kullanımı %93");
const KesraAlertEvent lowBattery = event(KesraAlertKind::lowBattery, KesraAlertSeverity::warning,
                                         t0 + std::chrono::seconds(2), "Battery is at 9%", "Pil %9 seviyesinde");

// Starts from the default record so that only the two delivery switches differ between cases.
AlertSettings settings(bool notifications, bool sound) {
    AlertSettings s = AlertSettings::defaultRecord();
    s.systemNotificationsEnabled = notifications;
    s.soundAlertEnabled = sound;
    return s;
}

struct Harness {
    // Non-owning views into the fakes the service owns; they stay valid as long as service lives.
    FakeKesraNotificationServer* server = nullptr;
    FakeKesraAlertSoundPlayer* sounds = nullptr;
    std::unique_ptr<DesktopKesraNotificationService> service;

    // appBundle false stands for a test program, which the cases show plays sounds but never
    // posts.
    explicit Harness(bool appBundle = true) {
        auto fakeServer = std::make_unique<FakeKesraNotificationServer>();
        auto fakeSounds = std::make_unique<FakeKesraAlertSoundPlayer>();
        // The views must be taken before the moves, because a unique_ptr is empty once it has been
        // moved from.
        server = fakeServer.get();
        sounds = fakeSounds.get();
        service = std::make_unique<DesktopKesraNotificationService>(std::move(fakeServer), std::move(fakeSounds),
                                                                    appBundle);
    }
};

// In the three-alert case a single Basso plays because a critical event is present, while only the
// first two events in batch order are posted and lowBattery is dropped; a warnings-only batch
// chimes Glass instead.
TEST(DesktopKesraNotificationService, OneSoundAndAtMostTwoNotificationsPerBatch) {
    struct Case {
        const char* name;
        std::vector<KesraAlertEvent> events;
        bool notifications;
        bool sound;
        bool appBundle;
        VexoLanguage language;
        std::vector<std::string> sounds;
        // Each Request lists the identifier, the title, the body and a flag that follows the sound
        // switch, false in the "sound alerts off" case.
        std::vector<Request> posted;
    };
    // Identifiers are "vexokesra-", then the kind name, a hyphen and the event's whole seconds.
    const std::string hotID = "vexokesra-highCPUTemperature-1700000000";
    const std::string busyID = "vexokesra-highCPUUsage-1700000001";
    const std::vector<Case> cases = {
        {"nothing raised", {}, true, true, true, VexoLanguage::en, {}, {}},
        {"three alerts: one sound, the first two posted",
         {busyWarning, hotCritical, lowBattery}, true, true, true, VexoLanguage::en,
         {"Basso"},
         {{busyID, kHardwareEN, "CPU usage is 93%", true}, {hotID, kCriticalEN, "CPU temperature is 97 °C", true}}},
        {"warnings only chime Glass",
         {busyWarning, lowBattery}, true, true, true, VexoLanguage::en,
         {"Glass"},
         {{busyID, kHardwareEN, "CPU usage is 93%", true},
          {"vexokesra-lowBattery-1700000002", kHardwareEN, "Battery is at 9%", true}}},
        {"sound alerts off: silent notifications",
         {hotCritical}, true, false, true, VexoLanguage::en,
         {},
         {{hotID, kCriticalEN, "CPU temperature is 97 °C", false}}},
        {"system notifications off: the sound alone",
         {hotCritical, busyWarning}, false, true, true, VexoLanguage::en, {"Basso"}, {}},
        {"a test program: sounds but never a notification",
         {busyWarning}, true, true, false, VexoLanguage::en, {"Glass"}, {}},
        {"both off", {hotCritical}, false, false, true, VexoLanguage::en, {}, {}},
        {"Turkish titles and messages",
         {hotCritical, busyWarning}, true, true, true, VexoLanguage::tr,
         {"Basso"},
         {{hotID, "VexoKesra Kritik Uyarı", "CPU sıcaklığı 97 °C", true},
          {busyID, "VexoKesra Donanım Uyarısı", "CPU kullanımı %93", true}}},
    };
    // A fresh Harness per case keeps the fakes' records from carrying over between cases;
    // SCOPED_TRACE tags each failure with the case name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(c.appBundle);
        h.service->deliver(c.events, settings(c.notifications, c.sound), c.language);
        EXPECT_EQ(h.sounds->played, c.sounds);
        EXPECT_EQ(h.server->posted, c.posted);
        // The permission is recorded exactly when a notification could be posted.
        EXPECT_EQ(h.service->hasRequestedAuth(), !c.posted.empty());
    }
}

// The last case shows truncation toward zero: -1500 ms gives -1, not -2, so the identifier ends in
// "--1".
TEST(DesktopKesraNotificationService, IdentifiersCountWholeSecondsTowardZero) {
    struct Case {
        KesraAlertKind kind;
        Date timestamp;
        const char* identifier;
    };
    const Case cases[] = {
        {KesraAlertKind::highCPUTemperature, t0, "vexokesra-highCPUTemperature-1700000000"},
        {KesraAlertKind::highCPUUsage, t0 + std::chrono::milliseconds(999), "vexokesra-highCPUUsage-1700000000"},
        {KesraAlertKind::highMemoryPressure, t0 + std::chrono::seconds(59), "vexokesra-highMemoryPressure-1700000059"},
        {KesraAlertKind::lowBattery, Date(std::chrono::seconds(0)), "vexokesra-lowBattery-0"},
        {KesraAlertKind::chargeTargetReached, Date(std::chrono::milliseconds(-1500)),
         "vexokesra-chargeTargetReached--1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopKesraNotificationService::requestIdentifier(
                      event(c.kind, KesraAlertSeverity::warning, c.timestamp, "", "")),
                  c.identifier);
    }
}

// Both events fall in second 1700000000 (t0 + 100 ms and t0 + 900 ms), so they share an
// identifier, and the second post carries the critical title of its own event.
TEST(DesktopKesraNotificationService, SameKindInOneSecondSharesTheIdentifier) {
    Harness h;
    const KesraAlertEvent first = event(KesraAlertKind::highCPUUsage, KesraAlertSeverity::warning,
                                        t0 + std::chrono::milliseconds(100), "CPU usage is 91%", "");
    const KesraAlertEvent second = event(KesraAlertKind::highCPUUsage, KesraAlertSeverity::critical,
                                         t0 + std::chrono::milliseconds(900), "CPU usage is 99%", "");
    h.service->deliver({first}, settings(true, true), VexoLanguage::en);
    h.service->deliver({second}, settings(true, true), VexoLanguage::en);
    // Both posts are kept by the fake even though they share an identifier.
    ASSERT_EQ(h.server->posted.size(), 2u);
    EXPECT_EQ(h.server->posted[0].identifier, h.server->posted[1].identifier);
    EXPECT_EQ(h.server->posted[1].title, kCriticalEN);
    // One sound per batch, each batch judged on its own events.
    EXPECT_EQ(h.sounds->played, (std::vector<std::string>{"Glass", "Basso"}));
}

// The first delivery has notifications off, so nothing is recorded; the first enabled delivery
// records permission, and the later one leaves it set while posting a second request.
TEST(DesktopKesraNotificationService, PermissionIsRecordedOnceAndOnlyForTheApplication) {
    Harness app(true);
    EXPECT_TRUE(app.service->isAppBundle());
    app.service->deliver({busyWarning}, settings(false, true), VexoLanguage::en);
    EXPECT_FALSE(app.service->hasRequestedAuth());
    app.service->deliver({busyWarning}, settings(true, true), VexoLanguage::en);
    EXPECT_TRUE(app.service->hasRequestedAuth());
    app.service->deliver({lowBattery}, settings(true, true), VexoLanguage::en);
    EXPECT_TRUE(app.service->hasRequestedAuth());
    EXPECT_EQ(app.server->posted.size(), 2u);

    // A test program records no permission and posts nothing even with notifications on and a
    // critical event in the batch.
    Harness testProgram(false);
    testProgram.service->deliver({busyWarning, hotCritical}, settings(true, true), VexoLanguage::en);
    EXPECT_FALSE(testProgram.service->hasRequestedAuth());
    EXPECT_TRUE(testProgram.server->posted.empty());
}

TEST(DesktopKesraNotificationService, OnlyTheApplicationProgramCountsAsTheApplication) {
    // This test program is not `vexokesra`.
    EXPECT_FALSE(DesktopKesraNotificationService::runsAsApplication());
    // The factory, run from this test program, yields a service that is not flagged as an app
    // bundle.
    EXPECT_FALSE(DesktopKesraNotificationService::makeForDesktop()->isAppBundle());
}

}  // namespace
}  // namespace vexo
