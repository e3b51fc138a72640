/*
 * Checks that the palette enum has exactly nine cases in a fixed order, that each raw string maps
 * back to its own case, and that a case's JSON form is simply its raw string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VexoKit/Utilities/JSONCoding.hpp"
#include "VexoKit/Utilities/VexoProductPalette.hpp"

namespace vexo {
namespace {

TEST(VexoProductPalette, NineCasesInFixedOrderWithExactRawValues) {
    std::vector<std::string> names;
    for (auto palette : allCases<VexoProductPalette>()) names.emplace_back(rawValue(palette));
    EXPECT_EQ(names, (std::vector<std::string>{"deepViolet", "deepCrimson", "deepAmber", "deepEmerald", "deepCobalt",
                                               "deepIndigo", "deepAbyss", "deepCoral", "deepCyan"}));
    for (auto palette : allCases<VexoProductPalette>()) {
        EXPECT_EQ(enumFromRaw<VexoProductPalette>(rawValue(palette)), palette);
    }
}

TEST(VexoProductPalette, JSONIsTheRawValueAndOtherTextFails) {
    EXPECT_EQ(toJSON(VexoProductPalette::deepEmerald), Json("deepEmerald"));
    EXPECT_EQ(fromJSON<VexoProductPalette>(Json("deepCoral")), VexoProductPalette::deepCoral);
    // Matching is exact and case-sensitive, so a different capitalisation, a partial name or the
    // empty string gives no case from enumFromRaw and a JSONDecodingError from fromJSON.
    for (const char* bad : {"DeepCoral", "deepcoral", "coral", ""}) {
        EXPECT_FALSE(enumFromRaw<VexoProductPalette>(bad).has_value()) << bad;
        EXPECT_THROW(fromJSON<VexoProductPalette>(Json(bad)), JSONDecodingError) << bad;
    }
}

}  // namespace
}  // namespace vexo
