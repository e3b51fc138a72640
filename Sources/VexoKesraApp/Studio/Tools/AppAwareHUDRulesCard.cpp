/*
 * A glass card that lists the app-aware HUD rules and lets the user add, toggle and delete them.
 * The constructor builds every widget once and connects the view model's stateChanged signal to a
 * refresh scheduler. Each refresh asks AppAwareHUDRulesPresenter for a card model built from the
 * configuration, the rule in force, the local editor and the language, then pushes that model into
 * the widgets. The editor (chosen app, typed name, chosen action) lives only in this card: the
 * menu, field and picker change it and refresh at once. The rule rows are a pool that grows but
 * never shrinks; spare rows are hidden.
 */
#include "VexoKesraApp/Studio/Tools/AppAwareHUDRulesCard.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraCapsuleBadge.hpp"
#include "VexoKesraApp/Views/KesraDivider.hpp"
#include "VexoKesraApp/Views/KesraPopUpButton.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLengthValidator.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassInputField.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

namespace {

using Design = KesraFontDescriptor::Design;

/// A rounded plate with a 1-point inner border, both coloured by the row.
class BorderedPlate : public QWidget {
public:
    // Returns early when neither colour changed, so a refresh that reapplies the same row colours
    // does not repaint the plate.
    void set(const QColor& fill, const QColor& border) {
        if (fill == fill_ && border == border_) return;
        fill_ = fill;
        border_ = border;
        update();
    }

protected:
    // Paints the fill first and then the border inside it, both with a 9-point corner radius, so
    // the stroke never spills past the widget's rect.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        VexoGlassShape::fill(painter, rect(), 9, fill_);
        VexoGlassShape::strokeInside(painter, rect(), 9, border_);
    }

private:
    QColor fill_;
    QColor border_;
};

