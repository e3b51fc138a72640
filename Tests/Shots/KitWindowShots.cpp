// The kit's window pieces: a floating panel shown centred over a desktop, and a window's main
// menu with each of its menus opened, the language menu, and the Studio window with its command
// menu opened, in English and Turkish.
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/Shell/KesraStudioMainMenu.hpp"
#include "VexoKesraApp/Shell/KesraStudioWindow.hpp"
#include "VexoKit/Design/VexoBrandMark.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassButtonStyle.hpp"
#include "VexoKit/Design/VexoGlassInputField.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/Design/VexoStyledButton.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/UI/VexoAppMenuController.hpp"
#include "VexoKit/UI/VexoFloatingPanelController.hpp"
#include "VexoKit/UI/VexoFloatingPanelGeometry.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoLanguageMenuButton.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

// Converts the std::string that vexoText returns into a QString; fromStdString reads it as UTF-8,
// so the Turkish letters come through intact.
QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

/// What a suite application might float: its mark and name, a line of help, a field and a button,
/// on the palette's ground inside a rounded, edged panel.
class ShotPanelContent : public QWidget {
public:
    // Builds the panel's content: a header row with the mark, title and product name, a wrapping
    // help line, a note field inside a glass card, and a right-aligned Close button. The layouts
    // reparent every child into this widget.
    explicit ShotPanelContent(VexoLanguage language) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(18, 18, 18, 18);
        layout->setSpacing(12);

        auto* header = new QHBoxLayout;
        header->setSpacing(10);
        header->addWidget(new VexoBrandMark(34, VexoBrandMarkStyle::app(VexoAppIdentity::vexoKesra)));
        auto* names = new QVBoxLayout;
        names->setSpacing(1);
        auto* title = new QLabel(qs(vexoText("Floating Panel", "Yüzen Panel", language)));
        title->setFont(VexoFonts::system(15, QFont::DemiBold));
        // HexArgb writes the colour as #AARRGGBB, so the token's alpha reaches the style sheet;
        // name() with no argument would drop it.
        title->setStyleSheet(QString("color: %1").arg(VexoGlassTokens::textPrimary().name(QColor::HexArgb)));
        auto* subtitle = new QLabel("VexoKesra");
        subtitle->setFont(VexoFonts::system(11, QFont::Medium));
        subtitle->setStyleSheet(QString("color: %1").arg(VexoGlassTokens::textSecondary().name(QColor::HexArgb)));
        names->addWidget(title);
        names->addWidget(subtitle);
        header->addLayout(names);
        // The stretch takes the header's spare width, which keeps the mark and the names against
        // the left edge.
        header->addStretch(1);
        layout->addLayout(header);

        auto* help = new QLabel(qs(vexoText("Drag it by any empty spot to move it; Esc closes it.",
                                            "Boş bir yerinden sürükleyerek taşıyın; Esc ile kapanır.", language)));
        help->setWordWrap(true);
        help->setFont(VexoFonts::system(12));
        help->setStyleSheet(QString("color: %1").arg(VexoGlassTokens::textSecondary().name(QColor::HexArgb)));
        layout->addWidget(help);

