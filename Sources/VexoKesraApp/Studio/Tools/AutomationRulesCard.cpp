/*
 * A Qt card for automation rules that builds its widgets once in the constructor and then lets
 * `refresh` push a presenter-built snapshot into them. That snapshot comes from the view model's
 * config and events plus the card's local `editor_`. Text fields write `editor_` directly; the
 * pickers and the slider update it and then refresh. Lasting changes (load, master switch, add,
 * toggle, delete) go through view model calls. Rule rows are pooled: they are created as needed,
 * hidden when unused and freed only in the destructor. Each row finds its rule by index into
 * `ruleIDs_`, which every refresh rebuilds.
 */
#include "VexoKesraApp/Studio/Tools/AutomationRulesCard.hpp"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraDivider.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraPopUpButton.hpp"
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLengthValidator.hpp"
#include "VexoKesraApp/Views/KesraValueSlider.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassInputField.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

namespace {

using Design = KesraFontDescriptor::Design;

// Shared look for both pickers; the text stays blank here because refresh sets the selected
// entry's title.
KesraPopUpButton::Model pickerModel() {
    return {QString(), QString(), KesraFontDescriptor::caption(QFont::Medium), VexoGlassTokens::textPrimary(),
            VexoGlassTokens::surface2(), VexoGlassTokens::borderSubtle(), 6, QMarginsF(8, 4, 7, 4)};
}

// Returned without a parent; the layout it is added to reparents it to that layout's widget.
VexoGlassInputField* field() {
    auto* field = new VexoGlassInputField(6, 7, 3);
    field->setFont(VexoFonts::system(12));
    return field;
}

// Text stays empty here; refresh fills it in through each button's model.
KesraSymbolButton::Model glass(const QString& symbol, KesraFontDescriptor font, bool active = false) {
    KesraSymbolButton::Model model;
    model.symbolName = symbol;
    model.font = font;
    model.isActive = active;
    return model;
}

}  // namespace

/// One stored rule: its switch, name over description, and delete.
struct AutomationRulesCard::RuleRow {
    // Plain pointers with no destructor: deleting a RuleRow frees only the struct, while the
    // widgets belong to their Qt parents.
    KesraFilledPanel* panel;
    KesraSwitchToggle* toggle;
    KesraTextLabel* name;
    KesraTextLabel* description;
    KesraSymbolButton* trash;

    // The text column gets stretch 1, so it takes the spare width and pushes the trash button to
    // the right edge.
    RuleRow() {
        panel = new KesraFilledPanel(VexoGlassTokens::surface1(), 8);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(10, 7, 10, 7);
        row->setSpacing(10);
        toggle = new KesraSwitchToggle(QString(), KesraFontDescriptor::caption(), VexoGlassTokens::success());
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        auto* text = new QVBoxLayout();
        text->setSpacing(1);
        name = new KesraTextLabel(QString(), KesraFontDescriptor::caption(QFont::Bold), VexoGlassTokens::textPrimary());
        description = new KesraTextLabel(QString(), KesraFontDescriptor::caption2(QFont::Normal, Design::monospacedDigits),
                                         VexoGlassTokens::textSecondary());
        text->addWidget(name);
        text->addWidget(description);
        row->addLayout(text, 1);
        trash = new KesraSymbolButton(glass(QStringLiteral("trash"), KesraFontDescriptor::caption2()));
        row->addWidget(trash, 0, Qt::AlignVCenter);
    }
};

/// One execution: the bolt, the message and the time.
struct AutomationRulesCard::EventRow {
    QWidget* widget;
    KesraSymbolLabel* icon;
    KesraTextLabel* message;
    KesraTextLabel* time;

    EventRow() {
        widget = new QWidget();
        auto* row = new QHBoxLayout(widget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // Built with an empty color; refresh tints it with the card's accent.
        icon = new KesraSymbolLabel(QStringLiteral("bolt.circle.fill"), QString(), KesraFontDescriptor::caption2(), QColor());
        message = new KesraTextLabel(QString(), KesraFontDescriptor::caption2(), VexoGlassTokens::textPrimary());
        time = new KesraTextLabel(QString(), KesraFontDescriptor::caption2(QFont::Normal, Design::monospacedDigits),
                                  VexoGlassTokens::textMuted());
        // The time keeps its full width, so the message, which has stretch 1, is the label that
        // gives way when space runs short.
        time->setTruncates(false);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        row->addWidget(message, 1, Qt::AlignVCenter);
        row->addWidget(time, 0, Qt::AlignVCenter);
    }
};

AutomationRulesCard::AutomationRulesCard(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    // Height-for-width lets wrapped texts such as the subtitle and the full notice grow the card
    // as it narrows.
    setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());

