#pragma once

#include <QSizePolicy>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace vexo {

class VexoGlassCard;

/// What every scrolling Studio page shares: the page's padding and card spacing, a scroll area
/// that fills the page with a thin scroll bar suited to the dark glass, and glass cards whose
/// height follows their width.
namespace KesraStudioPageLayout {

inline constexpr int pagePadding = 18;
inline constexpr int cardSpacing = 14;
inline constexpr double cardRadius = 14;

/// Preferred vertically (and by default horizontally), with the height following the width
/// (wrapping texts and grids).
QSizePolicy heightForWidthPolicy(QSizePolicy::Policy horizontal = QSizePolicy::Preferred);

/// A box whose height follows its width (its layout's), so grids and wrapping texts inside report
/// their true height to the column above.
QWidget* heightForWidthBox(QWidget* parent = nullptr);

/// A vertical layout on `body` with no margins and `spacing` between its items.
QVBoxLayout* column(QWidget* body, int spacing);

/// A glass card around `content` with the height-for-width policy.
VexoGlassCard* glassCard(double padding, QWidget* content, QWidget* parent = nullptr, double radius = cardRadius);

/// Makes `scroll` fill `page` (no frame, transparent, vertical scrolling only, the thin bar).
void fillWithScrollArea(QWidget* page, QScrollArea* scroll);

/// A transparent content widget with the page's padded vertical stack of cards; hand it to the
/// scroll area with `setContent` once its cards are in.
QVBoxLayout* paddedStack(QWidget* content);

/// Puts `content` into `scroll`, keeping it transparent over the window's ground (`setWidget`
/// alone turns the widget's background filling on).
void setContent(QScrollArea* scroll, QWidget* content);

}  // namespace KesraStudioPageLayout

}  // namespace vexo
