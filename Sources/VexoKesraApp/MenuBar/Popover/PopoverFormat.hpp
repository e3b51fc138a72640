#pragma once

#include <string>

#include <QColor>

#include "VexoKesraCore/Models/MemoryPressureLevel.hpp"

namespace vexo {

/// Number texts and colour rules the popover's cards share.
struct PopoverFormat {
    /// Between the items of a row that sets no spacing of its own.
    static constexpr int defaultSpacing = 8;

    /// Rounded to the nearest integer, halves away from zero; "--" for a value that is not a
    /// finite number.
    static std::string whole(double value);
    /// `whole` followed by "%".
    static std::string percent(double value);
    /// From 88 `danger`, from 70 `warning`, else `accent` (also for a value that is not a number).
    static QColor loadColor(double percent, const QColor& accent);
    /// normal `success`, warning `warning`, critical `danger`.
    static QColor pressureColor(MemoryPressureLevel level);
    /// sRGB (56, 232, 255): GPU, swap and efficiency-core readings.
    static QColor cyan();
    /// sRGB (169, 139, 255): pools and disk traffic.
    static QColor violet();
};

}  // namespace vexo
