/*
 * Declares the suite's command kinds from a single X-macro list whose rows give a case, the
 * application that owns it and its execution style. The list is expanded three times: into the
 * enum here, into the case-name table of EnumTraits here, and into the app-and-style table in
 * VexoSuiteCommandKind.cpp that owningApp and executionStyle index. Because every expansion walks
 * the rows in the same order, a kind's enum value is also its index in both tables. That is what
 * lets the lookups use a plain cast instead of a switch. Adding, removing or moving a kind is
 * therefore a single edit to the list, and the three tables stay aligned by construction.
 */
#pragma once

#include <array>

#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/System/VexoSuiteCommandExecutionStyle.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

// The suite's command vocabulary in declaration order: case (= raw value), owning application,
// execution style. Each application's kinds stay together; the owner's short name begins the case.
#define VEXO_SUITE_COMMAND_KINDS(X)                       \
    X(memraSmartOffload, vexoMemra, headlessFeature)      \
    X(memraAggressiveOffload, vexoMemra, headlessFeature) \
    X(memraThawAll, vexoMemra, headlessFeature)           \
    X(memraFreezePID, vexoMemra, headlessFeature)         \
    X(memraOpenDiskLab, vexoMemra, openUI)                \
    X(memraCreateRAMDisk, vexoMemra, headlessFeature)     \
    X(memraOpenDashboard, vexoMemra, openUI)              \
    X(haltAllFrozen, vexoHalt, headlessFeature)           \
    X(haltOpenCrosshair, vexoHalt, overlayOrMiniUI)       \
    X(haltToggleQuickHUD, vexoHalt, overlayOrMiniUI)      \
    X(haltProcessTree, vexoHalt, headlessFeature)         \
    X(haltInspectPID, vexoHalt, openUI)                   \
    X(haltOpenAnalytics24h, vexoHalt, openUI)             \
    X(haltQuitUnresponsive, vexoHalt, headlessFeature)    \
    X(haltOpenFocusProfiles, vexoHalt, openUI)            \
    X(kesraToggleHUD, vexoKesra, overlayOrMiniUI)         \
    X(kesraOpenMemoryDisk, vexoKesra, openUI)             \
    X(kesraOpenThermalsPower, vexoKesra, openUI)          \
    X(kesraStartThermalBenchmark, vexoKesra, openUI)      \
    X(weftRunSpeedTest, vexoWeft, headlessFeature)        \
    X(weftScanNetwork, vexoWeft, headlessFeature)         \
    X(weftShowMiniMonitor, vexoWeft, overlayOrMiniUI)     \
    X(weftOpenDashboard, vexoWeft, openUI)                \
    X(sweepQuickClean, vexoSweep, headlessFeature)        \
    X(sweepScanLargeFiles, vexoSweep, headlessFeature)    \
    X(sweepEmptyCaches, vexoSweep, headlessFeature)       \
    X(sweepOpenCleaner, vexoSweep, openUI)                \
    X(sageAskQuestion, vexoSage, headlessFeature)         \
    X(sageSummarizeClipboard, vexoSage, headlessFeature)  \
    X(sageShowQuickPrompt, vexoSage, overlayOrMiniUI)     \
    X(sageOpenChat, vexoSage, openUI)                     \
    X(faderMuteAll, vexoFader, headlessFeature)           \
    X(faderUnmuteAll, vexoFader, headlessFeature)         \
    X(faderShowMiniMixer, vexoFader, overlayOrMiniUI)     \
    X(faderOpenMixer, vexoFader, openUI)                  \
    X(meloTogglePlayback, vexoMelo, headlessFeature)      \
    X(meloNextTrack, vexoMelo, headlessFeature)           \
    X(meloPreviousTrack, vexoMelo, headlessFeature)       \
    X(meloOpenLibrary, vexoMelo, openUI)                  \
    X(hushStartFocus, vexoHush, headlessFeature)          \
    X(hushStopFocus, vexoHush, headlessFeature)           \
    X(hushShowTimerHUD, vexoHush, overlayOrMiniUI)        \
    X(hushOpenStats, vexoHush, openUI)                    \
    X(deckAddTask, vexoDeck, headlessFeature)             \
    X(deckCompleteNextTask, vexoDeck, headlessFeature)    \
    X(deckShowMiniPanel, vexoDeck, overlayOrMiniUI)       \
    X(deckOpenPlanner, vexoDeck, openUI)                  \
    X(benchRunQuick, vexoBench, headlessFeature)          \
    X(benchRunFull, vexoBench, headlessFeature)           \
    X(benchExportResults, vexoBench, headlessFeature)     \
    X(benchOpenResults, vexoBench, openUI)                \
    X(claspCopyLast, vexoClasp, headlessFeature)          \
    X(claspClearHistory, vexoClasp, headlessFeature)      \
    X(claspShowPicker, vexoClasp, overlayOrMiniUI)        \
    X(claspOpenHistory, vexoClasp, openUI)                \
    X(slateNewNote, vexoSlate, headlessFeature)           \
    X(slateExportPDF, vexoSlate, headlessFeature)         \
    X(slateOpenEditor, vexoSlate, openUI)                 \
    X(jotterQuickNote, vexoJotter, headlessFeature)       \
    X(jotterSyncNotes, vexoJotter, headlessFeature)       \
    X(jotterOpenNotebook, vexoJotter, openUI)             \
    X(seekIndexFolders, vexoSeek, headlessFeature)        \
    X(seekFindFiles, vexoSeek, headlessFeature)           \
    X(seekOpenSearch, vexoSeek, openUI)                   \
    X(streamStartRecording, vexoStream, headlessFeature)  \
    X(streamStopRecording, vexoStream, headlessFeature)   \
    X(streamOpenStudio, vexoStream, openUI)               \
    X(sceneApplyWallpaper, vexoScene, headlessFeature)    \
    X(sceneShuffle, vexoScene, headlessFeature)           \
    X(sceneOpenGallery, vexoScene, openUI)                \
    X(folioOrganizeDownloads, vexoFolio, headlessFeature) \
    X(folioRenameBatch, vexoFolio, headlessFeature)       \
    X(folioOpenBrowser, vexoFolio, openUI)                \
    X(fizzLogWater, vexoFizz, headlessFeature)            \
    X(fizzResetDay, vexoFizz, headlessFeature)            \
    X(fizzOpenHistory, vexoFizz, openUI)                  \
    X(browStartBreak, vexoBrow, headlessFeature)          \
    X(browSkipBreak, vexoBrow, headlessFeature)           \
    X(browOpenSettings, vexoBrow, openUI)                 \
    X(rouseKeepAwake, vexoRouse, headlessFeature)         \
    X(rouseAllowSleep, vexoRouse, headlessFeature)        \
    X(rouseOpenSchedule, vexoRouse, openUI)               \
    X(tunerApplyProfile, vexoTuner, headlessFeature)      \
    X(tunerResetDefaults, vexoTuner, headlessFeature)     \
    X(tunerOpenTweaks, vexoTuner, openUI)                 \
    X(renewCheckUpdates, vexoRenew, headlessFeature)      \
    X(renewUpdateAll, vexoRenew, headlessFeature)         \
    X(renewOpenUpdates, vexoRenew, openUI)                \
    X(packCompressFiles, vexoPack, headlessFeature)       \
    X(packExtractArchive, vexoPack, headlessFeature)      \
    X(packOpenArchiver, vexoPack, openUI)                 \
    X(postSendQueued, vexoPost, headlessFeature)          \
    X(postCheckMail, vexoPost, headlessFeature)           \
    X(postOpenInbox, vexoPost, openUI)                    \
    X(gridSnapLeft, vexoGrid, headlessFeature)            \
    X(gridSnapRight, vexoGrid, headlessFeature)           \
    X(gridOpenLayouts, vexoGrid, openUI)                  \
    X(glanceRefreshWidgets, vexoGlance, headlessFeature)  \
    X(glancePinWidget, vexoGlance, headlessFeature)       \
    X(glanceOpenBoard, vexoGlance, openUI)                \
    X(snapCaptureScreen, vexoSnap, headlessFeature)       \
    X(snapCaptureWindow, vexoSnap, headlessFeature)       \
    X(snapOpenLibrary, vexoSnap, openUI)                  \
    X(lensRecognizeText, vexoLens, headlessFeature)       \
    X(lensScanQRCode, vexoLens, headlessFeature)          \
    X(lensOpenViewer, vexoLens, openUI)                   \
    X(atelierExportPalette, vexoAtelier, headlessFeature) \
    X(atelierPickColor, vexoAtelier, headlessFeature)     \
    X(atelierOpenCanvas, vexoAtelier, openUI)             \
    X(trimTrimVideo, vexoTrim, headlessFeature)           \
    X(trimOpenEditor, vexoTrim, openUI)                   \
    X(trimOpenExports, vexoTrim, openUI)                  \
    X(reelConvertMedia, vexoReel, headlessFeature)        \
    X(reelOpenPlayer, vexoReel, openUI)                   \
    X(reelOpenQueue, vexoReel, openUI)                    \
    X(paperConvertDocument, vexoPaper, headlessFeature)   \
    X(paperOpenReader, vexoPaper, openUI)                 \
    X(paperOpenLibrary, vexoPaper, openUI)                \
    X(leafBackupNow, vexoLeaf, headlessFeature)           \
    X(leafOpenBackups, vexoLeaf, openUI)                  \
    X(leafOpenRestore, vexoLeaf, openUI)                  \
    X(speakReadSelection, vexoSpeak, headlessFeature)     \
    X(speakOpenVoices, vexoSpeak, openUI)                 \
    X(speakOpenTranscripts, vexoSpeak, openUI)            \
    X(rippleShareClipboard, vexoRipple, headlessFeature)  \
    X(rippleShowDropZone, vexoRipple, overlayOrMiniUI)    \
    X(rippleOpenDevices, vexoRipple, openUI)              \
    X(easelExportSketch, vexoEasel, headlessFeature)      \
    X(easelShowQuickSketch, vexoEasel, overlayOrMiniUI)   \
    X(easelOpenCanvas, vexoEasel, openUI)                 \
    X(draftSaveDraft, vexoDraft, headlessFeature)         \
    X(draftShowScratchpad, vexoDraft, overlayOrMiniUI)    \
    X(draftOpenDrafts, vexoDraft, openUI)                 \
    X(printPrintQueued, vexoPrint, headlessFeature)       \
    X(printShowQueueHUD, vexoPrint, overlayOrMiniUI)      \
    X(printOpenPrinters, vexoPrint, openUI)               \
    X(chargeLimitTo80, vexoCharge, headlessFeature)       \
    X(chargeShowBatteryHUD, vexoCharge, overlayOrMiniUI)  \
    X(chargeOpenHealth, vexoCharge, openUI)

