#pragma once

#include <string>

namespace vexo {

/// The general clipboard as the view model uses it: plain text only.
class KesraClipboard {
public:
    virtual ~KesraClipboard();
    /// Clears the clipboard and puts `text` on it.
    virtual void setPlainText(const std::string& text) = 0;
};

}  // namespace vexo