        auto* notes = new QPlainTextEdit;
        notes->setPlaceholderText(qs(vexoText("Type a note…", "Bir not yazın…", language)));
        notes->setFrameShape(QFrame::NoFrame);
        notes->setFont(VexoFonts::system(12.5));
        notes->setStyleSheet(QString("QPlainTextEdit { background: transparent; color: %1; }")
                                 .arg(VexoGlassTokens::textPrimary().name(QColor::HexArgb)));
        // Without focus the field draws no caret, so the picture shows only the empty field and
        // its placeholder.
        notes->setFocusPolicy(Qt::NoFocus);
        // Stretch factor 1 gives the card all the height left over after the header, the help line
        // and the buttons.
        layout->addWidget(new VexoGlassCard(10, 10, notes), 1);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(
            new VexoStyledButton(qs(vexoText("Close", "Kapat", language)), std::make_unique<VexoGlassButtonStyle>(false)));
        layout->addLayout(buttons);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the 1-pixel antialiased border inside the widget. For a 400 ×
        // 300 panel the path runs from (0.5, 0.5) to (399.5, 299.5).
        const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(shape, 16, 16);
        // save and restore limit the clip to the ground. The border is drawn after restore, so its
        // outer half is not cut away by the path.
        painter.save();
        painter.setClipPath(path);
        VexoGroundBackground::paint(painter, rect(), VexoProductPalette::deepEmerald);
        painter.restore();
        painter.setPen(QPen(VexoGlassTokens::borderStrong(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
};

/// A quiet desktop for the panel to float over.
void paintQuietDesktop(QPainter& painter, const QRect& area) {
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, QColor(38, 44, 58));
    gradient.setColorAt(1, QColor(16, 19, 26));
    painter.fillRect(area, gradient);
}

/// A soft shadow under a rounded shape, as a window shadow falls: a little below, widening out.
void paintShadow(QPainter& painter, const QRectF& shape, qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Fourteen translucent layers, each widened by step on every side and shifted 6 down. Near the
    // shape all 14 overlap, which gives roughly 40% black, while the outermost ring gets a single
    // layer of alpha 9. For step 14 on a shape spanning y 0..300, the layer spans y −8..320.
    for (int step = 14; step >= 1; --step) {
        painter.setBrush(QColor(0, 0, 0, 9));
        // The radius grows with step, so each layer's corners stay concentric with the shape's
        // corners.
        painter.drawRoundedRect(shape.adjusted(-step, -step + 6, step, step + 6), radius + step, radius + step);
    }
    painter.restore();
}

// Registers one shot per language. Each shot shows a real controller, then paints the desktop, the
// shadow and the panel into an image instead of grabbing the screen.
const ShotGroup floatingPanels([](ShotList& shots) {
    for (const VexoLanguage language : shotLanguages) {
        shots.add("kit-window/floating-panel-" + languageSuffix(language), [language] {
            // A desktop whose visible frame is the whole picture; the panel shown centred on it.
            const QSize desktop(1000, 620);
            const QSizeF panelSize(400, 300);
            VexoFloatingPanelController controller(panelSize, false);
            // Gives a single screen whose two rects are both the whole 1000 × 620 picture, so
            // placement has nothing to keep clear of.
            controller.screensProvider = [desktop] {
                const VexoScreenRect frame{0, 0, static_cast<double>(desktop.width()),
                                           static_cast<double>(desktop.height())};
                return std::vector<VexoFloatingPanelController::Screen>{{frame, frame}};
            };
            // The pointer sits at (500, 300), inside that single screen.
            controller.pointerLocationProvider = [] { return VexoScreenPoint{500, 300}; };
            controller.show(true, std::nullopt, [language] { return new ShotPanelContent(language); });
            QWidget* panel = controller.panel();
            // Three event-loop rounds let the show, layout and polish events run, so the widgets
            // have their sizes before they are rendered.
            for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
            // Where the placement put the panel, in the picture's own y-down coordinates.
            const VexoScreenPoint origin = VexoFloatingPanelGeometry::centredOrigin(
                VexoScreenRect{0, 0, static_cast<double>(desktop.width()), static_cast<double>(desktop.height())},
                panelSize.width(), panelSize.height());
            // The position is recomputed with the same geometry call rather than read from the
            // panel window. toQt converts it with the desktop height into the picture's y-down
            // coordinates.
            const QRectF at = VexoScreenCoordinates::toQt(
                VexoScreenRect{origin.x, origin.y, panelSize.width(), panelSize.height()}, desktop.height());

            const double scale = shotScale();
            // The image holds scale times as many pixels. setDevicePixelRatio keeps the painter in
            // 1000 × 620 logical units, so no later coordinate needs scaling.
            QImage image(desktop * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            QPainter painter(&image);
            paintQuietDesktop(painter, QRect(QPoint(), desktop));
            paintShadow(painter, at, 16);
            // DrawChildren without DrawWindowBackground leaves the corners outside the rounded
            // path unpainted, so the desktop and shadow show through them.
            panel->render(&painter, at.topLeft().toPoint(), QRegion(), QWidget::DrawChildren);
            painter.end();
            // The panel is hidden once it has been painted, so it does not stay shown after the
            // shot.
            controller.hide();
            return image;
        });
    }
});

/// The window with one menu of its bar opened under its title. The picture grows to hold a menu
/// that reaches past the window.
QImage windowWithMenuOpen(QWidget& window, QMenuBar& bar, int index) {
    // Precondition: index must name an action of the bar that carries a menu.
    QMenu* menu = bar.actions().at(index)->menu();
    // Making the menu's action active opens that menu under its title. The following event rounds
    // let it place and size itself.
    bar.setActiveAction(menu->menuAction());
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    // The popup's pos() is global, so subtracting the window's global origin gives the menu's
    // place in the picture.
    const QRect menuRect(menu->pos() - window.mapToGlobal(QPoint(0, 0)), menu->size());
    // The area is the window's rect joined with the menu's rect plus a 24-pixel shadow margin.
    // With a 760 × 440 window and a 220 × 500 menu at (60, 24), the menu's bottom comes to 548, so
    // the area is 760 × 548.
    const QRect area = QRect(QPoint(0, 0), window.size()) | menuRect.adjusted(0, 0, 24, 24);
    const double scale = shotScale();
    QImage image(area.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage starts uninitialised, so the area outside the window gets the desktop's dark
    // colour.
    image.fill(QColor(16, 19, 26));
    QPainter painter(&image);
    // The menu is a separate top-level popup, so window.render leaves it out. It is painted
    // afterwards, on top of its shadow.
    window.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    paintShadow(painter, menuRect, 6);
    menu->render(&painter, menuRect.topLeft(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    // Closing the popup leaves no open menu behind the returned image.
    menu->hide();
    return image;
}

/// A window with a main menu as the suite's applications build it and a text field holding a
/// selection, so the editing commands have something to act on.
struct MenuWindow {
    // Members initialise in declaration order: language is set before controller, whose lambdas
    // read it through this.
    VexoLanguage language;
    VexoAppMenuController controller;
    QMainWindow window;
    // The field is created without a parent; addWidget in the constructor reparents it into the
    // ground widget.
    VexoGlassInputField* field = new VexoGlassInputField(8, 10, 7);

    // The callbacks capture this and read language each time they run. The language submenu's
    // choice callback does nothing, so picking an item leaves the shot unchanged.
    explicit MenuWindow(VexoLanguage shown)
        : language(shown),
          controller("VexoKesra", [this] { return language; }, nullptr, [] {}, {}, std::nullopt,
                     {VexoCustomMenu([this] { return vexoText("View", "Görünüm", language); },
                                     {VexoMenuElement::languageSubmenu([this] { return language; }, [](VexoLanguage) {})})},
                     "w", VexoMenuModifiers::commandOnly()) {
        auto* ground = new VexoGroundBackground(VexoProductPalette::deepEmerald);
        auto* layout = new QVBoxLayout(ground);
        // The wide left margin pushes the field into the right part of the window.
        layout->setContentsMargins(420, 40, 24, 24);
        field->setText(qs(vexoText("Thermals", "Termal", language)));
        layout->addWidget(field);
        layout->addStretch(1);
        window.setCentralWidget(ground);
        window.setMenuBar(controller.mainMenu());
        controller.refreshMenuTitles();
        window.resize(760, 440);
        window.move(0, 0);
        // The window is shown and activated before setFocus and selectAll, so the field really
        // holds focus and draws its selection as active.
        window.show();
        window.activateWindow();
        field->setFocus();
        field->selectAll();
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    }

    QImage withOpen(int index) { return windowWithMenuOpen(window, *controller.mainMenu(), index); }
};

const ShotGroup mainMenus([](ShotList& shots) {
    struct Opened {
        const char* name;
        int index;
    };
    // The indices are bar positions in order: application, edit, view, window. Four menus times
    // each language gives the shot count.
    const Opened opened[] = {{"application", 0}, {"edit", 1}, {"view", 2}, {"window", 3}};
    for (const auto& menu : opened) {
        for (const VexoLanguage language : shotLanguages) {
            shots.add(std::string("kit-window/main-menu-") + menu.name + "-" + languageSuffix(language),
                      [index = menu.index, language] {
                          MenuWindow window(language);
                          return window.withOpen(index);
                      });
        }
    }
});

// The header's language menu opened: every language by its own name, so each script's font shows.
const ShotGroup languageMenus([](ShotList& shots) {
    for (const VexoLanguage language : shotLanguages) {
        shots.add("kit-window/language-menu-" + languageSuffix(language), [language] {
            QWidget host;
            VexoLanguageMenuButton button(language, [](VexoLanguage) {}, &host);
            // The menu is owned here through the unique_ptr because makeMenu is given no parent.
            std::unique_ptr<QMenu> menu(button.makeMenu(nullptr));
            // Popping up at (0, 0) makes the menu show and size itself. The picture ignores that
            // screen position and draws the menu at (12, 12).
            menu->popup(QPoint(0, 0));
            for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
            const QSize size = menu->size();
            const double scale = shotScale();
            // A 12-pixel margin on each side adds 24 to both sides of the size: a 200 × 150 menu
            // gives a 224 × 174 logical image.
            QImage image((size + QSize(24, 24)) * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(QColor(16, 19, 26));
            QPainter painter(&image);
            paintShadow(painter, QRectF(QPointF(12, 12), size), 6);
            menu->render(&painter, QPoint(12, 12), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
            painter.end();
            menu->hide();
            return image;
        });
    }
});

// The Studio window's own main menu with its command menu opened, over the laptop's scene.
const ShotGroup studioMenu([](ShotList& shots) {
    for (const VexoLanguage language : shotLanguages) {
        shots.add("studio-menu/command-menu-laptop-" + languageSuffix(language), [language] {
            ShotStudio studio({.machine = ShotMachine::laptop, .language = language, .usesSceneProfile = true});
            KesraStudioWindow window(studio.viewModel());
            window.move(0, 0);
            window.show();
            // Fitted to the offscreen screen as it showed: drawn at its first size.
            window.resize(KesraStudioWindow::defaultWidth, KesraStudioWindow::defaultHeight);
            window.activateWindow();
            for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
            // commandMenuIndex picks the command menu's position in the Studio window's own bar.
            return windowWithMenuOpen(window, *window.menuBar(), KesraStudioMainMenu::commandMenuIndex);
        });
    }
});

}  // namespace
