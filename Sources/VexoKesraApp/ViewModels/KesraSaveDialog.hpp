#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vexo {

/// The modal "save as" dialog the export commands ask where to write. The GUI brings one over
/// its toolkit's file dialog; tests script the answer.
class KesraSaveDialog {
public:
    /// The one kind of file the dialog allows.
    enum class ContentType { commaSeparatedText, json };

    virtual ~KesraSaveDialog();

    /// Runs the dialog modally, proposing `defaultName` (no folder preset). The chosen location,
    /// or nothing when the user cancelled.
    virtual std::optional<std::filesystem::path> run(ContentType contentType, const std::string& defaultName) = 0;
};

}  // namespace vexo
