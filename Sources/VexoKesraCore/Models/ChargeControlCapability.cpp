/*
 * Maps each charge-control capability to whether hardware control exists, a short badge, and
 * English and Turkish explanations. Each switch names all five enumerators. The returns after a
 * switch are reached only for a value outside the enum. Every result views a string literal, so it
 * stays valid for the whole run.
 */
#include "VexoKesraCore/Models/ChargeControlCapability.hpp"

namespace vexo {

bool supportsHardwareControl(ChargeControlCapability capability) {
    // Any enumerator other than `coachOnly`, including one added later, counts as hardware-capable
    // without a change here.
    return capability != ChargeControlCapability::coachOnly;
}

std::string_view badgeLabel(ChargeControlCapability capability) {
    switch (capability) {
        case ChargeControlCapability::smcChargeInhibitCHTE:
            return "SMC CHTE";
        case ChargeControlCapability::smcChargeInhibitCH0B:
            return "SMC CH0B/CH0C";
        case ChargeControlCapability::smcIntelBCLM:
            return "SMC BCLM";
        case ChargeControlCapability::smcAdapterInhibitCHIE:
            return "SMC CHIE";
        case ChargeControlCapability::coachOnly:
            return "Coach Only";
    }
    // A value outside the enum gets the `coachOnly` badge text.
    return "Coach Only";
}

std::string_view descriptionEN(ChargeControlCapability capability) {
    switch (capability) {
        case ChargeControlCapability::smcChargeInhibitCHTE:
            return "Direct SMC charge pause (CHTE) — halts charging at your target % while powering Mac from AC.";
        case ChargeControlCapability::smcChargeInhibitCH0B:
            return "Direct SMC charge pause (CH0B/CH0C) — halts charging at your target % while running on AC.";
        case ChargeControlCapability::smcIntelBCLM:
            return "Hardware SMC battery max-level register (BCLM).";
        case ChargeControlCapability::smcAdapterInhibitCHIE:
            return "Apple Silicon SMC adapter/charge control (CHIE) — enables Sailing Mode & thermal charge pause.";
        case ChargeControlCapability::coachOnly:
            return "No writable SMC charge key detected on this Mac — root-free Charge Coach alerts remain active.";
    }
    // A value outside the enum gets an empty view here, not the `coachOnly` sentence.
    return "";
}

// Follows the same case order as `descriptionEN`, so a new enumerator needs an entry in all three
// text switches.
std::string_view descriptionTR(ChargeControlCapability capability) {
    switch (capability) {
        case ChargeControlCapability::smcChargeInhibitCHTE:
            return "Doğrudan SMC şarj durdurma (CHTE) — hedef % değerinde şarjı kesip Mac'i adaptörden besler.";
        case ChargeControlCapability::smcChargeInhibitCH0B:
            return "Doğrudan SMC şarj durdurma (CH0B/CH0C) — hedef % değerinde şarjı kesip AC gücüne geçer.";
        case ChargeControlCapability::smcIntelBCLM:
            return "Donanım SMC pil tavan kaydı (BCLM).";
        case ChargeControlCapability::smcAdapterInhibitCHIE:
            // The two adjacent literals are joined at compile time into one sentence.
            return "Apple Silicon SMC adaptör/şarj kontrolü (CHIE) — Sailing Mode ve termal şarj duraklatmayı "
                   "etkinleştirir.";
        case ChargeControlCapability::coachOnly:
            return "Bu Mac'te yazılabilir SMC şarj anahtarı bulunamadı — root'suz Şarj Koçu bildirimleri aktif kalır.";
    }
    return "";
}

}  // namespace vexo