/// The in-force badge: a capsule hugging its text at the line's leading edge. It asks only for
/// the room of an ellipsis and takes what the title leaves of the line, so the title stays whole
/// and a long application name is cut at the card's edge instead of pushing the card wider than
/// its page.
class InForceBadge : public KesraCapsuleBadge {
public:
    // Expanding horizontally lets the badge take whatever width the title line leaves. Its height
    // stays fixed at its hint.
    explicit InForceBadge(Model model) : KesraCapsuleBadge(std::move(model)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Reporting only the minimum as the hint keeps the layout from reserving the full text width.
    // The stretch factor of 1 on the title line then hands it the spare room.
    QSize sizeHint() const override { return minimumSizeHint(); }
    // The least width is the smaller of the whole capsule and an ellipsis plus padding on both
    // sides. For example, an ellipsis advance of 7.3 with padding 8 gives ceil(23.3) = 24. A badge
    // whose whole text needs only 20 keeps 20.
    QSize minimumSizeHint() const override {
        const QSize whole = KesraCapsuleBadge::sizeHint();
        const QFontMetricsF metrics(model().font.font());
        const int least =
            static_cast<int>(std::ceil(metrics.horizontalAdvance(QStringLiteral("…")) + 2 * model().horizontalPadding));
        return {std::min(whole.width(), least), whole.height()};
    }

protected:
    // Elides the text to the width left after padding. The capsule is sized to the shown text plus
    // padding, capped at the widget width, so it hugs its text instead of filling the whole
    // expanded widget.
    void paintEvent(QPaintEvent*) override {
        const QFont font = model().font.font();
        const QFontMetricsF metrics(font);
        const double padding = model().horizontalPadding;
        const QString shown = metrics.elidedText(model().text, Qt::ElideRight, width() - 2 * padding);
        QRectF capsule(0, 0, std::min<double>(width(), std::ceil(metrics.horizontalAdvance(shown) + 2 * padding)),
                       height());
        // In right-to-left layouts the capsule moves to the right edge, which keeps it at the
        // line's leading edge.
        if (layoutDirection() == Qt::RightToLeft) capsule.moveRight(width());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QColor fill = model().color;
        // The default fill is the text colour with its alpha scaled by fillOpacity. An explicit
        // fill in the model replaces it entirely.
        fill.setAlphaF(static_cast<float>(fill.alphaF() * model().fillOpacity));
        if (model().fill) fill = *model().fill;
        VexoGlassShape::fill(painter, capsule, VexoGlassShape::capsuleRadius(capsule), fill);
        painter.setFont(font);
        painter.setPen(model().color);
        painter.drawText(capsule, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
};

// Builds a borderless button model with a transparent fill and 2-point padding. The row's enable
// circle and trash button both use it.
KesraSymbolButton::Model plainSymbol(const QString& symbol, KesraFontDescriptor font, const QColor& color) {
    KesraSymbolButton::Model model;
    model.symbolName = symbol;
    model.font = font;
    model.background = KesraSymbolButton::Background::plain;
    model.plainFill = Qt::transparent;
    model.plainPadding = QMarginsF(2, 2, 2, 2);
    model.foreground = color;
    return model;
}

KesraFontDescriptor markFont() { return {8, QFont::Bold}; }

}  // namespace

/// One rule: the enable circle, name (with the ACTIVE mark) over the identifier, the action
/// capsule and delete.
struct AppAwareHUDRulesCard::Row {
    BorderedPlate* plate;
    KesraSymbolButton* check;
    KesraTextLabel* name;
    KesraCapsuleBadge* active;
    KesraTextLabel* identifier;
    KesraCapsuleBadge* action;
    KesraSymbolButton* trash;

    // The row's widgets start without a parent. Once refresh adds the plate to rowsLayout_, the
    // plate is reparented into the card, and the widgets go with it.
    Row() {
        plate = new BorderedPlate();
        auto* layout = new QHBoxLayout(plate);
        layout->setContentsMargins(10, 8, 10, 8);
        layout->setSpacing(10);
        check = new KesraSymbolButton(plainSymbol(QStringLiteral("circle"), KesraFontDescriptor::style(VexoTextStyle::title3),
                                                  VexoGlassTokens::textMuted()));
        layout->addWidget(check, 0, Qt::AlignVCenter);

        auto* text = new QVBoxLayout();
        text->setSpacing(2);
        auto* line = new QHBoxLayout();
        line->setSpacing(6);
        name = new KesraTextLabel(QString(), KesraFontDescriptor::callout(QFont::DemiBold), VexoGlassTokens::textPrimary());
        active = new KesraCapsuleBadge({QStringLiteral("ACTIVE"), VexoGlassTokens::success(), markFont(), 6, 2, 0.25});
        line->addWidget(name, 0, Qt::AlignVCenter);
        line->addWidget(active, 0, Qt::AlignVCenter);
        line->addStretch(1);
        identifier = new KesraTextLabel(QString(), {9, QFont::Normal, Design::monospaced}, VexoGlassTokens::textMuted());
        text->addLayout(line);
        text->addWidget(identifier);
        layout->addLayout(text, 1);

        action = new KesraCapsuleBadge({QString(), QColor(), KesraFontDescriptor::caption(QFont::DemiBold), 9, 3, 1,
                                        QString(), VexoGlassTokens::surface2()});
        layout->addWidget(action, 0, Qt::AlignVCenter);
        trash = new KesraSymbolButton(
            plainSymbol(QStringLiteral("trash"), KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary()));
        layout->addWidget(trash, 0, Qt::AlignVCenter);
    }

    // Copies one presenter row into the widgets. The check and action models are read, edited and
    // set back so their other fields (font, padding, background) survive. The identifier line is
    // hidden when the bundle identifier is empty.
    void set(const AppAwareHUDRulesPresenter::Row& model) {
        plate->set(model.plate, model.border);
        auto checkModel = check->model();
        checkModel.symbolName = qt(model.checkSymbol);
        checkModel.foreground = model.checkColor;
        check->setModel(checkModel);
        name->setText(qt(model.appName));
        active->setVisible(model.isActive);
        identifier->setVisible(!model.bundleIdentifier.empty());
        identifier->setText(qt(model.bundleIdentifier));
        auto actionModel = action->model();
        actionModel.text = qt(model.actionTitle);
        actionModel.color = model.actionColor;
        action->setModel(actionModel);
    }
};

// The scheduler is created in the initializer list so it exists before the stateChanged connection
// and the first refresh() below.
AppAwareHUDRulesCard::AppAwareHUDRulesCard(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), refresher_(new KesraRefreshScheduler(this, [this] { refresh(); })) {
    setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());

    auto* body = new QWidget();
    auto* stack = KesraStudioPageLayout::column(body, 12);

    // Header: title with the in-force badge over the explanation; load; the switch.
    {
        auto* head = new QHBoxLayout();
        head->setSpacing(10);
        auto* titleBlock = new QVBoxLayout();
        titleBlock->setSpacing(3);
        auto* titleLine = new QHBoxLayout();
        titleLine->setSpacing(8);
        title_ = new KesraSymbolLabel(QStringLiteral("wand.and.stars"), QString(),
                                      KesraFontDescriptor::style(VexoTextStyle::headline, QFont::Bold), QColor());
        badge_ = new InForceBadge({QString(), QColor(), KesraFontDescriptor::caption2(QFont::Bold), 8, 3, 0.24});
        titleLine->addWidget(title_, 0, Qt::AlignVCenter);
        // The badge takes the rest of the line; without it, the title keeps its own width.
        titleLine->addWidget(badge_, 1, Qt::AlignVCenter);
        titleLine->addStretch(0);
        subtitle_ = new KesraTextLabel(QString(), KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary());
        subtitle_->setMaximumLines(0);
        titleBlock->addLayout(titleLine);
        titleBlock->addWidget(subtitle_);
        head->addLayout(titleBlock, 1);

        KesraSymbolButton::Model loadModel;
        loadModel.symbolName = QStringLiteral("sparkles");
        loadModel.font = {12.5, QFont::Medium};
        load_ = new KesraSymbolButton(loadModel);
        // Only asks the view model to load the recommended rules. The new rows arrive through
        // stateChanged and the scheduled refresh.
        QObject::connect(load_, &QAbstractButton::clicked, this, [this] { viewModel_.loadRecommendedAppAwareRules(); });
        head->addWidget(load_, 0, Qt::AlignVCenter);
        autoSwitch_ = new KesraSwitchToggle(QString(), KesraFontDescriptor::callout(), QColor());
        // Writes the switch's state into the configuration's appAwareHUD.isEnabled through
        // updateConfig. The switch's shown state is then reset from the card model on refresh.
        autoSwitch_->onToggle = [this](bool on) {
            viewModel_.updateConfig([on](KesraAppConfiguration& config) { config.appAwareHUD.isEnabled = on; });
        };
        head->addWidget(autoSwitch_, 0, Qt::AlignVCenter);
        stack->addLayout(head);
    }

    stack->addWidget(new KesraDivider());

    // The add-rule bar.
    {
        auto* bar = new QHBoxLayout();
        bar->setSpacing(8);
        appMenu_ = new KesraPopUpButton({QStringLiteral("macwindow"), QString(), KesraFontDescriptor::caption(QFont::Medium),
                                         VexoGlassTokens::textPrimary(), VexoGlassTokens::surface2(), std::nullopt, 7,
                                         QMarginsF(9, 5, 8, 5)});
        appMenu_->setMaximumWidth(220);
        // The menu is rebuilt just before it opens, so its indices always match menuApplications_
        // as last filled.
        appMenu_->onAboutToShow = [this] { fillAppMenu(); };
        // Out-of-range indices are ignored. The presenter's choosing returns a new editor carrying
        // the picked name and bundle identifier.
        appMenu_->onSelect = [this](int index) {
            if (index < 0 || index >= static_cast<int>(menuApplications_.size())) return;
            const auto& [name, bundleID] = menuApplications_[static_cast<std::size_t>(index)];
            editor_ = AppAwareHUDRulesPresenter::choosing(editor_, name, bundleID);
            refresh();
        };
        nameField_ = new VexoGlassInputField(7, 8, 4);
        nameField_->setFont(VexoFonts::system(12));
        nameField_->setMaximumWidth(210);
        nameField_->setMinimumWidth(120);
        // Limits typed names to AppHUDRule::appNameLimit characters.
        KesraTextLengthValidator::install(*nameField_, AppHUDRule::appNameLimit);
        // Return adds nothing: only the button adds a rule.
        QObject::connect(nameField_, &QLineEdit::textEdited, this, [this](const QString& text) {
            editor_.customAppName = text.toStdString();
            refresh();
        });
        actionPicker_ = new KesraPopUpButton({QString(), QString(), KesraFontDescriptor::caption(QFont::Medium),
                                              VexoGlassTokens::textPrimary(), VexoGlassTokens::surface2(),
                                              VexoGlassTokens::borderSubtle(), 7, QMarginsF(9, 5, 8, 5)});
        actionPicker_->setFixedWidth(175);
        // actionTags_ runs parallel to the picker entries and is rebuilt on every refresh, so an
        // index maps to the tag of the title shown at that position.
        actionPicker_->onSelect = [this](int index) {
            if (index < 0 || index >= static_cast<int>(actionTags_.size())) return;
            editor_.selectedActionTag = actionTags_[static_cast<std::size_t>(index)];
            refresh();
        };
        KesraSymbolButton::Model addModel;
        addModel.symbolName = QStringLiteral("plus");
        addModel.font = {13, QFont::DemiBold};
        addModel.background = KesraSymbolButton::Background::primary;
        add_ = new KesraSymbolButton(addModel);
        QObject::connect(add_, &QAbstractButton::clicked, this, [this] { addRule(); });
        bar->addWidget(appMenu_, 0, Qt::AlignVCenter);
        bar->addWidget(nameField_, 1, Qt::AlignVCenter);
        bar->addWidget(actionPicker_, 0, Qt::AlignVCenter);
        bar->addWidget(add_, 0, Qt::AlignVCenter);
        bar->addStretch(0);
        stack->addLayout(bar);
        full_ = new KesraTextLabel(QString(), KesraFontDescriptor::caption(), VexoGlassTokens::warning());
        full_->setMaximumLines(0);
        stack->addWidget(full_);
    }

    empty_ = new KesraTextLabel(QString(), KesraFontDescriptor::caption(), VexoGlassTokens::textMuted());
    empty_->setMaximumLines(0);
    stack->addWidget(empty_);
    rowsLayout_ = new QVBoxLayout();
    rowsLayout_->setSpacing(8);
    stack->addLayout(rowsLayout_);

    // The card wraps the body, and a zero-margin outer layout makes the card fill this widget.
    auto* card = new VexoGlassCard(16, 14, body, this);
    card->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    // State changes only request a refresh from the scheduler. The direct call after it fills the
    // widgets right away.
    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, refresher_, &KesraRefreshScheduler::request);
    refresh();
}

