/*
 * Builds the scrollable alerts and settings page of the studio as a stack of cards: sampling and
 * units, lifecycle and hot keys, the LAN portal with its QR code, command-line commands,
 * automation rules, alert thresholds, and the alert log. The constructor creates every widget
 * once, mostly with empty text, and wires each control to a view-model call. refresh() then reads
 * the current configuration and state, runs the presenters and writes their texts, flags and
 * colours into the widgets. refresh() runs at the end of construction, after every stateChanged
 * through the refresh scheduler, and directly after controls whose outcome changes visible parts.
 * Slider cells and alert rows are helper structs held by raw pointer and deleted in the
 * destructor.
 */
#include "VexoKesraApp/Studio/Tools/AlertsAndSettingsView.hpp"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Studio/Tools/AutomationRulesCard.hpp"
#include "VexoKesraApp/Studio/Tools/LANAndCLICardsPresenter.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraCapsuleBadge.hpp"
#include "VexoKesraApp/Views/KesraCheckBox.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraSegmentedPicker.hpp"
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraValueSlider.hpp"
#include "VexoKesraCore/Services/FanControlService.hpp"
#include "VexoKit/Design/VexoColorOpacity.hpp"
#include "VexoKit/Design/VexoFlowLayout.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

namespace {

using SettingsPresenter = AlertsAndSettingsPresenter;

using KesraStudioPageLayout::column;
using KesraStudioPageLayout::glassCard;

using Design = KesraFontDescriptor::Design;

// The label starts with empty text; refresh() supplies the translated title.
KesraSymbolLabel* cardTitle(const char* symbol, VexoTextStyle style) {
    return new KesraSymbolLabel(QString::fromLatin1(symbol), QString(), KesraFontDescriptor::style(style, QFont::Bold),
                                VexoGlassTokens::textPrimary());
}

// Labels start empty and get their text from refresh(). Only descriptive paragraphs pass wraps,
// which lifts the line limit with setMaximumLines(0).
KesraTextLabel* settingsLabel(KesraFontDescriptor font, const QColor& color, bool wraps = false) {
    auto* label = new KesraTextLabel(QString(), font, color);
    if (wraps) label->setMaximumLines(0);
    return label;
}

KesraSymbolButton* symbolButton(const char* symbol, KesraFontDescriptor font) {
    KesraSymbolButton::Model model;
    model.symbolName = QString::fromLatin1(symbol);
    model.font = font;
    return new KesraSymbolButton(model);
}

// The whole model is read back and only its text is replaced, so the symbol, font and colours set
// elsewhere are kept.
void setButtonText(KesraSymbolButton* button, const std::string& value) {
    auto model = button->model();
    model.text = qt(value);
    button->setModel(model);
}

/// A widget whose flow layout wraps its items to the width it is given.
QWidget* flowBox(qreal spacing, qreal lineSpacing, VexoFlowLayout*& layout) {
    // The flow layout is created on the box, with zero margins. The height-for-width policy lets
    // the box grow taller as its items wrap onto more lines.
    auto* box = new QWidget();
    layout = new VexoFlowLayout(spacing, lineSpacing, box);
    layout->setContentsMargins(0, 0, 0, 0);
    box->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy(QSizePolicy::Expanding));
    return box;
}

}  // namespace

/// The LAN address as a QR code: the image drawn without smoothing inside a white rounded plate.
struct AlertsAndSettingsView::QRView : public QWidget {
    // The widget is 96 + 2 × 6 = 108 pixels square. refresh() asks for a 112-pixel image, which is
    // drawn scaled into the inner 96-pixel square.
    static constexpr int kSide = 96;
    static constexpr int kMargin = 6;
    QImage image;

    QRView() { setFixedSize(kSide + 2 * kMargin, kSide + 2 * kMargin); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        VexoGlassShape::fill(painter, rect(), 10, Qt::white);
        // Smoothing is turned off only after the antialiased plate is drawn, so the scaled code
        // keeps hard module edges while the plate's corners stay smooth.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(kMargin, kMargin, kSide, kSide), image);
    }
};

/// One threshold: title and value over the slider, on a tile.
struct AlertsAndSettingsView::SliderCell {
    SettingsPresenter::Threshold threshold;
    // These pointers do not own anything. The panel is handed to the threshold grid, which places
    // it in the page's widget tree, and the other widgets live inside the panel.
    KesraFilledPanel* panel;
    KesraTextLabel* title;
    KesraTextLabel* value;
    KesraValueSlider* slider;

