#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace vexo {

/// One source of the sampling engine: its reader, the last value it gave and when it was read.
/// A sample reads afresh when the source is enabled, has a reader and (when throttled) is due:
/// never read, or read at least the minimum interval ago. Otherwise it hands back the cached
/// value. The lock is only held to look at or replace the cache, never while the reader runs, so
/// samples on several threads never wait for each other's readers.
template <class T, class... Args>
class CachedSource {
public:
    using Reader = std::function<T(Args...)>;
    using MonotonicTime = std::chrono::steady_clock::time_point;

    explicit CachedSource(Reader reader, T initial = T{}) : reader_(std::move(reader)), cache_(std::move(initial)) {}

    CachedSource(const CachedSource&) = delete;
    CachedSource& operator=(const CachedSource&) = delete;

    /// A fresh value (stored as the cache) when `enabled` and the source has a reader; the cached
    /// value otherwise.
    T sample(bool enabled, Args... args) {
        if (!enabled || !reader_) return cached();
        T value = reader_(std::forward<Args>(args)...);
        std::lock_guard guard(lock_);
        cache_ = value;
        return value;
    }

    /// The same, read at most every `minimumIntervalSeconds` of `now`: a fresh value only when
    /// the source was never read or was read at least that long ago.
    T sampleThrottled(bool enabled, MonotonicTime now, double minimumIntervalSeconds, Args... args) {
        if (!enabled || !reader_) return cached();
        {
            std::lock_guard guard(lock_);
            if (lastRead_ && std::chrono::duration<double>(now - *lastRead_).count() < minimumIntervalSeconds) {
                return cache_;
            }
        }
        T value = reader_(std::forward<Args>(args)...);
        std::lock_guard guard(lock_);
        cache_ = value;
        lastRead_ = now;
        return value;
    }

    /// A fresh value only while `isEnough` says the cached one will not do; the cache otherwise.
    template <class Wanted>
    T sampleUnless(Wanted isEnough, Args... args) {
        {
            std::lock_guard guard(lock_);
            if (isEnough(cache_) || !reader_) return cache_;
        }
        T value = reader_(std::forward<Args>(args)...);
        std::lock_guard guard(lock_);
        cache_ = value;
        return value;
    }

    /// Replaces the cache with a value that came from elsewhere and returns it.
    T replace(T value) {
        std::lock_guard guard(lock_);
        cache_ = value;
        return value;
    }

    T cached() const {
        std::lock_guard guard(lock_);
        return cache_;
    }

    /// When a throttled read last took a fresh value; none before the first.
    std::optional<MonotonicTime> lastRead() const {
        std::lock_guard guard(lock_);
        return lastRead_;
    }

private:
    const Reader reader_;
    mutable std::mutex lock_;
    T cache_;
    std::optional<MonotonicTime> lastRead_;
};

}  // namespace vexo