// Only the Row structs are freed here. Their widgets belong to the plates, which Qt parenting
// removes with the card.
AppAwareHUDRulesCard::~AppAwareHUDRulesCard() {
    for (auto* row : rows_) delete row;
}

// These accessors index the whole pool with at(). Hidden pooled rows beyond rowCount() are still
// returned, and indices past the pool throw std::out_of_range.
KesraSymbolButton* AppAwareHUDRulesCard::rowCheckButton(int row) const {
    return rows_.at(static_cast<std::size_t>(row))->check;
}
KesraSymbolButton* AppAwareHUDRulesCard::rowDeleteButton(int row) const {
    return rows_.at(static_cast<std::size_t>(row))->trash;
}
KesraCapsuleBadge* AppAwareHUDRulesCard::rowActiveMark(int row) const {
    return rows_.at(static_cast<std::size_t>(row))->active;
}
KesraTextLabel* AppAwareHUDRulesCard::rowIdentifierLabel(int row) const {
    return rows_.at(static_cast<std::size_t>(row))->identifier;
}
KesraCapsuleBadge* AppAwareHUDRulesCard::rowActionCapsule(int row) const {
    return rows_.at(static_cast<std::size_t>(row))->action;
}
// rowModels_ holds exactly the shown rows, so indices at or past rowCount() throw.
const AppAwareHUDRulesPresenter::Row& AppAwareHUDRulesCard::rowModel(int row) const {
    return rowModels_.at(static_cast<std::size_t>(row));
}

