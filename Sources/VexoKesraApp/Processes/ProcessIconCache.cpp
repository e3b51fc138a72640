/*
 * Gives each process row a 48-pixel icon and keeps one per program. `icon` first looks in the
 * cache. On a miss it asks the source for the icon of the process's running window, then for the
 * icon of its program file (through `lookupPath`), and otherwise uses the fallback symbol. `store`
 * squares and scales each picture, records the order in which keys were stored, and evicts the
 * oldest key past `maxEntries`.
 */
#include "VexoKesraApp/Processes/ProcessIconCache.hpp"

#include <QPainter>

#include "VexoKesraApp/Processes/LinuxProcessIconSource.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

namespace {

// Pictures are drawn at twice their point size, so a 24-point icon is 48 pixels.
constexpr qreal kPixelRatio = 2;

}  // namespace

ProcessIconCache::ProcessIconCache(std::unique_ptr<ProcessIconSource> source)
    : source_(std::move(source)),
      fallbackIcon_(VexoSymbolIcons::pixmap("terminal.fill", iconPoints, VexoGlassTokens::textSecondary(), kPixelRatio)) {}

ProcessIconCache& ProcessIconCache::shared() {
    // Never destroyed: its pictures must not outlive the application object's teardown.
    static auto* cache = new ProcessIconCache(std::make_unique<LinuxProcessIconSource>());
    return *cache;
}

std::string ProcessIconCache::key(const TopProcessEntry& process) {
    // A process with no known program is keyed by its id, for example pid 42 becomes "pid:42".
    return process.executablePath.empty() ? "pid:" + std::to_string(process.pid) : process.executablePath;
}

std::string ProcessIconCache::lookupPath(const std::string& executablePath) {
    // For "/opt/Foo.app/Contents/MacOS/foo", `find` stops at the first ".app/", and adding 4 keeps
    // ".app" without the slash, giving "/opt/Foo.app".
    const auto bundleEnd = executablePath.find(".app/");
    if (bundleEnd == std::string::npos) return executablePath;
    return executablePath.substr(0, bundleEnd + 4);
}

QPixmap ProcessIconCache::icon(const TopProcessEntry& process) {
    const std::string cacheKey = key(process);
    if (const auto found = cache_.find(cacheKey); found != cache_.end()) return found->second;
    // A window icon is stored under the program's path when there is one, so later processes of
    // the same program reuse it without asking the source again.
    if (auto image = source_->runningApplicationIcon(process.pid); image && !image->isNull()) {
        return store(*image, cacheKey);
    }
    if (process.executablePath.empty()) return fallbackIcon_;
    auto image = source_->fileIcon(lookupPath(process.executablePath));
    // The fallback is stored here, so a program the desktop has no icon for is not looked up again
    // on every row.
    if (!image || image->isNull()) return store(fallbackIcon_.toImage(), cacheKey);
    return store(*image, cacheKey);
}

QPixmap ProcessIconCache::store(const QImage& image, const std::string& key) {
    const int side = static_cast<int>(iconPoints * kPixelRatio);
    // A picture already 48 × 48 is used as it is; otherwise it is scaled to fit, for example 96 ×
    // 64 becomes 48 × 32.
    QImage sized = image.size() == QSize(side, side)
                       ? image
                       : image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (sized.size() != QSize(side, side)) {
        // A picture that is not square sits centred on a clear square.
        QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
        square.fill(Qt::transparent);
        QPainter painter(&square);
        // The 48 × 32 picture from the example is drawn at (0, 8), which leaves equal clear bands
        // above and below it.
        painter.drawImage(QPoint((side - sized.width()) / 2, (side - sized.height()) / 2), sized);
        painter.end();
        sized = square;
    }
    QPixmap pixmap = QPixmap::fromImage(sized);
    // With the ratio set, the 48-pixel pixmap is laid out at 24 points.
    pixmap.setDevicePixelRatio(kPixelRatio);
    cache_[key] = pixmap;
    insertionOrder_.push_back(key);
    // A hit never reorders the deque, so the 129th stored key pushes out the key stored first,
    // however often that key was used.
    if (insertionOrder_.size() > maxEntries) {
        cache_.erase(insertionOrder_.front());
        insertionOrder_.pop_front();
    }
    return pixmap;
}

}  // namespace vexo
