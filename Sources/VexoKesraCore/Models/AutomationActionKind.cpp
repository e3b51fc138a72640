/*
 * Labels automation actions and converts them to and from keyed JSON. Both `title` and `encode`
 * dispatch on the variant through one lambda per case, while `decode` branches on the case name
 * found.
 */
#include "VexoKesraCore/Models/AutomationActionKind.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include "VexoKesraCore/Models/KeyedEnumJSON.hpp"

namespace vexo {

namespace {

// Joins several lambdas into one callable whose `operator()` overloads are chosen by argument
// type. `std::visit` then reaches the lambda for the held alternative, and it fails to compile if
// any alternative lacks one.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Lets `Overloaded{...}` take its base types from the lambdas given, without naming them.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

// Every lambda returns `std::string`, because `std::visit` needs one result type. That is why the
// literal cases are wrapped in `std::string(...)`.
std::string AutomationActionKind::title(bool isTurkish) const {
    using A = AutomationActionKind;
    return std::visit(
        Overloaded{
            [&](const A::SetFanMode& a) {
                return "Fan \u2192 " + std::string(isTurkish ? titleTR(a.mode) : titleEN(a.mode));
            },
            [&](const A::EnableEcoMode&) {
                return std::string(isTurkish ? "Eko Mod (Grafik Gizle + 3s)" : "Eco Mode (Hide Charts + 3s)");
            },
            [&](const A::ApplyHUDPreset& a) {
                return "HUD \u2192 " + std::string(isTurkish ? titleTR(a.preset) : titleEN(a.preset));
            },
            [&](const A::NotifyOnly&) {
                return std::string(isTurkish ? "Bildirim & Uyarı Kaydet" : "Notify & Log Alert");
            },
            [&](const A::RunShortcut& a) { return (isTurkish ? "Kestirme: " : "Shortcut: ") + a.name; },
        },
        value);
}

// Cases with a payload write it under the case name, and empty cases write the name alone. The
// names must stay in step with the list in `decode`.
Json JSONCoder<AutomationActionKind>::encode(const AutomationActionKind& v) {
    using A = AutomationActionKind;
    return std::visit(
        Overloaded{
            [](const A::SetFanMode& a) { return KeyedEnumJSON::write("setFanMode", toJSON(a.mode)); },
            [](const A::EnableEcoMode&) { return KeyedEnumJSON::write("enableEcoMode"); },
            [](const A::ApplyHUDPreset& a) { return KeyedEnumJSON::write("applyHUDPreset", toJSON(a.preset)); },
            [](const A::NotifyOnly&) { return KeyedEnumJSON::write("notifyOnly"); },
            [](const A::RunShortcut& a) { return KeyedEnumJSON::write("runShortcut", toJSON(a.name)); },
        },
        v.value);
}

AutomationActionKind JSONCoder<AutomationActionKind>::decode(const Json& json) {
    const auto found =
        KeyedEnumJSON::read(json, {"setFanMode", "enableEcoMode", "applyHUDPreset", "notifyOnly", "runShortcut"});
    // Branches are tried in list order, and the last accepted name, "runShortcut", is the
    // fallthrough.
    if (found.name == "setFanMode")
        return AutomationActionKind::setFanMode(KeyedEnumJSON::payload<FanControlMode>(found));
    if (found.name == "enableEcoMode") return AutomationActionKind::enableEcoMode();
    if (found.name == "applyHUDPreset") {
        return AutomationActionKind::applyHUDPreset(KeyedEnumJSON::payload<HUDPreset>(found));
    }
    if (found.name == "notifyOnly") return AutomationActionKind::notifyOnly();
    // The shortcut name is read as given, not cut to `shortcutNameLimit`.
    return AutomationActionKind::runShortcut(KeyedEnumJSON::payload<std::string>(found));
}

}  // namespace vexo
