/*
 * Declares the silicon and connectivity strip widget, which keeps raw pointers to the child
 * widgets of four glass cards: silicon with four pills, Wi-Fi, display and peripherals. Each card
 * has its own build step and its own labels, and setModel takes the presenter's Model and reports
 * a bool. The four card getters hand out the same pointers the build steps fill.
 */
#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Overview/OverviewSiliconStripPresenter.hpp"

namespace vexo {

class KesraSymbolLabel;
class KesraTextLabel;
class VexoGlassCard;

/// The silicon and connectivity strip: an adaptive grid (cells of at least 270 points, 12 apart)
/// of up to four glass cards; a card whose data are missing is hidden and takes no cell.
class OverviewSiliconStripView : public QWidget {
public:
    explicit OverviewSiliconStripView(QWidget* parent = nullptr);

    bool setModel(const OverviewSiliconStripPresenter::Model& model);

    VexoGlassCard* siliconCard() const { return siliconCard_; }
    VexoGlassCard* wifiCard() const { return wifiCard_; }
    VexoGlassCard* displayCard() const { return displayCard_; }
    VexoGlassCard* peripheralsCard() const { return peripheralsCard_; }

private:
    // Widgets of one silicon pill: its box with a title, a value and a maximum label; every
    // pointer starts null until built.
    struct Pill {
        QWidget* box = nullptr;
        KesraTextLabel* title = nullptr;
        KesraTextLabel* value = nullptr;
        KesraTextLabel* maximum = nullptr;
    };
    // Widgets of one peripheral entry: its box, symbol, name and percent; every pointer starts
    // null until built.
    struct Peripheral {
        QWidget* box = nullptr;
        KesraSymbolLabel* symbol = nullptr;
        KesraTextLabel* name = nullptr;
        KesraTextLabel* percent = nullptr;
    };
    void buildSilicon();
    void buildWiFi();
    void buildDisplay();
    void buildPeripherals();

    std::optional<OverviewSiliconStripPresenter::Model> model_;
    VexoGlassCard* siliconCard_ = nullptr;
    KesraSymbolLabel* siliconTitle_ = nullptr;
    // Exactly four pill slots, one per pill the silicon card can hold.
    std::array<Pill, 4> pills_{};
    VexoGlassCard* wifiCard_ = nullptr;
    KesraSymbolLabel* wifiSymbol_ = nullptr;
    KesraTextLabel* wifiBand_ = nullptr;
    KesraTextLabel* wifiLink_ = nullptr;
    VexoGlassCard* displayCard_ = nullptr;
    KesraSymbolLabel* displaySymbol_ = nullptr;
    KesraTextLabel* displayName_ = nullptr;
    KesraTextLabel* displayRefresh_ = nullptr;
    KesraTextLabel* displayHDR_ = nullptr;
    VexoGlassCard* peripheralsCard_ = nullptr;
    // One slot per peripheral up to the presenter's peripheralLimit, so that constant fixes the
    // slot count at compile time.
    std::array<Peripheral, OverviewSiliconStripPresenter::peripheralLimit> peripherals_{};
};

}  // namespace vexo