    explicit SliderCell(SettingsPresenter::Threshold which) : threshold(which) {
        panel = new KesraFilledPanel(VexoGlassTokens::surface1(), 9);
        panel->setMinimumWidth(10);
        auto* layout = column(panel, 4);
        layout->setContentsMargins(10, 10, 10, 10);
        auto* head = new QHBoxLayout();
        title = settingsLabel(KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary());
        value = settingsLabel(KesraFontDescriptor::caption(QFont::Bold, Design::monospacedDigits),
                              VexoGlassTokens::warning());
        value->setTruncates(false);
        head->addWidget(title, 1, Qt::AlignVCenter);
        head->addWidget(value, 0, Qt::AlignVCenter);
        layout->addLayout(head);
        // refresh() replaces this 0–1 range with the threshold's own range on every pass.
        slider = new KesraValueSlider(0, 1, VexoGlassTokens::warning());
        layout->addWidget(slider);
    }
};

/// One alert of the log.
struct AlertsAndSettingsView::AlertRow {
    KesraFilledPanel* panel;
    KesraSymbolLabel* icon;
    KesraTextLabel* message;
    KesraTextLabel* time;

    // Rows are created only when refresh() needs more than exist, then reused through set() on
    // later passes.
    AlertRow() {
        panel = new KesraFilledPanel(VexoGlassTokens::surface1(), 7);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(10);
        icon = new KesraSymbolLabel(QString(), QString(), KesraFontDescriptor::caption(), QColor());
        message = settingsLabel(KesraFontDescriptor::caption(), VexoGlassTokens::textPrimary());
        time = settingsLabel(KesraFontDescriptor::caption2(QFont::Normal, Design::monospacedDigits),
                             VexoGlassTokens::textMuted());
        time->setTruncates(false);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        row->addWidget(message, 1, Qt::AlignVCenter);
        row->addWidget(time, 0, Qt::AlignVCenter);
    }

    void set(const SettingsPresenter::AlertRow& model) {
        icon->setSymbolName(qt(model.symbol));
        icon->setColor(model.symbolColor);
        message->setText(qt(model.message));
        time->setText(qt(model.time));
    }
};

