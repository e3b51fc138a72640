#pragma once

#include <QWidget>

#include "VexoKesraApp/ViewModels/KesraStudioTab.hpp"

namespace vexo {

class KesraStudioViewModel;

/// Makes the page the Studio shows for a tab. A page is made when its tab is selected and
/// released when another tab is, so whatever state a page keeps starts afresh each time.
/// Every page refreshes itself in place from the view model while it exists.
struct KesraStudioPageFactory {
    static QWidget* make(KesraStudioTab tab, KesraStudioViewModel& viewModel, QWidget* parent = nullptr);
};

}  // namespace vexo
