#pragma once

#include <QMainWindow>

#include "VexoKesraApp/Shell/KesraCommandMenuModel.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

class QMenu;

namespace vexo {

class KesraStudioViewModel;
class MainKesraStudioView;

/// The Studio window: "VexoKesra — by Morvane", 1240 × 790 at first, never smaller than
/// 880 × 620, under the window manager's own title bar, with the Studio root as its content and
/// the command menu in its menu bar. Closing it only hides it.
class KesraStudioWindow : public QMainWindow {
public:
    static constexpr const char* title = "VexoKesra — by Morvane";
    static constexpr int defaultWidth = 1240;
    static constexpr int defaultHeight = 790;
    static constexpr int minimumWidth = 880;
    static constexpr int minimumHeight = 620;

    explicit KesraStudioWindow(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    MainKesraStudioView* root() const { return root_; }
    QMenu* commandMenu() const { return commandMenu_; }

private:
    /// The entries' texts in the interface language of the moment.
    void retitleCommandMenu();

    KesraStudioViewModel& viewModel_;
    MainKesraStudioView* root_;
    QMenu* commandMenu_;
    std::optional<VexoLanguage> menuLanguage_;
};

}  // namespace vexo