    auto* body = new QWidget();
    auto* stack = KesraStudioPageLayout::column(body, 12);

    // Header: title over subtitle, load, the master switch.
    {
        auto* head = new QHBoxLayout();
        head->setSpacing(10);
        auto* titles = new QVBoxLayout();
        titles->setSpacing(2);
        title_ = new KesraSymbolLabel(QStringLiteral("bolt.badge.automatic.fill"), QString(),
                                      KesraFontDescriptor::style(VexoTextStyle::headline, QFont::Bold), QColor());
        subtitle_ = new KesraTextLabel(QString(), KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary());
        subtitle_->setMaximumLines(0);
        titles->addWidget(title_, 0, Qt::AlignLeading);
        titles->addWidget(subtitle_);
        head->addLayout(titles, 1);
        load_ = new KesraSymbolButton(glass(QStringLiteral("sparkles"), {12.5, QFont::Medium}));
        // Only the view model is called here; this card does not refresh itself afterwards.
        QObject::connect(load_, &QAbstractButton::clicked, this, [this] { viewModel_.loadRecommendedAutomationRules(); });
        head->addWidget(load_, 0, Qt::AlignVCenter);
        master_ = new KesraSwitchToggle(QString(), KesraFontDescriptor::callout(), VexoGlassTokens::success());
        // The master switch writes straight into the stored config through updateConfig.
        master_->onToggle = [this](bool on) {
            viewModel_.updateConfig([on](KesraAppConfiguration& config) { config.automation.isEnabled = on; });
        };
        head->addWidget(master_, 0, Qt::AlignVCenter);
        stack->addLayout(head);
    }
    stack->addWidget(new KesraDivider());

    // The editor row.
    {
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        nameField_ = field();
        nameField_->setFixedWidth(190);
        // Keeps typed names within the length the rule model accepts.
        KesraTextLengthValidator::install(*nameField_, AutomationRule::nameLimit);
        // textEdited fires only for user edits, so the setText calls in refresh do not loop back
        // into editor_. Typing updates editor_ alone and does not trigger a refresh.
        QObject::connect(nameField_, &QLineEdit::textEdited, this,
                         [this](const QString& text) { editor_.ruleName = text.toStdString(); });
        triggerPicker_ = new KesraPopUpButton(pickerModel());
        triggerPicker_->setMaximumWidth(220);
        // The index is read against allCases, so the presenter's trigger list must keep that same
        // order. Out-of-range indexes are ignored.
        triggerPicker_->onSelect = [this](int index) {
            const auto triggers = allCases<AutomationTriggerKind>();
            if (index < 0 || index >= static_cast<int>(triggers.size())) return;
            editor_ = AutomationRulesPresenter::choosingTrigger(editor_, triggers[static_cast<std::size_t>(index)]);
            refresh();
        };
        threshold_ = new QWidget();
        auto* thresholdRow = new QHBoxLayout(threshold_);
        thresholdRow->setContentsMargins(0, 0, 0, 0);
        thresholdRow->setSpacing(4);
        thresholdText_ = new KesraTextLabel(QString(), KesraFontDescriptor::caption(QFont::Bold, Design::monospacedDigits),
                                            VexoGlassTokens::warning());
        thresholdText_->setFixedWidth(44);
        thresholdText_->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        // This 50–105 range is only a starting point; refresh replaces it with card.sliderRange
        // whenever the threshold is shown.
        slider_ = new KesraValueSlider(50, 105, VexoGlassTokens::warning());
        slider_->setStep(1);
        slider_->setFixedWidth(90);
        // The value is stored first, so the refresh that follows redraws the threshold text from
        // it.
        slider_->onChange = [this](double value) {
            editor_.threshold = value;
            refresh();
        };
        thresholdRow->addWidget(thresholdText_, 0, Qt::AlignVCenter);
        thresholdRow->addWidget(slider_, 0, Qt::AlignVCenter);
        actionPicker_ = new KesraPopUpButton(pickerModel());
        actionPicker_->setMaximumWidth(200);
        // The options are fetched again in the current language, giving the same list and order
        // that refresh used to fill the entries.
        actionPicker_->onSelect = [this](int index) {
            const auto options = AutomationRulesPresenter::actionOptions(viewModel_.language());
            if (index < 0 || index >= static_cast<int>(options.size())) return;
            editor_.actionTag = options[static_cast<std::size_t>(index)].tag;
            refresh();
        };
        shortcutField_ = field();
        shortcutField_->setFixedWidth(130);
        KesraTextLengthValidator::install(*shortcutField_, AutomationActionKind::shortcutNameLimit);
        QObject::connect(shortcutField_, &QLineEdit::textEdited, this,
                         [this](const QString& text) { editor_.shortcutName = text.toStdString(); });
        add_ = new KesraSymbolButton(glass(QStringLiteral("plus.circle.fill"), {12.5, QFont::Medium}, true));
        QObject::connect(add_, &QAbstractButton::clicked, this, [this] { commit(); });
        row->addWidget(nameField_, 0, Qt::AlignVCenter);
        row->addWidget(triggerPicker_, 0, Qt::AlignVCenter);
        row->addWidget(threshold_, 0, Qt::AlignVCenter);
        row->addWidget(actionPicker_, 0, Qt::AlignVCenter);
        row->addWidget(shortcutField_, 0, Qt::AlignVCenter);
        row->addWidget(add_, 0, Qt::AlignVCenter);
        row->addStretch(1);
        stack->addLayout(row);
        // Hidden until the presenter supplies a non-empty fullText.
        full_ = new KesraTextLabel(QString(), KesraFontDescriptor::caption(), VexoGlassTokens::warning());
        full_->setMaximumLines(0);
        stack->addWidget(full_);
    }

