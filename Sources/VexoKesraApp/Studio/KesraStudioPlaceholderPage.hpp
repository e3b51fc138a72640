#pragma once

#include <QLabel>
#include <QWidget>

#include "VexoKesraApp/ViewModels/KesraStudioTab.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"

namespace vexo {

class KesraStudioViewModel;

/// A page not built yet: only its title, in the view model's language.
class KesraStudioPlaceholderPage : public QWidget {
public:
    KesraStudioPlaceholderPage(KesraStudioTab tab, KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

private:
    void refresh();

    KesraStudioTab tab_;
    KesraStudioViewModel& viewModel_;
    QLabel* title_;
    KesraRefreshScheduler refresher_;
};

}  // namespace vexo
