#pragma once

#include <functional>

#include <QWidget>

namespace vexo {

class KesraStudioViewModel;
class PopoverButton;

/// The popover's fixed bottom row: "Open VexoKesra Studio" and the quit button.
class PopoverFooterBar : public QWidget {
public:
    PopoverFooterBar(KesraStudioViewModel& viewModel, std::function<void()> onOpenStudio, std::function<void()> quit,
                     QWidget* parent = nullptr);

    void refresh();
    PopoverButton& openStudioButton() const { return *open_; }
    PopoverButton& quitButton() const { return *quit_; }

private:
    KesraStudioViewModel& viewModel_;
    PopoverButton* open_;
    PopoverButton* quit_;
};

}  // namespace vexo
