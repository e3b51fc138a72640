#pragma once

#include <QImage>

namespace vexo {

/// A rendered emblem: the bitmap (its device pixel ratio makes it `pointSize` points wide),
/// and whether it is meant as a template, shown tinted by the foreground colour.
struct VexoEmblemImage {
    QImage pixels;
    double pointSize = 0;
    bool isTemplate = false;
};

}  // namespace vexo
