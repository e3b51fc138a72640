// vexokit-app-icons OUT_DIR NAME: the running application's emblem, drawn by the kit, as the
// freedesktop icon theme's PNG files OUT_DIR/hicolor/<n>x<n>/apps/NAME.png for n = 16 … 512. Run
// by the build; its output is installed with the application.
#include <cstdio>
#include <filesystem>
#include <string>

#include <QByteArray>
#include <QGuiApplication>

#include "VexoKit/Design/Emblems/VexoEmblemRenderer.hpp"
#include "VexoKit/System/VexoAppIdentity.hpp"

// Exit status is 2 for wrong arguments or an unknown name, 1 when a file cannot be written, and 0
// once all nine sizes are written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: vexokit-app-icons OUT_DIR NAME\n", stderr);
        return 2;
    }
    // Set before QGuiApplication is constructed so the offscreen platform plugin is used and no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    const auto identity = vexo::resolveAppIdentity(name);
    if (!identity) {
        std::fprintf(stderr, "vexokit-app-icons: %s is none of the suite's applications\n", name.c_str());
        return 2;
    }
    // Sizes are written in this order and the run stops at the first failure, leaving the smaller
    // ones already on disk.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QByteArray png = vexo::VexoEmblemRenderer::pngData(*identity, size);
        const std::string side = std::to_string(size);
        const auto folder = out / "hicolor" / (side + "x" + side) / "apps";
        std::error_code error;
        // A failure to create the folder is ignored here and shows up as fopen failing below.
        std::filesystem::create_directories(folder, error);
        const auto file = folder / (name + ".png");
        std::FILE* stream = std::fopen(file.c_str(), "wb");
        // An empty PNG counts as a failure too, and a short fwrite closes the stream before the
        // error is reported.
        if (png.isEmpty() || stream == nullptr ||
            std::fwrite(png.constData(), 1, static_cast<std::size_t>(png.size()), stream) != static_cast<std::size_t>(png.size())) {
            if (stream != nullptr) std::fclose(stream);
            std::fprintf(stderr, "vexokit-app-icons: cannot write %s\n", file.c_str());
            return 1;
        }
        std::fclose(stream);
    }
    return 0;
}
