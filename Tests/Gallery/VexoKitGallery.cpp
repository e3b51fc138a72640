// vexokit-gallery --shot FILE.png: draws every component of the kit's design system and the
// application's drawing primitives offscreen, on their ground, into one picture (for looking at the look on a machine without a screen).
#include <chrono>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "Gallery/KesraPrimitivesGallery.hpp"
#include "VexoKit/Design/VexoFlowLayout.hpp"
#include "VexoKit/Design/VexoGlassButtonStyle.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassInputField.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/Design/VexoPrimaryButtonStyle.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Design/VexoStyledButton.hpp"
#include "VexoKit/Design/VexoToastBanner.hpp"
#include "VexoKit/Design/VexoVersionBadge.hpp"
#include "VexoKit/UI/VexoDarkPalette.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

using namespace vexo;

namespace {

// Section heading, 11 pt demibold in the secondary text colour.
QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(VexoFonts::system(11, QFont::DemiBold));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, VexoGlassTokens::textSecondary());
    label->setPalette(p);
    return label;
}

// A swatch: a small square of one colour with its name under it.
QWidget* swatch(const QString& name, const QColor& colour) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* chip = new QLabel;
    // The chip is a plain 36 × 20 pixmap filled with the colour and shown in a label, so no custom
    // painting is needed.
    QPixmap pixmap(36, 20);
    pixmap.fill(colour);
    chip->setPixmap(pixmap);
    layout->addWidget(chip);
    auto* label = new QLabel(name);
    label->setFont(VexoFonts::system(9));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, VexoGlassTokens::textMuted());
    label->setPalette(p);
    layout->addWidget(label);
    return box;
}

// One cell for each case in allCases, pairing a 96 × 56 sample of that palette's ground with a
// swatch of its accent colour, labelled with its raw value.
QWidget* paletteRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (auto palette : allCases<VexoProductPalette>()) {
        auto* cell = new QWidget;
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(2);
        auto* ground = new VexoGroundBackground(palette);
        ground->setFixedSize(96, 56);
        cellLayout->addWidget(ground);
        cellLayout->addWidget(swatch(QString::fromUtf8(rawValue(palette).data()),
                                     VexoProductPaletteColors::accentColor(palette)));
        layout->addWidget(cell);
    }
    return row;
}

// Thirteen named tokens, each shown as a swatch. The stretch packs them to the left instead of
// spreading them across the row.
QWidget* tokenRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const std::pair<const char*, QColor> tokens[] = {
        {"surface1", VexoGlassTokens::surface1()},         {"surface2", VexoGlassTokens::surface2()},
        {"surface3", VexoGlassTokens::surface3()},         {"borderSubtle", VexoGlassTokens::borderSubtle()},
        {"borderStrong", VexoGlassTokens::borderStrong()}, {"textPrimary", VexoGlassTokens::textPrimary()},
        {"textSecondary", VexoGlassTokens::textSecondary()}, {"textMuted", VexoGlassTokens::textMuted()},
        {"success", VexoGlassTokens::success()},           {"warning", VexoGlassTokens::warning()},
        {"danger", VexoGlassTokens::danger()},             {"accentViolet", VexoGlassTokens::accentViolet()},
        {"accentCyan", VexoGlassTokens::accentCyan()},
    };
    for (const auto& [name, colour] : tokens) layout->addWidget(swatch(name, colour));
    layout->addStretch();
    return row;
}

// Only the pressed primary button reads time from virtualNow. main moves that clock on by a second
// before events are processed, so this button's press ease appears finished in the picture.
// Calling setDown and emitting pressed gives the pressed look without any input.
QWidget* buttonRow(std::chrono::steady_clock::time_point* virtualNow) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new VexoStyledButton("Primary", std::make_unique<VexoPrimaryButtonStyle>()));
    auto* pressed = new VexoStyledButton("Primary pressed", std::make_unique<VexoPrimaryButtonStyle>());
    pressed->setClock([virtualNow] { return *virtualNow; });
    pressed->setDown(true);
    emit pressed->pressed();
    layout->addWidget(pressed);
    layout->addWidget(new VexoStyledButton("Glass", std::make_unique<VexoGlassButtonStyle>(false)));
    layout->addWidget(new VexoStyledButton("Glass active", std::make_unique<VexoGlassButtonStyle>(true)));
    // No clock is injected here; this button runs on its own default clock.
    auto* glassPressed = new VexoStyledButton("Glass pressed", std::make_unique<VexoGlassButtonStyle>(true));
    glassPressed->setDown(true);
    emit glassPressed->pressed();
    layout->addWidget(glassPressed);
    layout->addStretch();
    return row;
}

// Ten chips, with the glass style active for every third one (indices 0, 3, 6 and 9).
QWidget* flowCard() {
    auto* chips = new QWidget;
    auto* flow = new VexoFlowLayout(8, 6, chips);
    const char* names[] = {"CPU", "GPU", "RAM", "Virtual RAM", "Temp", "Fans", "Power", "Network", "Disk I/O", "Battery"};
    for (int i = 0; i < 10; ++i) flow->addWidget(new VexoStyledButton(names[i], std::make_unique<VexoGlassButtonStyle>(i % 3 == 0)));
    chips->setFixedWidth(300);
    // The height is fixed to what the flow layout needs for its wrapped rows at 300 px, so the
    // card gets a definite size to wrap around.
    chips->setFixedHeight(flow->heightForWidth(300));
    auto* card = new VexoGlassCard(14, 14, chips);
    return card;
}

