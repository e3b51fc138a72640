/*
 * Shows the suite's virtual-memory state in a glass card. The constructor lays out a header row
 * (symbol, title, state pill, hung-apps chip, Disk Lab button), a usage block (usage and total
 * figures over a PopoverUsageBar) and a footer (swap, disk, frozen count). It then wires the two
 * buttons and calls refresh once. refresh asks PopoverVirtualMemoryStripPresenter for a model
 * built from the view model's summary, halt status, install flag and language, and copies that
 * model into the widgets. The owner must call refresh again whenever those inputs change.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverVirtualMemoryStrip.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/MenuBar/Popover/PopoverButton.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverCapsule.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverFormat.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverSymbolView.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverText.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverUsageBar.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverVirtualMemoryStripPresenter.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

PopoverVirtualMemoryStrip::PopoverVirtualMemoryStrip(KesraStudioViewModel& viewModel, KesraSuiteAccess suite,
                                                     QWidget* parent)
    : VexoGlassCard(10, 11, new QWidget, parent), viewModel_(viewModel), suite_(std::move(suite)) {
    auto* column = new QVBoxLayout(content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);

    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    // The symbol and title get their colour in refresh from the model's tint, which is why the
    // title starts with a default QColor.
    symbol_ = new PopoverSymbolView(VexoTextStyles::points(VexoTextStyle::caption), content());
    head->addWidget(symbol_, 0, Qt::AlignVCenter);
    title_ = new PopoverText(VexoFonts::system(VexoTextStyles::points(VexoTextStyle::caption), QFont::Bold), QColor(), content());
    title_->setCompressible(true);
    head->addWidget(title_, 0, Qt::AlignVCenter);
    state_ = new PopoverCapsule(VexoFonts::monospaced(8.5, QFont::Bold), QMarginsF(5, 1.5, 5, 1.5), content());
    head->addWidget(state_, 0, Qt::AlignVCenter);
    // The stretch pushes the hung chip and Disk Lab to the right edge of the header.
    head->addStretch(1);
    // One Look serves both buttons; only its colour changes, danger for the hung chip and violet
    // for Disk Lab.
    PopoverButton::Look plain;
    plain.font = VexoFonts::system(9.5, QFont::Bold);
    plain.color = VexoGlassTokens::danger();
    hungChip_ = new PopoverButton(plain, content());
    head->addWidget(hungChip_, 0, Qt::AlignVCenter);
    plain.color = PopoverFormat::violet();
    diskLab_ = new PopoverButton(plain, content());
    diskLab_->setTitle("Disk Lab");
    head->addWidget(diskLab_, 0, Qt::AlignVCenter);
    column->addLayout(head);

    auto* usage = new QVBoxLayout;
    usage->setSpacing(4);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(PopoverFormat::defaultSpacing);
    usage_ = new PopoverText(VexoFonts::monospaced(10.5, QFont::Bold), VexoGlassTokens::textPrimary(), content());
    usage_->setCompressible(true);
    // The usage text gets stretch 1 and the total stretch 0, so the total stays at its own width
    // on the right.
    figures->addWidget(usage_, 1);
    total_ = new PopoverText(VexoFonts::monospaced(9.5), VexoGlassTokens::textSecondary(), content());
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figures->addWidget(total_, 0);
    usage->addLayout(figures);
    bar_ = new PopoverUsageBar(content());
    usage->addWidget(bar_);
    column->addLayout(usage);

    auto* foot = new QHBoxLayout;
    foot->setSpacing(8);
    swap_ = new PopoverText(VexoFonts::monospaced(9.5), PopoverFormat::cyan(), content());
    foot->addWidget(swap_, 0);
    disk_ = new PopoverText(VexoFonts::monospaced(9.5), QColor(), content());
    disk_->setCompressible(true);
    disk_->setElideMode(Qt::ElideMiddle);
    foot->addWidget(disk_, 0);
    // The stretch keeps the frozen count at the right end of the footer.
    foot->addStretch(1);
    frozen_ = new PopoverText(VexoFonts::monospaced(9.5, QFont::Bold), VexoGlassTokens::warning(), content());
    foot->addWidget(frozen_, 0);
    column->addLayout(foot);

    // Each handler first checks that the suite access holds its launcher or bus, so a click does
    // nothing without one. Because the connections use this as context, Qt drops them when the
    // strip is destroyed.
    connect(hungChip_, &QAbstractButton::clicked, this, [this] {
        if (suite_.launch) suite_.launch(VexoSuiteApp::vexoHalt);
    });
    connect(diskLab_, &QAbstractButton::clicked, this, [this] {
        if (suite_.bus) {
            suite_.bus->send(VexoSuiteCommandKind::memraOpenDiskLab, VexoSuiteApp::vexoKesra, VexoSuiteApp::vexoMemra,
                             std::nullopt, std::nullopt, std::nullopt, true, true);
        }
    });
    // Fills the widgets from the model at construction, before any outside refresh.
    refresh();
}

void PopoverVirtualMemoryStrip::refresh() {
    const auto model = PopoverVirtualMemoryStripPresenter::present(
        viewModel_.virtualMemorySummary(), viewModel_.suiteHaltStatus(), viewModel_.isVexoMemraInstalled(),
        viewModel_.language());
    symbol_->set("externaldrive.badge.timemachine", model.tint);
    title_->setText(QString::fromStdString(model.title));
    title_->setColor(model.tint);
    QColor pillFill = model.tint;
    // The pill is filled with the tint at 0.22 alpha, behind text drawn in the full tint.
    pillFill.setAlphaF(0.22f);
    state_->set(QString::fromStdString(model.stateText), model.tint, pillFill);
    // Each optional model field shows or hides its widget, and sets the text only when present. A
    // hidden widget therefore keeps the last text it had.
    hungChip_->setVisible(model.hungChipText.has_value());
    if (model.hungChipText) hungChip_->setTitle(QString::fromStdString(*model.hungChipText));
    diskLab_->setVisible(model.showsDiskLab);
    usage_->setText(QString::fromStdString(model.usageText));
    total_->setVisible(model.totalText.has_value());
    if (model.totalText) total_->setText(QString::fromStdString(*model.totalText));
    bar_->set(model.fillFraction, model.minimumFill, model.tint);
    swap_->setText(QString::fromStdString(model.swapText));
    disk_->setVisible(model.diskText.has_value());
    if (model.diskText) {
        disk_->setText(QString::fromStdString(*model.diskText));
        // The disk colour is applied only together with a disk line, because the model sets
        // diskColor only then.
        disk_->setColor(model.diskColor);
    }
    frozen_->setVisible(model.frozenText.has_value());
    if (model.frozenText) frozen_->setText(QString::fromStdString(*model.frozenText));
}

}  // namespace vexo
