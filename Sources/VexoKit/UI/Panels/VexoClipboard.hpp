#pragma once

#include <memory>

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vexo {

/// The general clipboard as the kit's panels use it: the data of a type, an image, plain text.
class VexoClipboard {
public:
    virtual ~VexoClipboard();

    /// The bytes held under the MIME type ("image/png", "image/tiff"); empty when there are none.
    virtual QByteArray data(const QString& mimeType) const = 0;
    /// Whatever the clipboard offers as an image; null when it offers none.
    virtual QImage image() const = 0;
    /// Clears the clipboard and puts `text` on it.
    virtual void setPlainText(const QString& text) = 0;

    /// The desktop's clipboard (nothing happens without a GUI application).
    static std::shared_ptr<VexoClipboard> system();
};

}  // namespace vexo