AlertsAndSettingsView::AlertsAndSettingsView(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      scroll_(new QScrollArea(this)),
      refresher_(new KesraRefreshScheduler(this, [this] { refresh(); })) {
    KesraStudioPageLayout::fillWithScrollArea(this, scroll_);

    auto* content = new QWidget();
    auto* stack = KesraStudioPageLayout::paddedStack(content);

    // 1. Sampling rate and units.
    {
        auto* body = new QWidget();
        auto* rows = column(body, 12);
        samplingTitle_ = cardTitle("speedometer", VexoTextStyle::headline);
        rows->addWidget(samplingTitle_, 0, Qt::AlignLeading);
        auto* row = new QHBoxLayout();
        row->setSpacing(18);
        auto* interval = new QVBoxLayout();
        interval->setSpacing(6);
        intervalCaption_ = settingsLabel(KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary());
        interval->addWidget(intervalCaption_);
        VexoFlowLayout* flow = nullptr;
        QWidget* presets = flowBox(8, 8, flow);
        // There are four buttons, one per preset. A click looks up its value in presetValues_ by
        // index. refresh() fills that list, and the constructor runs refresh() before any click
        // can arrive.
        for (int i = 0; i < 4; ++i) {
            KesraSymbolButton::Model model;
            model.background = KesraSymbolButton::Background::plain;
            model.plainCornerRadius = 8;
            model.plainPadding = QMarginsF(11, 6, 11, 6);
            model.foreground = VexoGlassTokens::textPrimary();
            auto* button = new KesraSymbolButton(model);
            QObject::connect(button, &QAbstractButton::clicked, this, [this, i] {
                const double value = presetValues_.at(static_cast<std::size_t>(i));
                viewModel_.updateConfig([value](KesraAppConfiguration& config) { config.refreshIntervalSeconds = value; });
            });
            presets_.push_back(button);
            flow->addWidget(button);
        }
        interval->addWidget(presets);
        row->addLayout(interval, 1);
        auto* unit = new QVBoxLayout();
        unit->setSpacing(6);
        unitCaption_ = settingsLabel(KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary());
        // The picker starts with no labels; refresh() sets the two unit names.
        unitPicker_ = new KesraSegmentedPicker({}, 210);
        unitPicker_->onSelect = [this](int index) {
            // Any index other than 1 means Celsius, mirroring the presenter's selectedUnit.
            const TemperatureUnit chosen = index == 1 ? TemperatureUnit::fahrenheit : TemperatureUnit::celsius;
            viewModel_.updateConfig([chosen](KesraAppConfiguration& config) { config.temperatureUnit = chosen; });
        };
        unit->addWidget(unitCaption_);
        unit->addWidget(unitPicker_);
        row->addLayout(unit, 0);
        row->setAlignment(unit, Qt::AlignVCenter);
        rows->addLayout(row);
        stack->addWidget(glassCard(16, body));
    }

    // 2. Lifecycle and hot keys, side by side.
    {
        auto* pair = new QHBoxLayout();
        pair->setSpacing(12);
        auto* left = new QWidget();
        auto* leftRows = column(left, 10);
        lifecycleTitle_ = cardTitle("macwindow", VexoTextStyle::subheadline);
        leftRows->addWidget(lifecycleTitle_, 0, Qt::AlignLeading);
        // The boxes are created in Toggle enum order. This lets lifecycleToggle index lifecycle_
        // by the enum's value, and lets refresh() pair each box with the presenter's row at the
        // same position.
        for (const SettingsPresenter::Toggle toggle :
             {SettingsPresenter::Toggle::launchAtLogin, SettingsPresenter::Toggle::hideDockIcon,
              SettingsPresenter::Toggle::startMinimized, SettingsPresenter::Toggle::collapseHeavyCharts}) {
            auto* check = new KesraCheckBox(QString(), KesraFontDescriptor::callout(), QColor());
            // Launch at login goes through the view model's own setter rather than the
            // configuration, because its shown state comes from launchAtLoginEnabled(). The other
            // three options write their configuration flags.
            check->onToggle = [this, toggle](bool on) {
                switch (toggle) {
                    case SettingsPresenter::Toggle::launchAtLogin:
                        viewModel_.setLaunchAtLogin(on);
                        break;
                    case SettingsPresenter::Toggle::hideDockIcon:
                        viewModel_.updateConfig([on](KesraAppConfiguration& config) { config.hideDockIcon = on; });
                        break;
                    case SettingsPresenter::Toggle::startMinimized:
                        viewModel_.updateConfig([on](KesraAppConfiguration& config) { config.startMinimized = on; });
                        break;
                    case SettingsPresenter::Toggle::collapseHeavyCharts:
                        viewModel_.updateConfig([on](KesraAppConfiguration& config) { config.collapseHeavyCharts = on; });
                        break;
                }
                // A refused login item puts the box back.
                refresh();
            };
            lifecycle_.push_back(check);
            leftRows->addWidget(check, 0, Qt::AlignLeading);
        }
        auto* right = new QWidget();
        auto* rightRows = column(right, 9);
        hotkeysTitle_ = cardTitle("command", VexoTextStyle::subheadline);
        rightRows->addWidget(hotkeysTitle_, 0, Qt::AlignLeading);
        // There are exactly three hot-key rows. refresh() fills as many as the presenter provides,
        // and any extra rows keep empty text.
        for (int i = 0; i < 3; ++i) {
            auto* row = new QHBoxLayout();
            row->setSpacing(8);
            auto* cap = new KesraFilledPanel(VexoGlassTokens::surface3(), 6);
            auto* capLayout = new QHBoxLayout(cap);
            capLayout->setContentsMargins(8, 3, 8, 3);
            auto* keys = settingsLabel(KesraFontDescriptor::caption(QFont::Bold, Design::monospaced), QColor());
            keys->setTruncates(false);
            capLayout->addWidget(keys);
            // The key cap has a fixed size so the description, with stretch 1, takes the rest of
            // the row.
            cap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            auto* description = settingsLabel(KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary());
            row->addWidget(cap, 0, Qt::AlignVCenter);
            row->addWidget(description, 1, Qt::AlignVCenter);
            keyCaps_.push_back(keys);
            hotkeyTexts_.push_back(description);
            rightRows->addLayout(row);
        }
        pair->addWidget(glassCard(15, left), 1, Qt::AlignTop);
        pair->addWidget(glassCard(15, right), 1, Qt::AlignTop);
        stack->addLayout(pair);
    }

    // 3. LAN dashboard.
    {
        auto* body = new QWidget();
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        auto* textColumn = new QVBoxLayout();
        textColumn->setSpacing(6);
        // Centred beside the taller QR block.
        textColumn->addStretch(1);
        auto* head = new QHBoxLayout();
        head->setSpacing(8);
        lanTitle_ = cardTitle("iphone.radiowaves.left.and.right", VexoTextStyle::headline);
        liveBadge_ = new KesraCapsuleBadge({QString(), VexoGlassTokens::success(), KesraFontDescriptor::caption2(QFont::Bold), 7,
                                            2, 0.24});
        head->addWidget(lanTitle_, 0, Qt::AlignVCenter);
        head->addWidget(liveBadge_, 0, Qt::AlignVCenter);
        head->addStretch(1);
        textColumn->addLayout(head);
        lanDescription_ = settingsLabel(KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary(), true);
        textColumn->addWidget(lanDescription_);
        VexoFlowLayout* flow = nullptr;
        QWidget* controls = flowBox(10, 8, flow);
        lanToggle_ = new KesraSwitchToggle(QString(), KesraFontDescriptor::callout(), QColor());
        // refresh() runs right after the change so the address, copy buttons and QR block appear
        // or hide with the portal's state.
        lanToggle_->onToggle = [this](bool on) {
            viewModel_.updateConfig([on](KesraAppConfiguration& config) { config.lanPortalEnabled = on; });
            refresh();
        };
        flow->addWidget(lanToggle_);
        addressPanel_ = new KesraFilledPanel(VexoGlassTokens::surface2(), 7);
        auto* addressLayout = new QHBoxLayout(addressPanel_);
        addressLayout->setContentsMargins(9, 4, 9, 4);
        address_ = settingsLabel(KesraFontDescriptor::caption(QFont::Bold, Design::monospaced), QColor());
        address_->setTruncates(false);
        addressLayout->addWidget(address_);
        flow->addWidget(addressPanel_);
        copyURL_ = symbolButton("doc.on.doc", KesraFontDescriptor::caption2(QFont::Bold));
        // The URL is read from the view model at click time, not from the address label.
        QObject::connect(copyURL_, &QAbstractButton::clicked, this, [this] {
            const auto copied = LANAndCLICardsPresenter::copyURL(viewModel_.lanPortalURLString(), viewModel_.language());
            copy(copied.text, copied.toast);
        });
        flow->addWidget(copyURL_);
        prometheus_ = symbolButton("chart.xyaxis.line", KesraFontDescriptor::caption2(QFont::Bold));
        QObject::connect(prometheus_, &QAbstractButton::clicked, this, [this] {
            const auto copied =
                LANAndCLICardsPresenter::copyPrometheusURL(viewModel_.lanPortalURLString(), viewModel_.language());
            copy(copied.text, copied.toast);
        });
        flow->addWidget(prometheus_);
        auto* controlsHolder = new QVBoxLayout();
        controlsHolder->setContentsMargins(0, 2, 0, 0);
        controlsHolder->addWidget(controls);
        textColumn->addLayout(controlsHolder);
        textColumn->addStretch(1);
        row->addLayout(textColumn, 1);

        // The QR block stays hidden until refresh() has both a live portal and an image.
        qrBlock_ = new QWidget();
        auto* qrColumn = column(qrBlock_, 4);
        qr_ = new QRView();
        qrCaption_ = new KesraTextLabel(QString(), {9.5, QFont::DemiBold}, VexoGlassTokens::textMuted());
        qrCaption_->setTruncates(false);
        qrColumn->addWidget(qr_, 0, Qt::AlignHCenter);
        qrColumn->addWidget(qrCaption_, 0, Qt::AlignHCenter);
        row->addWidget(qrBlock_, 0, Qt::AlignVCenter);
        stack->addWidget(glassCard(16, body));
    }

    // 4. The command-line tool.
    {
        auto* body = new QWidget();
        auto* rows = column(body, 10);
        auto* head = new QHBoxLayout();
        cliTitle_ = cardTitle("terminal.fill", VexoTextStyle::headline);
        cliModes_ = settingsLabel(KesraFontDescriptor::caption2(QFont::Normal, Design::monospaced),
                                  VexoGlassTokens::textMuted());
        head->addWidget(cliTitle_, 0, Qt::AlignVCenter);
        head->addStretch(1);
        head->addWidget(cliModes_, 0, Qt::AlignVCenter);
        rows->addLayout(head);
        cliDescription_ = settingsLabel(KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary(), true);
        rows->addWidget(cliDescription_);
        VexoFlowLayout* flow = nullptr;
        QWidget* buttons = flowBox(8, 6, flow);
        // There are seven command buttons. A click rebuilds the command card from the current
        // configuration and the path refresh() last found, then copies entry i's command and shows
        // a toast named after its label.
        for (int i = 0; i < 7; ++i) {
            auto* button = symbolButton("doc.on.doc", KesraFontDescriptor::caption(QFont::Normal, Design::monospaced));
            QObject::connect(button, &QAbstractButton::clicked, this, [this, i] {
                const auto card =
                    LANAndCLICardsPresenter::cliCard(viewModel_.config(), cliBinaryPath_, viewModel_.language());
                const auto& entry = card.buttons.at(static_cast<std::size_t>(i));
                copy(entry.command, LANAndCLICardsPresenter::copiedToast(entry.label, viewModel_.language()));
            });
            cliButtons_.push_back(button);
            flow->addWidget(button);
        }
        rows->addWidget(buttons);
        stack->addWidget(glassCard(16, body));
    }

    // 5. Automation rules.
    automation_ = new AutomationRulesCard(viewModel_);
    // The automation card is added as a whole; refresh() forwards to its own refresh on every
    // pass.
    stack->addWidget(automation_);

    // 6. Alert thresholds.
    {
        auto* body = new QWidget();
        auto* rows = column(body, 12);
        auto* head = new QHBoxLayout();
        head->setSpacing(12);
        thresholdsTitle_ = cardTitle("bell.badge.fill", VexoTextStyle::headline);
        head->addWidget(thresholdsTitle_, 0, Qt::AlignVCenter);
        head->addStretch(1);
        notifications_ = new KesraCheckBox(QString(), KesraFontDescriptor::body(), QColor());
        // This box and the two controls below do not call refresh() themselves; their new state
        // comes back through stateChanged.
        notifications_->onToggle = [this](bool on) {
            viewModel_.updateConfig([on](KesraAppConfiguration& config) { config.alerts.systemNotificationsEnabled = on; });
        };
        sound_ = new KesraCheckBox(QString(), KesraFontDescriptor::body(), QColor());
        sound_->onToggle = [this](bool on) {
            viewModel_.updateConfig([on](KesraAppConfiguration& config) { config.alerts.soundAlertEnabled = on; });
        };
        alertsSwitch_ = new KesraSwitchToggle(QString(), KesraFontDescriptor::body(), QColor());
        alertsSwitch_->onToggle = [this](bool on) {
            viewModel_.updateConfig([on](KesraAppConfiguration& config) { config.alerts.alertsEnabled = on; });
        };
        head->addWidget(notifications_, 0, Qt::AlignVCenter);
        head->addWidget(sound_, 0, Qt::AlignVCenter);
        head->addWidget(alertsSwitch_, 0, Qt::AlignVCenter);
        rows->addLayout(head);
        auto* grid = new QGridLayout();
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(10);
        int index = 0;
        for (const SettingsPresenter::Threshold threshold :
             {SettingsPresenter::Threshold::cpuTemperature, SettingsPresenter::Threshold::cpuLoad,
              SettingsPresenter::Threshold::memory, SettingsPresenter::Threshold::battery}) {
            // The cells are created in Threshold enum order, which thresholdSlider and
            // thresholdValue rely on. index / 2 and index % 2 lay them out two by two: temperature
            // at (0,0), load at (0,1), memory at (1,0) and battery at (1,1).
            auto* cell = new SliderCell(threshold);
            // Each value passes through withSlider, so the battery threshold is rounded to a whole
            // percent. The immediate refresh() then shows the stored value, for example 20% after
            // dragging to 19.6.
            cell->slider->onChange = [this, threshold](double value) {
                viewModel_.updateConfig([threshold, value](KesraAppConfiguration& config) {
                    config.alerts = SettingsPresenter::withSlider(config.alerts, threshold, value);
                });
                refresh();
            };
            sliders_.push_back(cell);
            grid->addWidget(cell->panel, index / 2, index % 2);
            ++index;
        }
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        rows->addLayout(grid);
        stack->addWidget(glassCard(16, body));
    }

    // 7. Alert log and exports.
    {
        auto* body = new QWidget();
        auto* rows = column(body, 12);
        auto* head = new QHBoxLayout();
        head->setSpacing(8);
        logTitle_ = cardTitle("square.and.arrow.up", VexoTextStyle::headline);
        head->addWidget(logTitle_, 0, Qt::AlignVCenter);
        head->addStretch(1);
        exportCSV_ = symbolButton("tablecells", {12.5, QFont::Medium});
        exportJSON_ = symbolButton("curlybraces", {12.5, QFont::Medium});
        // The clear button has no symbol; its text and visibility come from refresh().
        clearAlerts_ = symbolButton("", {12.5, QFont::Medium});
        QObject::connect(exportCSV_, &QAbstractButton::clicked, this, [this] { viewModel_.exportHistoryCSV(); });
        QObject::connect(exportJSON_, &QAbstractButton::clicked, this, [this] { viewModel_.exportHistoryJSON(); });
        // refresh() right after clearing hides the rows and shows the empty text at once.
        QObject::connect(clearAlerts_, &QAbstractButton::clicked, this, [this] {
            viewModel_.clearAlerts();
            refresh();
        });
        for (auto* button : {exportCSV_, exportJSON_, clearAlerts_}) head->addWidget(button, 0, Qt::AlignVCenter);
        rows->addLayout(head);
        // This holder, not the label itself, is what refresh() shows or hides.
        emptyLogHolder_ = new QWidget();
        auto* emptyLayout = column(emptyLogHolder_, 0);
        emptyLayout->setContentsMargins(0, 8, 0, 8);
        emptyLog_ = settingsLabel(KesraFontDescriptor::caption(), VexoGlassTokens::textMuted(), true);
        emptyLayout->addWidget(emptyLog_);
        rows->addWidget(emptyLogHolder_);
        alertRows_ = new QVBoxLayout();
        alertRows_->setSpacing(12);
        rows->addLayout(alertRows_);
        stack->addWidget(glassCard(16, body));
    }

    stack->addStretch(1);
    KesraStudioPageLayout::setContent(scroll_, content);

    // Every state change asks the scheduler, which in turn calls refresh().
    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, refresher_, &KesraRefreshScheduler::request);
    refresh();
}