/// The 139 suite command kinds; the raw value is the case name.
enum class VexoSuiteCommandKind {
// Only each row's first argument is kept, so the cases get the default values 0, 1, 2 … in list
// order. For example, memraSmartOffload is 0, and haltAllFrozen, the eighth row, is 7, so
// rows.at(7) in the .cpp yields vexoHalt and headlessFeature. Giving any case an explicit value,
// or defining cases outside the list, would shift that index and make owningApp and executionStyle
// answer with another kind's row. Moving a row changes the integers of the kinds after it but not
// their names.
#define VEXO_SUITE_COMMAND_KIND_CASE(name, app, style) name,
    // Each expansion defines its own one-use macro and undefines it straight after. This lets the
    // same X parameter take a different row shape in each place: a bare enumerator here, an
    // EnumCase below, and a KindRow in the .cpp. The undef also keeps these helper names from
    // leaking into every file that includes this header.
    VEXO_SUITE_COMMAND_KINDS(VEXO_SUITE_COMMAND_KIND_CASE)
#undef VEXO_SUITE_COMMAND_KIND_CASE
};

// The case names come from the same list through the preprocessor's # operator, so each string is
// exactly the enumerator's spelling and cannot drift from it. Renaming a case therefore renames
// its raw value too. Text that holds the old spelling then matches no case, even though the
// enumerator list still compiles. Entries follow the enum's order, so entry i holds the case whose
// value is i.
template <>
struct EnumTraits<VexoSuiteCommandKind> {
    // The std::array deduces its element type and length from the initialisers. A row added to the
    // list therefore grows the enum, this table and the .cpp's table together, with no count to
    // keep in step anywhere. The rows are constexpr, so a typo in a case name or in an app or
    // style argument fails at compile time rather than at lookup.
    static constexpr std::array cases{
#define VEXO_SUITE_COMMAND_KIND_ROW(name, app, style) EnumCase<VexoSuiteCommandKind>{VexoSuiteCommandKind::name, #name},
        VEXO_SUITE_COMMAND_KINDS(VEXO_SUITE_COMMAND_KIND_ROW)
#undef VEXO_SUITE_COMMAND_KIND_ROW
    };
};

/// The application that carries the kind out.
VexoSuiteApp owningApp(VexoSuiteCommandKind kind);
/// The kind's fixed delivery style.
VexoSuiteCommandExecutionStyle executionStyle(VexoSuiteCommandKind kind);
/// The style is `headlessFeature`.
bool isHeadlessFeature(VexoSuiteCommandKind kind);

}  // namespace vexo
