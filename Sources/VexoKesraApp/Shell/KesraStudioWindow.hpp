#pragma once

#include <QMainWindow>

#include "VexoKesraApp/Shell/KesraCommandMenuModel.hpp"
#include "VexoKesraApp/Studio/MainKesraStudioView.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

class QMenu;

namespace vexo {

class KesraStudioViewModel;
class VexoAppMenuController;
class MainKesraStudioView;

/// The Studio window: "VexoKesra — by Morvane", 1240 × 790 at first, never smaller than
/// 880 × 620, under the window manager's own title bar, with the Studio root as its content and
/// its main menu (with the command menu) in its menu bar. Closing it only hides it.
class KesraStudioWindow : public QMainWindow {
public:
    static constexpr const char* title = "VexoKesra — by Morvane";
    static constexpr int defaultWidth = 1240;
    static constexpr int defaultHeight = 790;
    static constexpr int minimumWidth = 880;
    static constexpr int minimumHeight = 620;

    explicit KesraStudioWindow(KesraStudioViewModel& viewModel, MainKesraStudioView::Options options = {},
                               QWidget* parent = nullptr);

    MainKesraStudioView* root() const { return root_; }
    QMenu* commandMenu() const { return commandMenu_; }

    /// The window's main menu: application, Edit, the command menu and Window.
    VexoAppMenuController* mainMenu() const { return mainMenu_; }

private:
    KesraStudioViewModel& viewModel_;
    MainKesraStudioView* root_;
    VexoAppMenuController* mainMenu_;
    QMenu* commandMenu_ = nullptr;
    std::optional<VexoLanguage> menuLanguage_;
};

}  // namespace vexo