// Deleting a SliderCell or AlertRow frees only the struct. The widgets it points to sit in the
// page's widget tree and go with it.
AlertsAndSettingsView::~AlertsAndSettingsView() {
    for (auto* cell : sliders_) delete cell;
    for (auto* row : alerts_) delete row;
}

// The accessors use at(), so an index outside the created widgets throws rather than reading past
// the end.
KesraSymbolButton* AlertsAndSettingsView::presetButton(int index) const {
    return presets_.at(static_cast<std::size_t>(index));
}
KesraCheckBox* AlertsAndSettingsView::lifecycleToggle(SettingsPresenter::Toggle toggle) const {
    return lifecycle_.at(static_cast<std::size_t>(toggle));
}
KesraTextLabel* AlertsAndSettingsView::keyCap(int row) const { return keyCaps_.at(static_cast<std::size_t>(row)); }
KesraSymbolButton* AlertsAndSettingsView::cliButton(int index) const {
    return cliButtons_.at(static_cast<std::size_t>(index));
}
KesraValueSlider* AlertsAndSettingsView::thresholdSlider(SettingsPresenter::Threshold threshold) const {
    return sliders_.at(static_cast<std::size_t>(threshold))->slider;
}
KesraTextLabel* AlertsAndSettingsView::thresholdValue(SettingsPresenter::Threshold threshold) const {
    return sliders_.at(static_cast<std::size_t>(threshold))->value;
}

