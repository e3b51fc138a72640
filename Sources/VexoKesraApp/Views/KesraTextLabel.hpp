#pragma once

#include <array>

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"

namespace vexo {

/// A text in one font and colour. On one line (the default) it is as wide as its text and, when
/// the layout gives it less, first shrinks its font down to `minimumScaleFactor` and then cuts
/// the end with an ellipsis; with more lines it wraps at word boundaries and cuts the last line
/// it may use. A label that must never be cut is marked `setTruncates(false)`. Setting an equal
/// value changes nothing, so refreshing it with the same text costs no layout or paint.
class KesraTextLabel : public QWidget {
public:
    explicit KesraTextLabel(QWidget* parent = nullptr);
    KesraTextLabel(const QString& text, KesraFontDescriptor font, const QColor& color, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    const KesraFontDescriptor& fontDescriptor() const { return fontDescriptor_; }
    void setFontDescriptor(KesraFontDescriptor font);
    const QColor& color() const { return color_; }
    void setColor(const QColor& color);
    /// 1 (the default) keeps the text on one line; 0 lets it wrap onto as many lines as it needs.
    int maximumLines() const { return maximumLines_; }
    void setMaximumLines(int lines);
    void setMinimumScaleFactor(double factor);
    void setAlignment(Qt::Alignment alignment);
    /// False holds the label at its full width; true (the default) lets it be cut.
    void setTruncates(bool truncates);

    /// The text as drawn into `width` on one line: the font shrunk as allowed, then cut.
    QString displayedText(int width) const;
    /// `text` in `font` broken into lines no wider than `width` as a wrapping label breaks it
    /// (between words, else anywhere), each trimmed; at least one.
    static QStringList wrappedLines(const QString& text, const QFont& font, double width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont fittedFont(int width) const;
    int lineCount(int width) const;
    /// A new text or font: the layout is asked again only when the size the label wants changed.
    void textChanged();
    QSize measuredSizeHint() const;

    QString text_;
    KesraFontDescriptor fontDescriptor_;
    QFont font_;
    QColor color_;
    int maximumLines_ = 1;
    double minimumScaleFactor_ = 1;
    Qt::Alignment alignment_ = Qt::AlignLeading | Qt::AlignVCenter;
    bool truncates_ = true;
    /// Measurements kept until the text or the font changes.
    QSize sizeHint_;
    /// Heights for the last two widths asked: a layout asks at the width it gives and, for the
    /// window's minimum, at the narrowest one, so one entry alone would be measured again each time.
    struct MeasuredHeight {
        int width = -1;
        int height = 0;
    };
    mutable std::array<MeasuredHeight, 2> heights_{};
    mutable int displayedWidth_ = -1;
    mutable QString displayed_;
    mutable QFont displayedFont_;
};

}  // namespace vexo
