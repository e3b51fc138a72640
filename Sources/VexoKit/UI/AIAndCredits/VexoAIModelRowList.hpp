#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QColor>
#include <QWidget>

#include "VexoKit/Cloud/VexoUnifiedModelRowItem.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIModelRowView.hpp"

class QScrollArea;

namespace vexo {

/// The scrolling content of the card's model browser. Every row has its place (its height follows
/// from its content and the list's width, and the list is as tall as all of them), but a row's view
/// exists only while the row is near the visible part of the scroll area. A row that stays in the
/// list with the same item, mark and look keeps its height and its view.
class VexoAIModelRowList : public QWidget {
public:
    struct Hooks {
        /// Whether the row is the configured model; asked again when that model changes.
        std::function<bool(const VexoUnifiedModelRowItem&)> isSelected;
        /// What a row shows; asked only for rows that are measured or built.
        std::function<VexoAIModelRowView::Content(const VexoUnifiedModelRowItem&, bool selected)> describe;
        /// A tap on a row.
        std::function<void(const VexoUnifiedModelRowItem&)> pick;
        /// The list's height changed (rows came or went, or the width changed).
        std::function<void(int totalHeight)> heightChanged;
    };
    /// What every row's look depends on besides its item.
    struct Look {
        int language = -1;
        QColor accent;
        bool operator==(const Look&) const = default;
    };

    /// Rows this far above and below the visible part are built too, so a short scroll finds them.
    static constexpr int buildMargin = 260;
    static constexpr int spacing = 6;
    static constexpr int verticalInset = 2;

    /// `scroll` shows the list (resizing it to its viewport's width).
    VexoAIModelRowList(QScrollArea& scroll, Hooks hooks, QWidget* parent = nullptr);

    /// Shows `rows` in order for the configured `model`, with `look`.
    void setRows(const std::vector<VexoUnifiedModelRowItem>& rows, const std::string& model, const Look& look);

    std::size_t rowCount() const { return order_.size(); }
    /// The list's height: every row, the spacing between them and the insets.
    int totalHeight() const { return totalHeight_; }
    /// The view of row `index` when it is built, else none.
    VexoAIModelRowView* view(std::size_t index) const;
    /// The top of row `index` in the list.
    int rowTop(std::size_t index) const { return tops_.at(index); }
    std::size_t builtCount() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        VexoUnifiedModelRowItem row;
        /// The configured model `selected` holds for (none: not asked yet).
        std::optional<std::string> model;
        bool selected = false;
        /// What the row shows, made when first needed.
        std::optional<VexoAIModelRowView::Content> content;
        /// The width `height` holds for (-1: not measured).
        int width = -1;
        int height = 0;
        VexoAIModelRowView* view = nullptr;
        /// In the list shown now.
        bool listed = false;
    };

    int rowWidth() const;
    const VexoAIModelRowView::Content& content(Entry& entry) const;
    void dropView(Entry& entry);
    /// Measures the rows, sets the list's height and builds, moves or drops the views.
    void layoutRows();
    void placeViews();

    QScrollArea& scroll_;
    Hooks hooks_;
    Look look_;
    /// By row id (and its occurrence, should a list hold one id twice).
    std::unordered_map<std::string, Entry> entries_;
    std::vector<Entry*> order_;
    std::vector<int> tops_;
    int totalHeight_ = 0;
};

}  // namespace vexo
