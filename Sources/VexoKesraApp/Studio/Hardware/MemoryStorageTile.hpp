#pragma once

#include <string>

#include <QColor>

#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"

namespace vexo {

class KesraTextLabel;
class VexoColorDot;

/// A figure tile of the memory and storage page on a `surface1` rounded rectangle: an optional
/// coloured dot before the title, the value under it and an optional caption under that, all at
/// the leading edge, one line each. The style fixes margins, corner radius, spacing and fonts; the
/// legend, drive and rate tiles differ only in it.
class MemoryStorageTile : public KesraFilledPanel {
public:
    struct Style {
        double padding;
        double cornerRadius;
        int spacing;
        KesraFontDescriptor titleFont;
        KesraFontDescriptor valueFont;
        /// 0: no dot.
        int dotSize = 0;
        bool hasCaption = false;
    };
    /// The unified-memory legend tile.
    static Style legendStyle();
    /// The drive figure tile.
    static Style driveStyle();
    /// The disk rate tile.
    static Style rateStyle();

    explicit MemoryStorageTile(Style style, QWidget* parent = nullptr);

    void set(const std::string& title, const std::string& value, const QColor& valueColor,
             const std::string& caption = {});
    void setDotColor(const QColor& color);

    KesraTextLabel* titleLabel() const { return title_; }
    KesraTextLabel* valueLabel() const { return value_; }
    KesraTextLabel* captionLabel() const { return caption_; }

private:
    VexoColorDot* dot_ = nullptr;
    KesraTextLabel* title_;
    KesraTextLabel* value_;
    KesraTextLabel* caption_ = nullptr;
};

}  // namespace vexo
