#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Utilities/JSONText.hpp"

namespace vexo {
namespace {

TEST(JSONText, ValidTextIsWrittenAsNlohmannWritesIt) {
    const Json document = Json::parse(R"({"b": ["Café", "😀", {"x": null}], "a": 1.5, "c": "\u0001"})");
    for (const int indent : {-1, 2}) EXPECT_EQ(JSONText::dump(document, indent), document.dump(indent));
}

TEST(JSONText, TextThatIsNotUTF8IsWrittenWithReplacementsNotRefused) {
    Json document = Json::object();
    document["name"] = "Caf\xE9";
    document["list"] = Json::array({"ok", "cut \xF0\x9F\x98", Json::object({{"k\xFF", "v"}})});
    document["number"] = 7;
    EXPECT_THROW((void)document.dump(), Json::type_error);

    const std::string text = JSONText::dump(document, 2);
    EXPECT_TRUE(UTF8::isValid(text));
    const Json read = Json::parse(text);
    EXPECT_EQ(read["name"], "Caf\uFFFD");
    EXPECT_EQ(read["list"][0], "ok");
    EXPECT_EQ(read["list"][1], "cut \uFFFD");
    EXPECT_EQ(read["list"][2], Json::object({{"k\uFFFD", "v"}}));
    EXPECT_EQ(read["number"], 7);
}

}  // namespace
}  // namespace vexo
