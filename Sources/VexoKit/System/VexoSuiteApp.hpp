#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Workspace/LinuxWorkspace.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

// The suite's applications in catalogue order: case, display name (the raw value), system symbol.
// The first three are this product's partners; the others complete the maker's suite.
#define VEXO_SUITE_APPS(X)                                           \
    X(vexoHalt, "VexoHalt", "xmark.octagon.fill")                    \
    X(vexoMemra, "VexoMemra", "memorychip.fill")                     \
    X(vexoKesra, "VexoKesra", "waveform.path.ecg")                   \
    X(vexoWeft, "VexoWeft", "antenna.radiowaves.left.and.right")     \
    X(vexoSweep, "VexoSweep", "sparkles")                            \
    X(vexoSage, "VexoSage", "brain.head.profile")                    \
    X(vexoFader, "VexoFader", "slider.vertical.3")                   \
    X(vexoMelo, "VexoMelo", "music.note")                            \
    X(vexoHush, "VexoHush", "moon.fill")                             \
    X(vexoDeck, "VexoDeck", "checklist")                             \
    X(vexoBench, "VexoBench", "gauge.with.dots.needle.67percent")    \
    X(vexoClasp, "VexoClasp", "paperclip")                           \
    X(vexoSlate, "VexoSlate", "rectangle.and.pencil.and.ellipsis")   \
    X(vexoJotter, "VexoJotter", "note.text")                         \
    X(vexoSeek, "VexoSeek", "magnifyingglass")                       \
    X(vexoStream, "VexoStream", "play.rectangle.fill")               \
    X(vexoScene, "VexoScene", "photo.on.rectangle")                  \
    X(vexoFolio, "VexoFolio", "folder.fill")                         \
    X(vexoFizz, "VexoFizz", "drop.fill")                             \
    X(vexoBrow, "VexoBrow", "eye")                                   \
    X(vexoRouse, "VexoRouse", "alarm.fill")                          \
    X(vexoTuner, "VexoTuner", "tuningfork")                          \
    X(vexoRenew, "VexoRenew", "arrow.triangle.2.circlepath")         \
    X(vexoPack, "VexoPack", "shippingbox.fill")                      \
    X(vexoPost, "VexoPost", "envelope.fill")                         \
    X(vexoGrid, "VexoGrid", "square.grid.3x3.fill")                  \
    X(vexoGlance, "VexoGlance", "eyeglasses")                        \
    X(vexoSnap, "VexoSnap", "camera.viewfinder")                     \
    X(vexoLens, "VexoLens", "camera.macro")                          \
    X(vexoAtelier, "VexoAtelier", "paintpalette.fill")               \
    X(vexoTrim, "VexoTrim", "scissors")                              \
    X(vexoReel, "VexoReel", "film.stack")                            \
    X(vexoPaper, "VexoPaper", "doc.richtext")                        \
    X(vexoLeaf, "VexoLeaf", "leaf.fill")                             \
    X(vexoSpeak, "VexoSpeak", "waveform")                            \
    X(vexoRipple, "VexoRipple", "dot.radiowaves.left.and.right")     \
    X(vexoEasel, "VexoEasel", "pencil.and.outline")                  \
    X(vexoDraft, "VexoDraft", "pencil.line")                         \
    X(vexoPrint, "VexoPrint", "printer.fill")                        \
    X(vexoCharge, "VexoCharge", "bolt.batteryblock.fill")            \
    X(vexoScreen, "VexoScreen", "display")                           \
    X(vexoKeys, "VexoKeys", "keyboard")                              \
    X(vexoPilotWeb, "VexoPilotWeb", "safari")                        \
    X(vexoAfar, "VexoAfar", "point.3.connected.trianglepath.dotted") \
    X(vexoTether, "VexoTether", "cable.connector")                   \
    X(vexoGlint, "VexoGlint", "sun.max.fill")                        \
    X(vexoNames, "VexoNames", "character.book.closed")               \
    X(vexoRelay, "VexoRelay", "arrow.left.arrow.right.circle")       \
    X(vexoOnion, "VexoOnion", "network.badge.shield.half.filled")

/// The catalogue of the maker's suite: 49 applications, raw value = display name.
enum class VexoSuiteApp {
#define VEXO_SUITE_APP_CASE(name, display, symbol) name,
    VEXO_SUITE_APPS(VEXO_SUITE_APP_CASE)
#undef VEXO_SUITE_APP_CASE
};

template <>
struct EnumTraits<VexoSuiteApp> {
    static constexpr std::array cases{
#define VEXO_SUITE_APP_ROW(name, display, symbol) EnumCase<VexoSuiteApp>{VexoSuiteApp::name, display},
        VEXO_SUITE_APPS(VEXO_SUITE_APP_ROW)
#undef VEXO_SUITE_APP_ROW
    };
};

/// The display name lower-cased: the stem of the application's suite files and notifications.
std::string lowercasedName(VexoSuiteApp app);
/// "com.morvane." followed by the lower-cased display name.
std::string bundleIdentifier(VexoSuiteApp app);
/// The system symbol naming the application.
std::string_view symbolName(VexoSuiteApp app);
/// The names of its command-line tool, in search order.
std::vector<std::string> cliBinaryNames(VexoSuiteApp app);

/// The first existing of `<home>/Applications/<Name>.app` and `<systemApplications>/<Name>.app`.
std::optional<std::filesystem::path> installedURL(VexoSuiteApp app,
                                                  const std::filesystem::path& home = AppDirectories::home(),
                                                  const std::filesystem::path& systemApplications = "/Applications");
bool isInstalled(VexoSuiteApp app);

/// Some running application has the bundle identifier or the display name, both compared
/// without regard to letter case.
bool isRunning(VexoSuiteApp app, const platform::Workspace& workspace = platform::LinuxWorkspace::shared());

/// Activates the first matching running application, else starts the installed bundle. False
/// when the application neither runs nor is installed, or when its bundle could not be started.
/// Main thread.
bool launch(VexoSuiteApp app, platform::Workspace& workspace = platform::LinuxWorkspace::shared(),
            const std::filesystem::path& home = AppDirectories::home(),
            const std::filesystem::path& systemApplications = "/Applications");

}  // namespace vexo
