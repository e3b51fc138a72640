#pragma once

#include <QWidget>

#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"

namespace vexo {

class KesraStudioViewModel;
class VexoVersionAndLogsView;

/// The Studio's "Version & Logs" page: the kit's version and logs panel for VexoKesra (the
/// program's version, fallbacks "1.2.0" and "103"), over the view model's runtime log, in the
/// HUD's palette and the interface language, which it follows while it is shown.
class KesraVersionLogsPage : public QWidget {
public:
    static constexpr const char* kAppName = "VexoKesra";
    static constexpr const char* kFallbackVersion = "1.2.0";
    static constexpr const char* kFallbackBuild = "103";

    explicit KesraVersionLogsPage(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    VexoVersionAndLogsView& panel() const { return *panel_; }

private:
    void refresh();

    KesraStudioViewModel& viewModel_;
    VexoVersionAndLogsView* panel_;
    KesraRefreshScheduler refresher_;
};

}  // namespace vexo
