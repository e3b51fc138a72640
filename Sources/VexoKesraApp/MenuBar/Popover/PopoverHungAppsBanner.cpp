/*
 * Builds a glass banner row with a danger-coloured symbol and label on the left, a stretch, and a
 * glass button on the right. `set` supplies the label text and the button title. Pressing the
 * button asks the suite access to launch VexoHalt, provided a launch callback is present.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverHungAppsBanner.hpp"

#include <QHBoxLayout>

#include "VexoKesraApp/MenuBar/Popover/PopoverButton.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverFormat.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverSymbolView.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverText.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

PopoverHungAppsBanner::PopoverHungAppsBanner(KesraSuiteAccess suite, QWidget* parent)
    : VexoGlassCard(9, 10, new QWidget, parent), suite_(std::move(suite)) {
    auto* row = new QHBoxLayout(content());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(PopoverFormat::defaultSpacing);
    // The label: its symbol and text, close together.
    auto* label = new QHBoxLayout;
    label->setSpacing(5);
    // The symbol and the label share the caption point size, so the icon matches the height of the
    // text.
    auto* symbol = new PopoverSymbolView(VexoTextStyles::points(VexoTextStyle::caption), content());
    symbol->set("xmark.octagon.fill", VexoGlassTokens::danger());
    label->addWidget(symbol, 0, Qt::AlignVCenter);
    label_ = new PopoverText(VexoFonts::system(VexoTextStyles::points(VexoTextStyle::caption), QFont::Bold), VexoGlassTokens::danger(),
                             content());
    label->addWidget(label_, 0, Qt::AlignVCenter);
    row->addLayout(label);
    row->addStretch(1);
    PopoverButton::Look look;
    look.chrome = PopoverButton::Chrome::glass;
    // The button uses caption2, against caption for the label.
    look.font = VexoFonts::system(VexoTextStyles::points(VexoTextStyle::caption2), QFont::Bold);
    open_ = new PopoverButton(look, content());
    row->addWidget(open_, 0, Qt::AlignVCenter);
    connect(open_, &QAbstractButton::clicked, this, [this] {
        // An empty launch function turns the click into a no-op.
        if (suite_.launch) suite_.launch(VexoSuiteApp::vexoHalt);
    });
}

void PopoverHungAppsBanner::set(const std::string& text, const std::string& buttonTitle) {
    label_->setText(QString::fromStdString(text));
    open_->setTitle(QString::fromStdString(buttonTitle));
}

}  // namespace vexo
