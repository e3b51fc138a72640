#pragma once

#include <functional>

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace vexo {

class VexoAITileButton;
class VexoGlassCard;

/// The collapsible glass card of the AI settings card's last three sections: a header row
/// (chevron and title) whose whole width toggles it, and the content below it while expanded.
/// The expanded flag lives with the caller: pressing the header asks `onToggle`, and the caller
/// answers with setExpanded.
class VexoAIDisclosureCard : public QWidget {
public:
    VexoAIDisclosureCard(QWidget* content, std::function<void()> onToggle, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    void setExpanded(bool expanded);
    bool isExpanded() const { return expanded_; }
    VexoAITileButton* header() const { return header_; }
    QWidget* content() const { return content_; }
    /// The spacing between header and content now: 12 expanded, 0 collapsed.
    int stackSpacing() const;

private:
    void restyle();

    QWidget* content_;
    VexoAITileButton* header_;
    QLabel* chevron_;
    QLabel* title_;
    QVBoxLayout* stack_;
    bool expanded_ = false;
};

}  // namespace vexo