// The text goes to the view model's clipboard first, then the toast is shown.
void AlertsAndSettingsView::copy(const std::string& value, const std::string& toast) {
    viewModel_.clipboard().setPlainText(value);
    viewModel_.showToast(toast, false);
}

void AlertsAndSettingsView::refresh() {
    const KesraStudioViewModel& model = viewModel_;
    const VexoLanguage language = model.language();
    // A right-to-left language flips the page. The direction is set only when it differs from the
    // current one.
    const Qt::LayoutDirection direction = language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
    if (layoutDirection() != direction) setLayoutDirection(direction);
    const auto& config = model.config();

    // Sampling and units.
    const auto sampling = SettingsPresenter::sampling(config, language);
    samplingTitle_->setText(qt(sampling.title));
    intervalCaption_->setText(qt(sampling.intervalCaption));
    // The values are rebuilt each pass in button order, so a preset click always uses the
    // presenter's current list. The loop stops at the shorter of the two sizes.
    presetValues_.clear();
    for (std::size_t i = 0; i < presets_.size() && i < sampling.presets.size(); ++i) {
        const auto& preset = sampling.presets[i];
        presetValues_.push_back(preset.value);
        auto look = presets_[i]->model();
        look.text = qt(preset.label);
        look.font = KesraFontDescriptor::caption(preset.isSelected ? QFont::Bold : QFont::Medium);
        // The selected preset gets the accent at 28% opacity, an accent border and a bold font.
        // The others get surface2, the subtle border and a medium font.
        look.plainFill = preset.isSelected ? withOpacity(sampling.accent, 0.28) : VexoGlassTokens::surface2();
        look.plainBorder = preset.isSelected ? sampling.accent : VexoGlassTokens::borderSubtle();
        presets_[i]->setModel(look);
    }
    unitCaption_->setText(qt(sampling.unitCaption));
    QStringList units;
    for (const auto& label : sampling.unitLabels) units << qt(label);
    // Labels are replaced only when they differ, while the selection is applied on every pass.
    if (unitPicker_->labels() != units) unitPicker_->setLabels(units);
    unitPicker_->setSelectedIndex(sampling.selectedUnit);

    // Lifecycle and hot keys.
    const auto behavior = SettingsPresenter::behavior(config, model.launchAtLoginEnabled(), language);
    lifecycleTitle_->setText(qt(behavior.lifecycleTitle));
    for (std::size_t i = 0; i < lifecycle_.size() && i < behavior.toggles.size(); ++i) {
        lifecycle_[i]->setTitle(qt(behavior.toggles[i].label));
        lifecycle_[i]->setOn(behavior.toggles[i].isOn);
        lifecycle_[i]->setTint(behavior.accent);
    }
    hotkeysTitle_->setText(qt(behavior.hotkeysTitle));
    for (std::size_t i = 0; i < keyCaps_.size() && i < behavior.hotkeys.size(); ++i) {
        keyCaps_[i]->setText(qt(behavior.hotkeys[i].keys));
        keyCaps_[i]->setColor(behavior.accent);
        hotkeyTexts_[i]->setText(qt(behavior.hotkeys[i].description));
    }

    // LAN dashboard.
    const bool live = model.isLANPortalActive();
    // The URL is only asked for while the portal is live; otherwise the presenter gets an empty
    // string.
    const std::string url = live ? model.lanPortalURLString() : std::string();
    const auto lan = LANAndCLICardsPresenter::lanCard(config, live, url, language);
    lanTitle_->setText(qt(lan.title));
    lanTitle_->setColor(lan.titleColor);
    liveBadge_->setVisible(lan.isLive);
    if (lan.isLive) {
        auto badge = liveBadge_->model();
        badge.text = qt(lan.liveText);
        liveBadge_->setModel(badge);
    }
    lanDescription_->setText(qt(lan.description));
    lanToggle_->setTitle(qt(lan.toggleText));
    lanToggle_->setOn(lan.isToggleOn);
    lanToggle_->setTint(lan.accent);
    // The address, the copy button and the Prometheus button are visible only while the portal is
    // live.
    addressPanel_->setVisible(lan.isLive);
    copyURL_->setVisible(lan.isLive);
    prometheus_->setVisible(lan.isLive);
    if (lan.isLive) {
        address_->setText(qt(lan.address));
        address_->setColor(lan.accent);
        setButtonText(copyURL_, lan.copyURLText);
        setButtonText(prometheus_, lan.prometheusText);
        // The code changes only with the address, so it is made again only then.
        if (!qrImage_ || qrAddress_ != lan.address) {
            qrAddress_ = lan.address;
            qrImage_ = model.lanPortalQRImage(112);
            // A null image counts as no image, so the block stays hidden. qrAddress_ already holds
            // the new address, but the empty qrImage_ makes the next pass try again. When the
            // portal goes off and back on with the same address, the cached image is reused.
            if (qrImage_ && qrImage_->isNull()) qrImage_.reset();
            if (qrImage_) {
                qr_->image = *qrImage_;
                qr_->update();
            }
        }
    }
    // The block needs both a live portal and an image, and hides again when the portal stops.
    qrBlock_->setVisible(lan.isLive && qrImage_.has_value());
    qrCaption_->setText(qt(lan.qrCaption));

    // Command line: the tool next to the application, else where a bundle would hold it.
    cliBinaryPath_ = LANAndCLICardsPresenter::cliBinaryPath(FanControlService::locateCLIHelper(), QDir::homePath().toStdString());
    const auto cli = LANAndCLICardsPresenter::cliCard(config, cliBinaryPath_, language);
    cliTitle_->setText(qt(cli.title));
    cliTitle_->setColor(cli.accent);
    cliModes_->setText(qt(cli.modes));
    cliDescription_->setText(qt(cli.description));
    for (std::size_t i = 0; i < cliButtons_.size() && i < cli.buttons.size(); ++i) {
        setButtonText(cliButtons_[i], cli.buttons[i].label);
    }

    // The automation card refreshes within the same pass, so it tracks the same state change.
    automation_->refresh();

    // Thresholds.
    const auto thresholds = SettingsPresenter::thresholds(config, language);
    thresholdsTitle_->setText(qt(thresholds.title));
    notifications_->setTitle(qt(thresholds.notificationsText));
    notifications_->setOn(thresholds.notificationsOn);
    // Thresholds carries no accent of its own, so its controls reuse the palette accent from the
    // sampling model.
    notifications_->setTint(sampling.accent);
    sound_->setTitle(qt(thresholds.soundText));
    sound_->setOn(thresholds.soundOn);
    sound_->setTint(sampling.accent);
    alertsSwitch_->setTitle(qt(thresholds.enableText));
    alertsSwitch_->setOn(thresholds.alertsOn);
    alertsSwitch_->setTint(sampling.accent);
    for (std::size_t i = 0; i < sliders_.size() && i < thresholds.sliders.size(); ++i) {
        const auto& slider = thresholds.sliders[i];
        sliders_[i]->title->setText(qt(slider.title));
        sliders_[i]->value->setText(qt(slider.valueText));
        // The range is set before the value on every pass. On the first pass the slider still has
        // the 0–1 range it was created with.
        sliders_[i]->slider->setRange(slider.minimum, slider.maximum);
        sliders_[i]->slider->setValue(slider.value);
    }

    // Alert log.
    const auto alertLog = SettingsPresenter::log(model.alerts(), model.history().size(), language);
    logTitle_->setText(qt(alertLog.title));
    setButtonText(exportCSV_, alertLog.exportCSVText);
    setButtonText(exportJSON_, alertLog.exportJSONText);
    setButtonText(clearAlerts_, alertLog.clearText);
    clearAlerts_->setVisible(alertLog.showsClear);
    emptyLogHolder_->setVisible(alertLog.rows.empty());
    emptyLog_->setText(qt(alertLog.emptyText));
    // The row pool grows to the largest number of rows seen and never shrinks. The presenter caps
    // the rows at 15, so the pool does too.
    while (alerts_.size() < alertLog.rows.size()) {
        alerts_.push_back(new AlertRow());
        alertRows_->addWidget(alerts_.back()->panel);
    }
    // Unused rows are hidden rather than removed. Going from 10 rows to 3 hides rows 3 to 9 and
    // keeps them for later.
    for (std::size_t i = 0; i < alerts_.size(); ++i) {
        const bool used = i < alertLog.rows.size();
        alerts_[i]->panel->setVisible(used);
        if (used) alerts_[i]->set(alertLog.rows[i]);
    }
    // This holds the number of alert rows currently visible.
    shownAlerts_ = static_cast<int>(alertLog.rows.size());
}

}  // namespace vexo
