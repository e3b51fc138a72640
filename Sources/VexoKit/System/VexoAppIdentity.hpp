#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "VexoKit/System/VexoAppProcessNames.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

// Every application of the maker's suite, in declaration order (the position groups the emblem
// artwork). The raw id is the case name lower-cased.
#define VEXO_APP_IDENTITIES(X)                                                                      \
    X(vexoBench, "vexobench") X(snipCarry, "snipcarry") X(metaScour, "metascour")                   \
    X(roomSort, "roomsort") X(labelFlock, "labelflock") X(stashBay, "stashbay")                     \
    X(vexoStarter, "vexostarter") X(vexoClasp, "vexoclasp") X(vexoSlate, "vexoslate")               \
    X(vexoJotter, "vexojotter") X(vexoSeek, "vexoseek") X(vexoStream, "vexostream")                 \
    X(vexoScene, "vexoscene") X(vexoFolio, "vexofolio") X(vexoFizz, "vexofizz")                     \
    X(vexoBrow, "vexobrow") X(vexoHush, "vexohush") X(vexoDeck, "vexodeck")                         \
    X(vexoRouse, "vexorouse") X(vexoTuner, "vexotuner") X(vexoWorkshop, "vexoworkshop")             \
    X(vexoRenew, "vexorenew") X(vexoPack, "vexopack") X(vexoSage, "vexosage")                       \
    X(vexoPost, "vexopost") X(vexoGrid, "vexogrid") X(vexoBrowse, "vexobrowse")                     \
    X(vexoGlance, "vexoglance") X(vexoSnap, "vexosnap") X(vexoLens, "vexolens")                     \
    X(vexoAtelier, "vexoatelier") X(vexoTrim, "vexotrim") X(vexoReel, "vexoreel")                   \
    X(vexoTransmute, "vexotransmute") X(vexoPaper, "vexopaper") X(vexoLeaf, "vexoleaf")             \
    X(vexoFader, "vexofader") X(vexoMelo, "vexomelo") X(vexoSpeak, "vexospeak")                     \
    X(vexoRipple, "vexoripple") X(vexoEasel, "vexoeasel") X(vexoDraft, "vexodraft")                 \
    X(vexoPrint, "vexoprint") X(vexoSweep, "vexosweep") X(vexoMemra, "vexomemra")                   \
    X(vexoKesra, "vexokesra") X(vexoHalt, "vexohalt") X(vexoCharge, "vexocharge")                   \
    X(vexoScreen, "vexoscreen") X(vexoKeys, "vexokeys") X(vexoPilotWeb, "vexopilotweb")             \
    X(vexoAfar, "vexoafar") X(vexoTether, "vexotether") X(vexoGlint, "vexoglint")                   \
    X(vexoWeft, "vexoweft") X(vexoNames, "vexonames") X(vexoRelay, "vexorelay")                     \
    X(vexoOnion, "vexoonion") X(vexoFetcher, "vexofetcher") X(vexoSwarm, "vexoswarm")               \
    X(vexoLexi, "vexolexi") X(vexoShell, "vexoshell") X(vexoTable, "vexotable")                     \
    X(vexoHost, "vexohost") X(vexoKeyring, "vexokeyring") X(vexoCrate, "vexocrate")                 \
    X(vexoPlatter, "vexoplatter") X(vexoCommit, "vexocommit") X(vexoBackdrop, "vexobackdrop")       \
    X(vexoGuest, "vexoguest") X(vexoDial, "vexodial") X(vexoLifeline, "vexolifeline")               \
    X(vexoVitals, "vexovitals") X(vexoTunnel, "vexotunnel") X(vexoArchive, "vexoarchive")           \
    X(vexoAegis, "vexoaegis")

/// The suite's 76 applications as the emblems know them; the key of the emblem artwork and its
/// image cache. Not the command catalogue `VexoSuiteApp`, whose shared cases carry the same names.
/// Raw value, JSON coding, `enumFromRaw` (exact, lower-case ids only) and `allCases` come
/// through `EnumTraits`.
enum class VexoAppIdentity {
#define VEXO_APP_IDENTITY_CASE(name, raw) name,
    VEXO_APP_IDENTITIES(VEXO_APP_IDENTITY_CASE)
#undef VEXO_APP_IDENTITY_CASE
};

template <>
struct EnumTraits<VexoAppIdentity> {
    static constexpr std::array cases{
#define VEXO_APP_IDENTITY_ROW(name, raw) EnumCase<VexoAppIdentity>{VexoAppIdentity::name, raw},
        VEXO_APP_IDENTITIES(VEXO_APP_IDENTITY_ROW)
#undef VEXO_APP_IDENTITY_ROW
    };
};

/// A second name in code for `vexoPilotWeb`.
inline constexpr VexoAppIdentity vexoPilotNav = VexoAppIdentity::vexoPilotWeb;

/// The case's position in declaration order (0…75).
constexpr int position(VexoAppIdentity identity) {
    return static_cast<int>(identity);
}

/// The identity a free-form application name, bundle identifier or process name stands for:
/// the last non-empty "."-component, Unicode lower-cased, keeping only letters, marks and digits,
/// compared with the alias ids and then with the raw ids.
std::optional<VexoAppIdentity> resolveAppIdentity(std::string_view name);

/// The first of the names that resolves; none when nothing does.
std::optional<VexoAppIdentity> currentAppIdentity(const VexoAppProcessNames& names);
/// The running application's identity, looked up afresh on every call.
std::optional<VexoAppIdentity> currentAppIdentity();

}  // namespace vexo