    // The rules, or the empty text.
    empty_ = new KesraTextLabel(QString(), KesraFontDescriptor::caption(), VexoGlassTokens::textMuted());
    empty_->setMaximumLines(0);
    // The holder adds vertical margins; refresh hides the holder, not the label, through
    // empty_->parentWidget().
    auto* emptyHolder = new QWidget();
    auto* emptyLayout = new QVBoxLayout(emptyHolder);
    emptyLayout->setContentsMargins(0, 4, 0, 4);
    emptyLayout->addWidget(empty_);
    stack->addWidget(emptyHolder);
    rulesLayout_ = new QVBoxLayout();
    rulesLayout_->setSpacing(6);
    stack->addLayout(rulesLayout_);

    // The recent executions.
    events_ = new QWidget();
    auto* events = KesraStudioPageLayout::column(events_, 12);
    events->addWidget(new KesraDivider());
    eventsHeading_ = new KesraTextLabel(QString(), KesraFontDescriptor::caption2(QFont::Bold), VexoGlassTokens::textMuted());
    events->addWidget(eventsHeading_);
    // A fixed pool of event rows is made up front; refresh fills the first ones and hides the
    // rest.
    for (std::size_t i = 0; i < AutomationRulesPresenter::maxShownEvents; ++i) {
        eventRows_.push_back(new EventRow());
        events->addWidget(eventRows_.back()->widget);
    }
    stack->addWidget(events_);

    auto* card = new VexoGlassCard(16, 14, body, this);
    card->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    // The first refresh fills every text, since all the widgets were built empty.
    refresh();
}

// Only the row structs are freed here; their widgets go down with the card's Qt widget tree.
AutomationRulesCard::~AutomationRulesCard() {
    for (auto* row : rules_) delete row;
    for (auto* row : eventRows_) delete row;
}

// at() checks against the whole pool, including hidden rows, so an index below rules_.size() but
// at or above ruleCount() returns a hidden row.
KesraSwitchToggle* AutomationRulesCard::ruleSwitch(int row) const { return rules_.at(static_cast<std::size_t>(row))->toggle; }
KesraSymbolButton* AutomationRulesCard::ruleDeleteButton(int row) const {
    return rules_.at(static_cast<std::size_t>(row))->trash;
}
KesraTextLabel* AutomationRulesCard::ruleDescription(int row) const {
    return rules_.at(static_cast<std::size_t>(row))->description;
}

// A new id is drawn on each attempt. When the presenter reports an error, a toast shows and
// editor_ stays unchanged so the user can correct it.
void AutomationRulesCard::commit() {
    const VexoLanguage language = viewModel_.language();
    auto result = AutomationRulesPresenter::commit(editor_, language, UUID::random());
    if (result.errorToast) {
        viewModel_.showToast(*result.errorToast, true);
        return;
    }
    // The editor is replaced before the rule is handed to the view model; the refresh then shows
    // both the reset fields and the new row.
    editor_ = result.editor;
    viewModel_.addAutomationRule(std::move(*result.rule));
    refresh();
}

