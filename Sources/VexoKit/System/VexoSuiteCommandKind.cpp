/*
 * Answers, for a command kind, which application carries it out and how it is delivered. It looks
 * the kind up in a table expanded from the same X-macro list that defines the enum, so row i
 * belongs to the kind whose value is i.
 */
#include "VexoKit/System/VexoSuiteCommandKind.hpp"

#include <cstddef>

namespace vexo {
namespace {

struct KindRow {
    VexoSuiteApp app;
    VexoSuiteCommandExecutionStyle style;
};

constexpr std::array rows{
#define VEXO_SUITE_COMMAND_KIND_INFO(name, app, style) \
    KindRow{VexoSuiteApp::app, VexoSuiteCommandExecutionStyle::style},
    VEXO_SUITE_COMMAND_KINDS(VEXO_SUITE_COMMAND_KIND_INFO)
#undef VEXO_SUITE_COMMAND_KIND_INFO
};

}  // namespace

VexoSuiteApp owningApp(VexoSuiteCommandKind kind) {
    // at() throws std::out_of_range for a value cast in from outside the enum's cases, instead of
    // reading past the table.
    return rows.at(static_cast<std::size_t>(kind)).app;
}

VexoSuiteCommandExecutionStyle executionStyle(VexoSuiteCommandKind kind) {
    return rows.at(static_cast<std::size_t>(kind)).style;
}

bool isHeadlessFeature(VexoSuiteCommandKind kind) {
    return executionStyle(kind) == VexoSuiteCommandExecutionStyle::headlessFeature;
}

}  // namespace vexo
