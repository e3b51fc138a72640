#pragma once

#include <memory>

#include "VexoKit/UI/VexoApplicationWindows.hpp"
#include "VexoKit/Utilities/NotificationCenter.hpp"

namespace vexo {

class KesraStudioViewModel;
class KesraStudioWindow;

/// The one Studio window scene ("studio"): it makes the Studio window at launch (not shown yet:
/// the delegate decides 0.12 s later) and opens it again whenever `vexoReopenStudioWindow` is
/// posted: the view model counts the window visible (one sample when that turns it on), the
/// window is shown, and it comes to the front.
class KesraStudioScene {
public:
    KesraStudioScene(KesraStudioViewModel& viewModel, VexoApplicationWindows& windows,
                     NotificationCenter& notifications = NotificationCenter::defaultCenter());
    ~KesraStudioScene();
    KesraStudioScene(const KesraStudioScene&) = delete;
    KesraStudioScene& operator=(const KesraStudioScene&) = delete;

    static constexpr const char* identifier = "studio";

    KesraStudioWindow& window() { return *window_; }
    /// The reopen request: what the scene does for `vexoReopenStudioWindow`.
    void reopen();

private:
    KesraStudioViewModel& viewModel_;
    VexoApplicationWindows& windows_;
    std::unique_ptr<KesraStudioWindow> window_;
    NotificationCenter::Observation reopenObservation_;
};

}  // namespace vexo