void AutomationRulesCard::refresh() {
    const KesraStudioViewModel& model = viewModel_;
    const VexoLanguage language = model.language();
    const auto card = AutomationRulesPresenter::card(model.config(), model.automationEvents(), editor_, language);

    title_->setText(qt(card.title));
    title_->setColor(card.accent);
    subtitle_->setText(qt(card.subtitle));
    auto loadModel = load_->model();
    loadModel.text = qt(card.loadText);
    load_->setModel(loadModel);
    master_->setTitle(qt(card.activeText));
    master_->setOn(card.isEnabled);
    master_->setTint(card.accent);

    nameField_->setPlaceholderText(qt(card.namePlaceholder));
    // Set only when the text differs, because setText moves the cursor to the end and would
    // disturb the user while typing.
    if (nameField_->text() != qt(editor_.ruleName)) nameField_->setText(qt(editor_.ruleName));
    QStringList triggers;
    for (const auto& option : card.triggers) triggers << qt(option.title);
    triggerPicker_->setEntries(triggers, card.selectedTrigger);
    auto triggerModel = triggerPicker_->model();
    // QStringList::value returns an empty string for an out-of-range index, so an unmatched
    // trigger leaves the label blank.
    triggerModel.text = triggers.value(card.selectedTrigger);
    triggerPicker_->setModel(triggerModel);
    threshold_->setVisible(card.showsThreshold);
    // Range and value are pushed only while the threshold is visible; a hidden slider keeps its
    // old settings.
    if (card.showsThreshold) {
        thresholdText_->setText(qt(card.thresholdText));
        slider_->setRange(card.sliderRange.first, card.sliderRange.second);
        slider_->setValue(editor_.threshold);
    }
    QStringList actions;
    for (const auto& option : card.actions) actions << qt(option.title);
    actionPicker_->setEntries(actions, card.selectedAction);
    auto actionModel = actionPicker_->model();
    // selectedAction is empty when no option carries editor_.actionTag, and the label then shows
    // nothing.
    actionModel.text = card.selectedAction ? actions.value(*card.selectedAction) : QString();
    actionPicker_->setModel(actionModel);
    shortcutField_->setVisible(card.showsShortcutField);
    shortcutField_->setPlaceholderText(qt(card.shortcutPlaceholder));
    if (shortcutField_->text() != qt(editor_.shortcutName)) shortcutField_->setText(qt(editor_.shortcutName));
    auto addModel = add_->model();
    addModel.text = qt(card.addText);
    add_->setModel(addModel);
    add_->setEnabled(card.canAdd);
    full_->setVisible(!card.fullText.empty());
    full_->setText(qt(card.fullText));

    // Shown only when there are no rules at all.
    empty_->parentWidget()->setVisible(card.rules.empty());
    empty_->setText(qt(card.emptyText));
    // The pool only grows. Every index is captured when its row is created, and a row never
    // changes position, so row i always reads entry i of the latest ruleIDs_.
    while (rules_.size() < card.rules.size()) {
        auto* row = new RuleRow();
        const int index = static_cast<int>(rules_.size());
        row->toggle->onToggle = [this, index](bool) {
            // The view model flips the stored flag; the switch shows it on the next refresh.
            if (index < shownRules_) viewModel_.toggleAutomationRule(ruleIDs_[static_cast<std::size_t>(index)]);
            refresh();
        };
        // Delete does not refresh here, unlike the switch.
        QObject::connect(row->trash, &QAbstractButton::clicked, this, [this, index] {
            if (index < shownRules_) viewModel_.removeAutomationRule(ruleIDs_[static_cast<std::size_t>(index)]);
        });
        rules_.push_back(row);
        rulesLayout_->addWidget(row->panel);
    }
    // Rebuilt in card order, so ruleIDs_[i] is always the rule shown in row i.
    ruleIDs_.clear();
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        const bool used = i < card.rules.size();
        rules_[i]->panel->setVisible(used);
        if (!used) continue;
        const auto& rule = card.rules[i];
        rules_[i]->toggle->setOn(rule.isEnabled);
        rules_[i]->toggle->setTint(card.accent);
        rules_[i]->name->setText(qt(rule.name));
        rules_[i]->description->setText(qt(rule.description));
        ruleIDs_.push_back(rule.id);
    }
    shownRules_ = static_cast<int>(card.rules.size());

    // The whole section, including its divider, disappears when there are no executions.
    events_->setVisible(!card.events.empty());
    eventsHeading_->setText(qt(card.eventsHeading));
    // Only as many events as the pool holds get a row; shownEvents_ still records the presenter's
    // full count.
    for (std::size_t i = 0; i < eventRows_.size(); ++i) {
        const bool used = i < card.events.size();
        eventRows_[i]->widget->setVisible(used);
        if (!used) continue;
        eventRows_[i]->icon->setColor(card.accent);
        eventRows_[i]->message->setText(qt(card.events[i].message));
        eventRows_[i]->time->setText(qt(card.events[i].time));
    }
    shownEvents_ = static_cast<int>(card.events.size());
}

}  // namespace vexo
