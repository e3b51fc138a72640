/*
 * Decides whether a model's pricing is free and maps pricing to and from JSON. Currency and
 * freeTierAvailable are required and every price is optional.
 */
#include "VexoKit/Cloud/VexoAIModelPricing.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

bool VexoAIModelPricing::isFree() const {
    // Only the input and output prices count, and absent counts as 0. So input 0 with output 2.5
    // is not free, and cached prices, batch prices and freeTierAvailable play no part.
    return (!inputPer1M || *inputPer1M == 0) && (!outputPer1M || *outputPer1M == 0);
}

Json JSONCoder<VexoAIModelPricing>::encode(const VexoAIModelPricing& v) {
    return JSONObjectWriter()
        .field("currency", v.currency)
        .field("inputPer1M", v.inputPer1M)
        .field("outputPer1M", v.outputPer1M)
        .field("cachedInputPer1M", v.cachedInputPer1M)
        .field("cacheWritePer1M", v.cacheWritePer1M)
        .field("batchInputPer1M", v.batchInputPer1M)
        .field("batchOutputPer1M", v.batchOutputPer1M)
        .field("freeTierAvailable", v.freeTierAvailable)
        .take();
}

VexoAIModelPricing JSONCoder<VexoAIModelPricing>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Reads follow declaration order for the braced initialiser, and the six optional prices share
    // one type.
    return {r.required<std::string>("currency"),    r.optional<double>("inputPer1M"),
            r.optional<double>("outputPer1M"),      r.optional<double>("cachedInputPer1M"),
            r.optional<double>("cacheWritePer1M"),  r.optional<double>("batchInputPer1M"),
            r.optional<double>("batchOutputPer1M"), r.required<bool>("freeTierAvailable")};
}

}  // namespace vexo
