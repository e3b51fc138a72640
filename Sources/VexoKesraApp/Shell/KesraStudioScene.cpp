/*
 * Owns the Studio window and reopens it whenever the reopen notification is posted. The observer
 * captures the scene, so the destructor cancels it first.
 */
#include "VexoKesraApp/Shell/KesraStudioScene.hpp"

#include "VexoKesraApp/Shell/KesraStudioWindow.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/UI/VexoWindowActivation.hpp"

namespace vexo {

KesraStudioScene::KesraStudioScene(KesraStudioViewModel& viewModel, VexoApplicationWindows& windows,
                                   NotificationCenter& notifications)
    : viewModel_(viewModel), windows_(windows), window_(std::make_unique<KesraStudioWindow>(viewModel)) {
    // Posted on the main thread (the delegate's open-Studio path), so handled at once.
    reopenObservation_ =
        notifications.addObserver(std::string(vexoReopenStudioWindow), [this](const Notification&) { reopen(); });
}

KesraStudioScene::~KesraStudioScene() { reopenObservation_.cancel(); }

void KesraStudioScene::reopen() {
    // The visibility is set only when it is off, so a window already counted visible is not
    // changed again. The application is activated before the window is raised.
    if (!viewModel_.isStudioWindowVisible()) viewModel_.setStudioWindowVisible(true);
    window_->show();
    windows_.activateIgnoringOtherApps();
    VexoWindowActivation::bringStudioWindowToFront(windows_);
}

}  // namespace vexo
