#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include <QPixmap>

#include "VexoKesraApp/Processes/ProcessIconSource.hpp"
#include "VexoKesraCore/Models/TopProcessEntry.hpp"

namespace vexo {

/// The small application icon at the start of every process row, resolved once per program and
/// kept: up to 128 icons, the one stored longest ago evicted first (a hit does not make an icon
/// younger). Every stored icon is 24 × 24 points (48 pixels at a device pixel ratio of 2).
/// Main thread; no lock.
class ProcessIconCache {
public:
    static constexpr std::size_t maxEntries = 128;
    static constexpr int iconPoints = 24;

    /// A cache over `source`. The application uses `shared()`; tests make their own.
    explicit ProcessIconCache(std::unique_ptr<ProcessIconSource> source);

    /// The application's one cache over the desktop's icons, made on first use and kept for the
    /// whole run.
    static ProcessIconCache& shared();

    /// The process's icon: the stored one; else its running application's, stored; else, for a
    /// process without a known program file, the fallback (not stored, so the next call asks
    /// the desktop again); else the icon of its program file (of the outermost application
    /// bundle the path lies in), or the fallback picture when the desktop knows none, stored.
    QPixmap icon(const TopProcessEntry& process);

    /// The program file's path, else "pid:" and the process id.
    static std::string key(const TopProcessEntry& process);
    /// The path whose icon stands for a program file: the path up to the first ".app/" (the
    /// outermost bundle), else the path itself.
    static std::string lookupPath(const std::string& executablePath);

    std::size_t size() const { return cache_.size(); }
    bool contains(const std::string& key) const { return cache_.contains(key); }
    /// The stored keys, oldest first.
    const std::deque<std::string>& insertionOrder() const { return insertionOrder_; }
    /// The "terminal.fill" symbol.
    const QPixmap& fallbackIcon() const { return fallbackIcon_; }

private:
    QPixmap store(const QImage& image, const std::string& key);

    std::unique_ptr<ProcessIconSource> source_;
    std::unordered_map<std::string, QPixmap> cache_;
    std::deque<std::string> insertionOrder_;
    QPixmap fallbackIcon_;
};

}  // namespace vexo
