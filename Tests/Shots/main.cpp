// vexokesra-shots --out DIR [--only TEXT] [--list] [--scale N] [--shard K/N]
//
// Draws every registered surface of the application and the kit offscreen, over the fixture
// machines' scenes, to DIR/<shot name>.png. --only keeps the shots whose name contains TEXT (may
// be given several times), --list prints the names and draws nothing, --scale draws at that
// device pixel ratio (default 1), --shard K/N draws only every N-th of the chosen shots starting
// at the K-th (0-based), so several processes share the work. Exits 1 when a shot draws an empty picture or a file cannot be
// written.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>

#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"

namespace vexo::shots {

std::vector<std::function<void(ShotList&)>>& shotGroups() {
    static std::vector<std::function<void(ShotList&)>> groups;
    return groups;
}

}  // namespace vexo::shots

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::filesystem::path out;
    std::vector<std::string> only;
    bool list = false;
    double scale = 1;
    std::size_t shard = 0;
    std::size_t shards = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (argument == "--only" && i + 1 < argc) {
            only.emplace_back(argv[++i]);
        } else if (argument == "--list") {
            list = true;
        } else if (argument == "--scale" && i + 1 < argc) {
            scale = std::atof(argv[++i]);
        } else if (argument == "--shard" && i + 1 < argc) {
            unsigned k = 0;
            unsigned n = 0;
            if (std::sscanf(argv[++i], "%u/%u", &k, &n) != 2 || n == 0 || k >= n) {
                std::cerr << "vexokesra-shots: --shard wants K/N with K < N\n";
                return 2;
            }
            shard = k;
            shards = n;
        } else {
            std::cerr << "usage: vexokesra-shots --out DIR [--only TEXT]... [--list] [--scale N] [--shard K/N]\n";
            return 2;
        }
    }
    if (out.empty() && !list) {
        std::cerr << "usage: vexokesra-shots --out DIR [--only TEXT]... [--list] [--scale N] [--shard K/N]\n";
        return 2;
    }
    if (!(scale >= 1 && scale <= 4)) scale = 1;
    vexo::shots::setShotScale(scale);

    QApplication application(argc, argv);
    vexo::shots::prepareShotEnvironment();

    vexo::shots::ShotList shots;
    for (const auto& registerShots : vexo::shots::shotGroups()) registerShots(shots);
    std::vector<vexo::shots::Shot> chosen;
    for (const auto& shot : shots.shots()) {
        const bool wanted = only.empty() || std::any_of(only.begin(), only.end(), [&](const std::string& text) {
                                return shot.name.find(text) != std::string::npos;
                            });
        if (wanted) chosen.push_back(shot);
    }
    std::sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    if (shards > 1) {
        std::vector<vexo::shots::Shot> mine;
        for (std::size_t i = shard; i < chosen.size(); i += shards) mine.push_back(chosen[i]);
        chosen = std::move(mine);
    }

    int failures = 0;
    for (const auto& shot : chosen) {
        if (list) {
            std::cout << shot.name << "\n";
            continue;
        }
        const QImage image = shot.render();
        const std::filesystem::path file = out / (shot.name + ".png");
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (image.isNull() || image.width() == 0 || image.height() == 0) {
            std::cerr << "vexokesra-shots: " << shot.name << " drew nothing\n";
            ++failures;
        } else if (!image.save(QString::fromStdString(file.string()), "PNG")) {
            std::cerr << "vexokesra-shots: cannot write " << file << "\n";
            ++failures;
        }
    }
    if (!list) std::cout << "vexokesra-shots: " << chosen.size() - static_cast<std::size_t>(failures) << " of " << chosen.size() << " pictures in " << out << "\n";
    return failures == 0 ? 0 : 1;
}
