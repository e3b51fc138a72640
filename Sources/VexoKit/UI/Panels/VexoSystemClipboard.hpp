#pragma once

#include "VexoKit/UI/Panels/VexoClipboard.hpp"

namespace vexo {

/// The desktop's clipboard through Qt. Without a GUI application there is no clipboard: reads
/// give nothing and writes do nothing.
class VexoSystemClipboard final : public VexoClipboard {
public:
    QByteArray data(const QString& mimeType) const override;
    QImage image() const override;
    void setPlainText(const QString& text) override;
};

}  // namespace vexo
