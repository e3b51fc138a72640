#pragma once

#include <map>

#include "VexoKit/UI/Panels/VexoClipboard.hpp"

namespace vexo {

/// A scripted clipboard for tests: data by type, an image, and the texts written to it.
class VexoFakeClipboard final : public VexoClipboard {
public:
    std::map<QString, QByteArray> dataByType;
    QImage offeredImage;
    QString text;
    int writes = 0;
    mutable int reads = 0;

    QByteArray data(const QString& mimeType) const override {
        ++reads;
        const auto it = dataByType.find(mimeType);
        return it == dataByType.end() ? QByteArray() : it->second;
    }
    QImage image() const override {
        ++reads;
        return offeredImage;
    }
    void setPlainText(const QString& value) override {
        text = value;
        ++writes;
    }
};

}  // namespace vexo
