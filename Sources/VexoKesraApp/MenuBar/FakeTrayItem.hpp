/*
 * A tray item for tests that records what it receives. Each picture and tooltip is stored with a
 * count of updates, its geometry is whatever the test puts in `scriptedGeometry`, and `activate`
 * forwards to the installed `onActivated` callback. Each instance adds its address to a
 * caller-owned vector when built and removes it when destroyed, so the vector lists the live
 * items; that vector must outlive every item.
 */
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraApp/MenuBar/TrayItem.hpp"

namespace vexo {

/// A tray item that keeps what it was given.
class FakeTrayItem final : public TrayItem {
public:
    FakeTrayItem(std::string itemName, std::vector<FakeTrayItem*>& live) : name_(std::move(itemName)), live_(live) {
        live_.push_back(this);
    }
    // The address is always present, because the constructor pushed it and copying is deleted, so
    // `find` never returns `end()` here.
    ~FakeTrayItem() override { live_.erase(std::find(live_.begin(), live_.end(), this)); }
    FakeTrayItem(const FakeTrayItem&) = delete;
    FakeTrayItem& operator=(const FakeTrayItem&) = delete;

    const std::string& name() const override { return name_; }
    void setPicture(const QImage& image, bool isTemplate) override {
        picture = image;
        pictureIsTemplate = isTemplate;
        ++pictureUpdates;
    }
    void setToolTip(const QString& text) override {
        toolTip = text;
        ++toolTipUpdates;
    }
    std::optional<QRect> geometry() const override { return scriptedGeometry; }
    void setContextMenu(QMenu* menu) override { contextMenu = menu; }

    /// The user activates the item.
    void activate(Activation activation) {
        if (onActivated) onActivated(activation);
    }

    QImage picture;
    bool pictureIsTemplate = false;
    int pictureUpdates = 0;
    QString toolTip;
    int toolTipUpdates = 0;
    QMenu* contextMenu = nullptr;
    std::optional<QRect> scriptedGeometry;

private:
    std::string name_;
    std::vector<FakeTrayItem*>& live_;
};

}  // namespace vexo