QWidget* fieldColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Both fields use the same three constructor values: one shows entered text, the other its
    // placeholder.
    auto* filled = new VexoGlassInputField(8, 10, 7);
    filled->setText("api.example.invalid");
    filled->setFixedWidth(240);
    auto* empty = new VexoGlassInputField(8, 10, 7);
    empty->setPlaceholderText("Placeholder text");
    empty->setFixedWidth(240);
    layout->addWidget(filled);
    layout->addWidget(empty);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(8);
    // The two badges differ only in the last argument.
    badges->addWidget(new VexoVersionBadge("1.2.0", "103", true));
    badges->addWidget(new VexoVersionBadge("1.2.0", "103", false));
    badges->addStretch();
    layout->addLayout(badges);
    return column;
}

QWidget* toastColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(6, 6, 6, 12);
    layout->setSpacing(14);
    // One ordinary toast and one with the error flag set.
    layout->addWidget(new VexoToastBanner("Session telemetry statistics reset", false));
    layout->addWidget(new VexoToastBanner("Could not write the file", true));
    return column;
}

// The names are laid out row-major, 27 to a row: name i goes to row i / 27, column i % 27, so name
// 30 lands at row 1, column 3. Icons with bundled artwork use the primary text colour; the rest
// are muted.
QWidget* symbolGrid() {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const QStringList names = VexoSymbolIcons::knownNames();
    constexpr int columns = 27;
    for (int i = 0; i < names.size(); ++i) {
        auto* icon = new QLabel;
        const bool bundled = VexoSymbolIcons::source(names[i]) == VexoSymbolIcons::Source::bundled;
        icon->setPixmap(VexoSymbolIcons::pixmap(names[i], 22, bundled ? VexoGlassTokens::textPrimary() : VexoGlassTokens::textMuted()));
        icon->setToolTip(names[i]);
        layout->addWidget(icon, i / columns, i % columns);
    }
    return grid;
}

}  // namespace

// Writes a single PNG and exits. It returns 2 when there is no usable --shot, 1 when the file
// cannot be saved, and 0 on success.
int main(int argc, char** argv) {
    QString shot;
    // Because of i + 1 < argc, a trailing --shot with no value is ignored. If --shot appears more
    // than once, the last one wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == "--shot") shot = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (shot.isEmpty()) {
        std::fprintf(stderr, "usage: vexokit-gallery --shot FILE.png\n");
        return 2;
    }
    // Uses the offscreen platform unless the caller has already chosen one, so the gallery runs
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The palette is applied before any widget is built, so every widget picks it up when it is
    // created.
    VexoDarkPalette::apply(application);

    // The pressed primary button is shown at the end of its 0.12 s ease.
    auto virtualNow = std::chrono::steady_clock::now();

    QWidget page;
    auto* stack = new QStackedLayout(&page);
    // StackAll keeps both layers visible. The ground is added after the content, so
    // content->raise() is needed to draw the content on top.
    stack->setStackingMode(QStackedLayout::StackAll);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(8);
    column->addWidget(caption("Product palettes (ground and accent)"));
    column->addWidget(paletteRow());
    column->addWidget(caption("Glass tokens"));
    column->addWidget(tokenRow());
    column->addWidget(caption("Buttons: primary, primary pressed, glass, glass active, glass pressed"));
    column->addWidget(buttonRow(&virtualNow));
    auto* middle = new QHBoxLayout;
    middle->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->addWidget(caption("Glass card with a flow layout (300 points wide)"));
    left->addWidget(flowCard());
    left->addStretch();
    middle->addLayout(left);
    auto* centre = new QVBoxLayout;
    centre->addWidget(caption("Input fields and version badges"));
    centre->addWidget(fieldColumn());
    centre->addStretch();
    middle->addLayout(centre);
    auto* right = new QVBoxLayout;
    right->addWidget(caption("Toasts"));
    right->addWidget(toastColumn());
    right->addStretch();
    middle->addLayout(right);
    middle->addStretch();
    column->addLayout(middle);
    column->addWidget(caption("Symbols (bright: own artwork; muted: theme icon or placeholder)"));
    column->addWidget(symbolGrid());
    column->addWidget(caption("Application primitives: charts, gauges, fans, colour rules, meters, per-core bars"));
    column->addWidget(gallery::kesraPrimitivesSection());
    column->addStretch();

    stack->addWidget(content);
    stack->addWidget(new VexoGroundBackground(VexoProductPalette::deepEmerald));
    content->raise();
    // The page takes its natural size, but never less than 1000 × 700.
    page.resize(page.sizeHint().expandedTo(QSize(1000, 700)));
    page.show();
    // The clock moves on only after show, and before the events that paint the page.
    virtualNow += std::chrono::seconds(1);
    QApplication::processEvents();

    // Grabs the whole page, both the ground and the content, into one pixmap.
    const QPixmap image = page.grab();
    if (!image.save(shot)) {
        std::fprintf(stderr, "vexokit-gallery: could not write %s\n", qPrintable(shot));
        return 1;
    }
    return 0;
}