// Keeps the raw name and bundle identifier for selection, but lists the printable form of each
// name in the menu.
void AppAwareHUDRulesCard::fillAppMenu() {
    menuApplications_.clear();
    QStringList names;
    for (const auto& application : viewModel_.runningUserApplications()) {
        menuApplications_.emplace_back(application.name, application.bundleID);
        names << qt(ForeignText::printable(application.name));
    }
    appMenu_->setEntries(names);
}

// The presenter yields no request when the editor cannot form a rule, and then nothing is added.
// After a request is sent, afterAdding produces the editor for the next entry.
void AppAwareHUDRulesCard::addRule() {
    const auto request = AppAwareHUDRulesPresenter::addRequest(editor_);
    if (!request) return;
    viewModel_.addAppAwareRule(request->appName, request->bundleIdentifier, request->action);
    editor_ = AppAwareHUDRulesPresenter::afterAdding(editor_);
    refresh();
}

void AppAwareHUDRulesCard::refresh() {
    // The view model is read through a const reference, so refresh uses only its read-only
    // accessors.
    const KesraStudioViewModel& model = viewModel_;
    const VexoLanguage language = model.language();
    const Qt::LayoutDirection direction = language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
    // Sets the direction only when it differs, which avoids relaying out the card on every
    // refresh.
    if (layoutDirection() != direction) setLayoutDirection(direction);
    const auto card = AppAwareHUDRulesPresenter::card(model.config(), model.activeAppAwareRule(), editor_, language);

    title_->setText(qt(card.header.title));
    title_->setColor(card.header.accent);
    badge_->setVisible(card.header.badge.has_value());
    if (card.header.badge) {
        auto badge = badge_->model();
        badge.text = qt(*card.header.badge);
        badge.color = card.header.accent;
        badge_->setModel(badge);
    }
    subtitle_->setText(qt(card.header.subtitle));
    auto loadModel = load_->model();
    loadModel.text = qt(card.header.loadText);
    load_->setModel(loadModel);
    autoSwitch_->setTitle(qt(card.header.switchText));
    autoSwitch_->setOn(card.header.isEnabled);
    // The switch follows the accent like the rest of the card.
    autoSwitch_->setTint(card.header.accent);

    auto menuModel = appMenu_->model();
    menuModel.text = qt(card.addBar.menuLabel);
    appMenu_->setModel(menuModel);
    // Sets the field only when its text differs from the editor, so ordinary refreshes leave the
    // user's cursor and selection alone.
    const QString field = qt(editor_.customAppName);
    if (nameField_->text() != field) nameField_->setText(field);
    nameField_->setPlaceholderText(qt(card.addBar.placeholder));
    QStringList actionTitles;
    actionTags_.clear();
    for (const auto& option : card.addBar.actions) {
        actionTitles << qt(option.title);
        actionTags_.push_back(option.tag);
    }
    actionPicker_->setEntries(actionTitles, card.addBar.selectedAction);
    auto pickerModel = actionPicker_->model();
    // The picker's label is the title at the selected index, or blank when the presenter selects
    // no action.
    pickerModel.text = card.addBar.selectedAction ? actionTitles[*card.addBar.selectedAction] : QString();
    actionPicker_->setModel(pickerModel);
    auto addModel = add_->model();
    addModel.text = qt(card.addBar.addText);
    add_->setModel(addModel);
    add_->setEnabled(card.addBar.canAdd);
    full_->setVisible(!card.addBar.fullText.empty());
    full_->setText(qt(card.addBar.fullText));

    empty_->setVisible(card.rows.empty());
    empty_->setText(qt(card.emptyText));
    // Grows the pool to the number of rules. Each new row captures its index by value. Clicks are
    // ignored unless the index is below shownRows_, and the rule id is read from rowModels_ at
    // click time, so a reused row acts on the rule it currently shows.
    while (rows_.size() < card.rows.size()) {
        auto* row = new Row();
        const int index = static_cast<int>(rows_.size());
        QObject::connect(row->check, &QAbstractButton::clicked, this, [this, index] {
            if (index < shownRows_) viewModel_.toggleAppAwareRule(rowModels_[static_cast<std::size_t>(index)].id);
        });
        QObject::connect(row->trash, &QAbstractButton::clicked, this, [this, index] {
            if (index < shownRows_) viewModel_.removeAppAwareRule(rowModels_[static_cast<std::size_t>(index)].id);
        });
        rows_.push_back(row);
        rowsLayout_->addWidget(row->plate);
    }
    // Surplus rows are hidden, not deleted, and are reused when the rule count rises again.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool used = i < card.rows.size();
        rows_[i]->plate->setVisible(used);
        if (used) rows_[i]->set(card.rows[i]);
    }
    // The models and count are stored after the widgets are set, and the click handlers rely on
    // them.
    rowModels_ = card.rows;
    shownRows_ = static_cast<int>(card.rows.size());
}

}  // namespace vexo
