/*
 * Turns the snapshot's Metal memory figures into display text and colours for the AI memory card.
 * present derives one risk colour from the swap risk level and reuses it for the ring, the bar and
 * the headroom tile. It formats byte counts with VexoByteFormatter and localises titles through
 * vexoText. riskColor, badge and formatAIPower are static and public, so each mapping can also be
 * used on its own.
 */
#include "VexoKesraApp/Studio/Hardware/MetalAIMemoryPresenter.hpp"

#include <cmath>

#include "VexoKesraApp/Studio/Overview/OverviewFormat.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

// Each of the three levels has a case; the return after the switch only catches a value outside
// them, falling back to the safe colour.
QColor MetalAIMemoryPresenter::riskColor(MetalSwapRiskLevel risk) {
    switch (risk) {
        case MetalSwapRiskLevel::safe:
            return VexoGlassTokens::success();
        case MetalSwapRiskLevel::tight:
            return VexoGlassTokens::warning();
        case MetalSwapRiskLevel::swapping:
            return VexoGlassTokens::danger();
    }
    return VexoGlassTokens::success();
}

// Only Turkish gets Turkish text; a level outside the three cases yields an empty string.
std::string MetalAIMemoryPresenter::badge(MetalSwapRiskLevel risk, VexoLanguage language) {
    const bool turkish = language == VexoLanguage::tr;
    switch (risk) {
        case MetalSwapRiskLevel::safe:
            return turkish ? "LLM Hazır" : "LLM Ready";
        case MetalSwapRiskLevel::tight:
            return turkish ? "Sınıra Yakın" : "Tight Headroom";
        case MetalSwapRiskLevel::swapping:
            return turkish ? "Swap Riski" : "Swap Risk";
    }
    return {};
}

// With both figures the result is unlabelled, one decimal each. ANE alone gets two decimals, so
// 0.034 becomes "ANE 0.03 W". GPU alone gets one, so 4.26 becomes "GPU 4.3 W".
std::string MetalAIMemoryPresenter::formatAIPower(std::optional<double> aneWatts, std::optional<double> gpuWatts) {
    if (aneWatts && gpuWatts) return CLocaleFormat::printf("%.1fW / %.1fW", *aneWatts, *gpuWatts);
    if (aneWatts) return CLocaleFormat::printf("ANE %.2f W", *aneWatts);
    if (gpuWatts) return CLocaleFormat::printf("GPU %.1f W", *gpuWatts);
    return "--";
}

MetalAIMemoryPresenter::Model MetalAIMemoryPresenter::present(const SystemKesraSnapshot& snapshot,
                                                              VexoLanguage language) {
    const MetalMemorySnapshot& metal = snapshot.metalMemory;
    const QColor risk = riskColor(metal.swapRisk);
    const QColor pink(244, 114, 208);
    Model model;
    model.title = vexoText("AI / LLM & Metal Unified Memory Monitor", "AI / LLM & Metal Birleşik Bellek Monitörü", language);
    model.showsUnifiedPill = metal.hasUnifiedMemory;
    model.badge = badge(metal.swapRisk, language);
    model.riskColor = risk;
    // A NaN or infinite percentage becomes 0 progress. A finite value is passed through unclamped,
    // so 112 gives 1.12.
    model.progress = std::isfinite(metal.ceilingUsagePercent) ? metal.ceilingUsagePercent / 100 : 0;
    // The ring text is built from the raw percentage, independently of the finiteness guard
    // applied to progress above.
    model.ringText = OverviewFormat::whole(metal.ceilingUsagePercent) + "%";
    // Tile order matches the card's four tile slots: the ceiling, GPU memory in use, LLM headroom
    // in the risk colour, and power in pink. The power title is the one not passed through
    // vexoText.
    model.tiles = {
        {vexoText("Metal Max Ceiling", "Metal Üst Sınırı", language),
         VexoByteFormatter::format(metal.recommendedMaxWorkingSetBytes), VexoGlassTokens::accentViolet()},
        {vexoText("GPU Active VRAM", "Aktif GPU Belleği", language), VexoByteFormatter::format(metal.gpuInUseBytes),
         VexoGlassTokens::accentCyan()},
        {vexoText("Safe LLM Headroom", "Güvenli LLM Alanı", language),
         VexoByteFormatter::format(metal.estimatedAvailableForLLMBytes), risk},
        {"ANE / GPU Power", formatAIPower(snapshot.silicon.aneWatts, snapshot.power.gpuWatts), pink},
    };
    model.caption = vexoText("Working Set Utilization (Ollama / MLX / CoreML / LM Studio safe budget)",
                             "Metal Çalışma Alanı Kullanımı (Ollama / MLX / CoreML / LM Studio güvenli sınırı)", language);
    // Shows "in use / ceiling" from the same two byte counts that the first two tiles display.
    model.usage = VexoByteFormatter::format(metal.gpuInUseBytes) + " / " +
                  VexoByteFormatter::format(metal.recommendedMaxWorkingSetBytes);
    return model;
}

}  // namespace vexo
