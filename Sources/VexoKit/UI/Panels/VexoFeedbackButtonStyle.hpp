#pragma once

namespace vexo {

/// The two looks of the feedback button: a small icon capsule for dense headers, or a labelled
/// glass pill.
enum class VexoFeedbackButtonStyle { compactIcon, labeledPill };

}  // namespace vexo
