#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraApp/MenuBar/Tray/TrayItem.hpp"

namespace vexo {

/// A tray item that keeps what it was given.
class FakeTrayItem final : public TrayItem {
public:
    /// `live` lists the host's items in creation order, `placed` in the order of their first
    /// picture; the item enters the first now, the second with its first picture, and leaves both
    /// when destroyed.
    FakeTrayItem(Identity itemIdentity, std::vector<FakeTrayItem*>& live, std::vector<FakeTrayItem*>& placed)
        : identity(std::move(itemIdentity)), live_(live), placed_(placed) {
        live_.push_back(this);
    }
    ~FakeTrayItem() override {
        live_.erase(std::find(live_.begin(), live_.end(), this));
        std::erase(placed_, this);
    }
    FakeTrayItem(const FakeTrayItem&) = delete;
    FakeTrayItem& operator=(const FakeTrayItem&) = delete;

    const std::string& name() const override { return identity.name; }
    void setPicture(const QImage& image, bool isTemplate) override {
        if (pictureUpdates == 0) placed_.push_back(this);
        picture = image;
        squareDrawing = nullptr;
        squareSides.clear();
        pictureIsTemplate = isTemplate;
        ++pictureUpdates;
    }
    void setSquarePicture(std::function<QImage(int side)> draw, const std::vector<int>& sides,
                          bool isTemplate) override {
        if (pictureUpdates == 0) placed_.push_back(this);
        picture = QImage();
        squareDrawing = std::move(draw);
        squareSides = sides;
        pictureIsTemplate = isTemplate;
        ++pictureUpdates;
    }
    /// The picture as a tray slot `side` pixels high shows it: the square picture drawn at that
    /// side, or the fixed one as it is.
    QImage pictureAt(int side) const { return squareDrawing ? squareDrawing(side) : picture; }
    bool isSquare() const { return bool(squareDrawing); }
    void setToolTip(const QString& text) override {
        toolTip = text;
        ++toolTipUpdates;
    }
    std::optional<QRect> geometry() const override { return scriptedGeometry; }
    void setContextMenu(QMenu* menu) override { contextMenu = menu; }
    std::optional<std::string> activationToken() const override { return token; }

    /// The user activates the item (at a point, where the host says where), the host handing
    /// `activationToken` with it.
    void activate(Activation activation, std::optional<QPoint> at = std::nullopt,
                  std::optional<std::string> activationToken = std::nullopt) {
        token = std::move(activationToken);
        if (onActivated) onActivated(activation, at);
        token.reset();
    }

    const Identity identity;
    /// The fixed picture (none while the picture is square).
    QImage picture;
    /// The square picture's drawing and the sides offered (none while the picture is fixed).
    std::function<QImage(int side)> squareDrawing;
    std::vector<int> squareSides;
    bool pictureIsTemplate = false;
    int pictureUpdates = 0;
    QString toolTip;
    int toolTipUpdates = 0;
    QMenu* contextMenu = nullptr;
    std::optional<QRect> scriptedGeometry;
    std::optional<std::string> token;

private:
    std::vector<FakeTrayItem*>& live_;
    std::vector<FakeTrayItem*>& placed_;
};

}  // namespace vexo
