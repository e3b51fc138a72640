/*
 * Builds the feedback form: a header, topic chips, email, name, subject and details fields,
 * screenshot tiles, an error banner and a send row. After a successful send, a receipt card
 * replaces the composer. Every edit goes into a shared VexoFeedbackSheetState, and its changed
 * signal runs refresh, which copies the state back into widgets only where they differ.
 * Screenshots come from the clipboard or a file dialog, limited in count and size. Sending copies
 * the fields into a job passed to the environment's runInBackground, and the result is posted back
 * to the main thread as a receipt or an error message.
 */
#include "VexoKit/UI/Panels/VexoFeedbackSheet.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

#include "VexoKit/Cloud/CurlHTTPSession.hpp"
#include "VexoKit/Cloud/VexoFeedbackService.hpp"
#include "VexoKit/Design/VexoBrandMark.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassInputField.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoAppIdentity.hpp"
#include "VexoKit/UI/Panels/VexoFeedbackPasteboardReader.hpp"
#include "VexoKit/UI/Panels/VexoGlassSymbolButton.hpp"
#include "VexoKit/UI/Panels/VexoPanelText.hpp"
#include "VexoKit/UI/Panels/VexoPlainSymbolButton.hpp"
#include "VexoKit/UI/Panels/VexoProminentButton.hpp"
#include "VexoKit/UI/Panels/VexoRoundedPanel.hpp"
#include "VexoKit/UI/Panels/VexoSymbolLabel.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

using Wrap = VexoPanelText::Wrap;

QColor white() { return QColor(Qt::white); }

// Installs a vertical layout on owner with the same margin on every side; owner takes ownership of
// the layout.
QBoxLayout* column(QWidget* owner, int spacing, int margin = 0) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

QBoxLayout* row(QWidget* owner, int spacing, int margin = 0) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

/// One topic of the form: the kind's symbol and title on a rounded chip, lifted and edged in the
/// accent when chosen.
class TopicChip : public QAbstractButton {
public:
    // A chip is not checkable, so a click only reports the kind. Its selected look is set by
    // refresh from the state, not by Qt's checked state.
    TopicChip(VexoFeedbackKind kind, VexoLanguage language, QColor accent, QWidget* parent)
        : QAbstractButton(parent), kind_(kind), accent_(accent) {
        setText(qt(title(kind, language)));
        setAccessibleName(text());
        setCheckable(false);
        setCursor(Qt::PointingHandCursor);
        // Expanding horizontally lets the two chips in a grid row share its width.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    VexoFeedbackKind kind() const { return kind_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) {
        // refresh calls this for every chip on every state change, so an unchanged chip skips the
        // repaint.
        if (selected_ == selected) return;
        selected_ = selected;
        update();
    }

    QSize sizeHint() const override {
        // The chip is measured with the selected (demi-bold) font, so its size does not change
        // when it is selected.
        const QFontMetricsF metrics(font(true));
        const qreal height = std::max<qreal>(metrics.height(), kSymbolSide) + 2 * kVerticalPadding;
        // Width is symbol 14, gap 8, text advance and padding 10 on each side. For example, text
        // 80 wide gives 14 + 8 + 80 + 20 = 122.
        return {static_cast<int>(std::ceil(kSymbolSide + 8 + metrics.horizontalAdvance(text()) + 2 * kHorizontalPadding)),
                static_cast<int>(std::ceil(height))};
    }
    // The minimum width is 60; the text is elided when the chip gets narrower than its hint.
    QSize minimumSizeHint() const override { return {60, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (isDown()) painter.setOpacity(0.8);
        const QRectF bounds = rect();
        VexoGlassShape::fill(painter, bounds, kRadius, selected_ ? VexoGlassTokens::surface3() : VexoGlassTokens::surface1());
        VexoGlassShape::strokeInside(painter, bounds, kRadius,
                                     selected_ ? VexoPanelText::withOpacity(accent_, 0.85) : VexoGlassTokens::borderSubtle());
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        const QRectF inner = bounds.adjusted(kHorizontalPadding, 0, -kHorizontalPadding, 0);
        // In right-to-left layouts the symbol sits at the right edge and the text takes the space
        // to its left.
        const qreal symbolLeft = rightToLeft ? inner.right() - kSymbolSide : inner.left();
        const QPixmap symbol =
            VexoSymbolIcons::pixmap(qt(symbolName(kind_)), kSymbolSide,
                                    selected_ ? accent_ : VexoGlassTokens::textSecondary(), devicePixelRatioF());
        painter.drawPixmap(QPointF(symbolLeft, bounds.center().y() - kSymbolSide / 2.0), symbol);
        const QRectF textRect = rightToLeft ? QRectF(inner.left(), 0, inner.width() - kSymbolSide - 8, height())
                                            : QRectF(inner.left() + kSymbolSide + 8, 0, inner.width() - kSymbolSide - 8, height());
        painter.setFont(font(selected_));
        painter.setPen(white());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine,
                         QFontMetricsF(painter.font()).elidedText(text(), Qt::ElideRight, textRect.width()));
    }

private:
    static constexpr qreal kRadius = 10;
    static constexpr qreal kHorizontalPadding = 10;
    static constexpr qreal kVerticalPadding = 8;
    static constexpr int kSymbolSide = 14;  // the symbol at 13 points

    static QFont font(bool selected) { return VexoTextStyles::font(VexoTextStyle::caption, selected ? QFont::DemiBold : QFont::Medium); }

    VexoFeedbackKind kind_;
    QColor accent_;
    bool selected_ = false;
};

/// The picture of a screenshot tile: the image filling the frame, cut to it and to its corners.
class Thumbnail : public QWidget {
public:
    Thumbnail(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {
        // Every thumbnail has the same fixed size, so tiles line up in the strip.
        setFixedSize(VexoFeedbackSheet::kThumbnailSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Clipping to a rounded rectangle of radius 8 trims the image to the tile's corners.
        painter.setClipPath(VexoGlassShape::roundedRect(rect(), 8));
        const QSizeF frame = size();
        // The image is scaled to cover the frame and centred, so the overflow is cut off. For
        // example, a 200×100 image in a 100×60 frame becomes 120×60 and is drawn at x -10.
        const QSizeF scaled = QSizeF(image_.size()).scaled(frame, Qt::KeepAspectRatioByExpanding);
        const QRectF target((frame.width() - scaled.width()) / 2, (frame.height() - scaled.height()) / 2,
                            scaled.width(), scaled.height());
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
};

/// The details editor's frame: `surface1` with a subtle edge, the editor inset by 6 points. The
/// editor is at least 105 points tall (so the frame at least 117) and grows with the text beyond
/// that, so the sheet scrolls rather than the editor.
class EditorFrame : public VexoRoundedPanel {
public:
    static constexpr int kEditorMinimumHeight = 105;
    static constexpr int kPadding = 6;
    static constexpr int kMinimumHeight = kEditorMinimumHeight + 2 * kPadding;

    explicit EditorFrame(QPlainTextEdit* editor)
        : VexoRoundedPanel(VexoGlassTokens::surface1(), 8, VexoGlassTokens::borderSubtle()), editor_(editor) {
        // The editor is inset by kPadding on all four sides.
        auto* layout = column(this, 0, kPadding);
        layout->addWidget(editor);
        setObjectName("messageFrame");
        editor->setMinimumHeight(kEditorMinimumHeight);
        setMinimumHeight(kMinimumHeight);
        // With a fixed vertical policy the frame is exactly as tall as sizeHint, so updateGeometry
        // after a document size change makes it grow or shrink.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The frame holds every line, so the editor itself never scrolls.
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The text's lines follow the editor's width: a new count of lines is a new height.
        connect(editor->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { updateGeometry(); });
    }

    QSize sizeHint() const override {
        // Every laid-out line of the text, the document's margins and one more point, so that
        // the editor finds no line left to scroll to.
        const QTextDocument* document = editor_->document();
        // The starting height is two document margins, two frame widths and one spare point.
        qreal text = 2 * document->documentMargin() + 2 * editor_->frameWidth() + 1;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            text += document->documentLayout()->blockBoundingRect(block).height();
        }
        // For example, with margin 2, a frame width of 0 and three lines of 16 points, 4 + 0 + 1 +
        // 48 = 53, plus padding 12 is 65, so the minimum of 117 applies.
        return {VexoRoundedPanel::sizeHint().width(),
                std::max(kMinimumHeight, static_cast<int>(std::ceil(text)) + 2 * kPadding)};
    }

private:
    QPlainTextEdit* editor_;
};

/// Reads at most `limit` + 1 bytes of a regular file: none when it can't be read.
std::optional<std::string> readBounded(const std::filesystem::path& file, std::uintmax_t limit) {
    // Reading one byte past the limit lets the caller tell a file exactly at the limit from one
    // that exceeds it.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(limit + 1), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read sets eof and fail but not bad, so only bad counts as a read error.
    if (in.bad()) return std::nullopt;
    // The buffer is cut to the bytes actually read, so a smaller file comes back with its own
    // length.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

VexoFeedbackSheet::VexoFeedbackSheet(std::string appName, VexoAppVersion version, VexoProductPalette palette,
                                     VexoLanguage language, std::optional<std::string> baseURL,
                                     std::function<void()> onClose, Environment environment, QWidget* parent)
    : QWidget(parent),
      appName_(std::move(appName)),
      version_(std::move(version)),
      palette_(palette),
      language_(language),
      baseURL_(std::move(baseURL)),
      onClose_(std::move(onClose)),
      environment_(std::move(environment)),
      state_(std::make_shared<VexoFeedbackSheetState>()) {
    // Any service left empty in the environment falls back to the real one: a curl session, the
    // system clipboard and dialog, the wall clock, and a detached thread.
    if (!environment_.session) environment_.session = std::make_shared<CurlHTTPSession>();
    if (!environment_.clipboard) environment_.clipboard = VexoClipboard::system();
    if (!environment_.fileDialog) environment_.fileDialog = VexoImageFileDialog::system();
    if (!environment_.now) environment_.now = [] { return std::chrono::system_clock::now(); };
    if (!environment_.runInBackground)
        environment_.runInBackground = [](std::function<void()> job) { std::thread(std::move(job)).detach(); };

    // Layout direction follows the language, and so do the mirroring of chips and grid and the
    // label alignment at the end.
    setLayoutDirection(language_.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // paintEvent covers the whole rectangle with the ground, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("feedbackScroll");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A transparent viewport lets the painted ground show behind the scrolled content.
    scroll_->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* stack = column(content, 16, 20);
    stack->addWidget(makeHeader());
    // The receipt card and the composer share the stack; refreshReceipt shows exactly one of them.
    receiptCard_ = makeReceiptCard();
    stack->addWidget(receiptCard_);
    composer_ = new QWidget;
    composer_->setObjectName("composer");
    auto* blocks = column(composer_, 14);
    blocks->addWidget(makeTopicCard());
    blocks->addWidget(makeFieldsCard());
    blocks->addWidget(makeScreenshotsCard());
    blocks->addWidget(makeErrorBanner());
    blocks->addWidget(makeSendRow());
    stack->addWidget(composer_);
    // The trailing stretch keeps the cards at the top when the window is taller than the content.
    stack->addStretch(1);
    scroll_->setWidget(content);
    // The scroll area fills what it holds; the form shows the ground painted behind it.
    content->setAutoFillBackground(false);
    column(this, 0)->addWidget(scroll_);

    if (onClose_) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        // The shortcut fires while focus is anywhere inside the sheet, not only on the sheet
        // itself.
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, [this] { onClose_(); });
    }
    // Every state change refreshes the whole form.
    connect(state_.get(), &VexoFeedbackSheetState::changed, this, [this] { refresh(); });
    // The first refresh matches the widgets to the empty state: it hides the banner, the tile
    // strip and the receipt card.
    refresh();
    // This runs after every label exists, so all of them get the leading alignment.
    VexoPanelText::alignLabelsToLeadingEdge(*this, layoutDirection());
}

VexoFeedbackSheet::~VexoFeedbackSheet() {
    // An upload under way keeps the state alive; it must no longer reach this form.
    state_->disconnect(this);
}

// Picks the English or Turkish string by the sheet's language.
QString VexoFeedbackSheet::text(std::string_view en, std::string_view tr) const {
    return QString::fromStdString(vexoText(en, tr, language_));
}

void VexoFeedbackSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    VexoGroundBackground::paint(painter, rect(), palette_, layoutDirection());
}

QWidget* VexoFeedbackSheet::makeHeader() {
    auto* header = new QWidget;
    auto* layout = row(header, 12);
    layout->setAlignment(Qt::AlignTop);
    // A known app identity gets its own brand mark; otherwise the current app's mark is used.
    const auto identity = resolveAppIdentity(appName_);
    auto* mark = new VexoBrandMark(28, identity ? VexoBrandMarkStyle::app(*identity) : VexoBrandMarkStyle::currentApp());
    mark->setObjectName("brandMark");
    layout->addWidget(mark, 0, Qt::AlignTop);
    auto* titles = new QWidget;
    auto* titleColumn = column(titles, 4);
    auto* title = VexoPanelText::label(text("We continuously improve our programs by listening to you",
                                            "Sizi dinleyerek programlarımızı sürekli geliştiriyoruz"),
                                       VexoFonts::system(16, QFont::Bold), white(), Wrap::words);
    title->setObjectName("headerTitle");
    const QString name = qt(appName_);
    auto* subtitle = VexoPanelText::label(
        text("Spotted a bug in " + appName_ +
                 ", have a feature wish, or a new app idea? Share your email and an optional screenshot.",
             appName_ + " içinde bir hata mı gördünüz, özellik öneriniz ya da yeni bir program fikriniz mi var? "
                        "E-postanız ve ekran görüntüsüyle bize yazın."),
        VexoTextStyles::font(VexoTextStyle::caption), VexoGlassTokens::textSecondary(), Wrap::words);
    subtitle->setObjectName("headerSubtitle");
    titleColumn->addWidget(title);
    titleColumn->addWidget(subtitle);
    layout->addWidget(titles, 1);
    // The close button exists only when an onClose handler was given.
    if (onClose_) {
        auto* close = new VexoPlainSymbolButton("xmark.circle.fill", 19, VexoGlassTokens::textSecondary());
        close->setObjectName("closeButton");
        close->setAccessibleName(text("Close", "Kapat"));
        connect(close, &QAbstractButton::clicked, this, [this] { onClose_(); });
        layout->addWidget(close, 0, Qt::AlignTop);
    }
    return header;
}

QWidget* VexoFeedbackSheet::makeTopicCard() {
    auto* inner = new QWidget;
    auto* layout = column(inner, 10);
    layout->addWidget(VexoPanelText::label(text("What is this about?", "Konu türü"), VexoTextStyles::font(VexoTextStyle::caption, QFont::DemiBold),
                                           VexoGlassTokens::textSecondary()));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const QColor accent = VexoProductPaletteColors::accentColor(palette_);
    int index = 0;
    // Chips are placed two per row: index 0 goes to (0,0), 1 to (0,1) and 2 to (1,0).
    for (const VexoFeedbackKind kind : allCases<VexoFeedbackKind>()) {
        auto* chip = new TopicChip(kind, language_, accent, inner);
        chip->setObjectName(QStringLiteral("topic.") + qt(rawValue(kind)));
        // The click only records the kind; the highlight follows when the changed signal reaches
        // refresh.
        connect(chip, &QAbstractButton::clicked, this, [this, kind] { state_->setKind(kind); });
        grid->addWidget(chip, index / 2, index % 2);
        chips_.push_back(chip);
        ++index;
    }
    // Equal stretch gives both chip columns the same width.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    return new VexoGlassCard(14, 14, inner);
}

QWidget* VexoFeedbackSheet::makeFieldsCard() {
    auto* inner = new QWidget;
    auto* layout = column(inner, 12);
    // Builds a caption above its field, 4 points apart.
    const auto group = [&](const QString& label, QWidget* field) {
        auto* box = new QWidget;
        auto* boxLayout = column(box, 4);
        boxLayout->addWidget(
            VexoPanelText::label(label, VexoTextStyles::font(VexoTextStyle::caption, QFont::DemiBold), VexoGlassTokens::textSecondary()));
        boxLayout->addWidget(field);
        return box;
    };
    const auto field = [&](const char* name, const QString& placeholder) {
        auto* edit = new VexoGlassInputField(6, 8, 4);
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        return edit;
    };
    emailField_ = field("emailField", text("name@example.com", "adiniz@ornek.com"));
    nameField_ = field("nameField", text("Optional", "Opsiyonel"));
    subjectField_ = field("subjectField", text("Summarize in one line…", "Konuyu tek cümlede özetleyin…"));
    // textEdited fires only for user edits, not for refresh's setText, so programmatic updates
    // don't write back into the state.
    connect(emailField_, &QLineEdit::textEdited, this, [this](const QString& value) { state_->setEmail(value.toStdString()); });
    connect(nameField_, &QLineEdit::textEdited, this,
            [this](const QString& value) { state_->setSenderName(value.toStdString()); });
    connect(subjectField_, &QLineEdit::textEdited, this,
            [this](const QString& value) { state_->setSubject(value.toStdString()); });

    auto* pair = new QWidget;
    auto* pairLayout = row(pair, 10);
    pairLayout->addWidget(group(text("Your Email *", "E-posta Adresiniz *"), emailField_), 1);
    pairLayout->addWidget(group(text("Name (optional)", "Adınız (opsiyonel)"), nameField_), 1);
    layout->addWidget(pair);
    layout->addWidget(group(text("Short Title *", "Kısa Başlık *"), subjectField_));

    messageEditor_ = new QPlainTextEdit;
    messageEditor_->setObjectName("messageEditor");
    messageEditor_->setFrameShape(QFrame::NoFrame);
    messageEditor_->setFont(VexoFonts::system(13));
    messageEditor_->setTabChangesFocus(true);
    messageEditor_->viewport()->setAutoFillBackground(false);
    messageEditor_->setAutoFillBackground(false);
    messageEditor_->setStyleSheet("QPlainTextEdit { background: transparent; }");
    QPalette editorPalette = messageEditor_->palette();
    editorPalette.setColor(QPalette::Base, Qt::transparent);
    editorPalette.setColor(QPalette::Text, VexoGlassTokens::textPrimary());
    messageEditor_->setPalette(editorPalette);
    messageEditor_->document()->setDocumentMargin(2);
    // textChanged also fires for setPlainText, but refresh calls that only with the state's own
    // message, so the echo stores the same text.
    connect(messageEditor_, &QPlainTextEdit::textChanged, this, [this] {
        state_->setMessage(messageEditor_->toPlainText().toStdString());
    });
    // The editor goes inside EditorFrame, which grows with the text so that the outer scroll area
    // scrolls instead.
    layout->addWidget(group(text("Details *", "Detaylar / Fikriniz *"), new EditorFrame(messageEditor_)));
    return new VexoGlassCard(14, 14, inner);
}

QWidget* VexoFeedbackSheet::makeScreenshotsCard() {
    auto* inner = new QWidget;
    auto* layout = column(inner, 10);
    auto* top = new QWidget;
    auto* topLayout = row(top, 8);
    topLayout->addWidget(new VexoSymbolLabel("photo.on.rectangle.angled",
                                             text("Screenshots (optional, up to 5)", "Ekran Görüntüleri (opsiyonel, en fazla 5)"),
                                             VexoTextStyles::font(VexoTextStyle::caption, QFont::DemiBold), white(), true),
                         1, Qt::AlignVCenter);
    auto* paste = new VexoGlassSymbolButton("doc.on.clipboard", text("Paste Clipboard", "Panodan Yapıştır"),
                                            VexoTextStyles::font(VexoTextStyle::caption));
    paste->setObjectName("pasteButton");
    connect(paste, &QAbstractButton::clicked, this, [this] { pasteFromClipboard(); });
    auto* choose = new VexoGlassSymbolButton("plus.circle", text("Choose Image…", "Görsel Seç…"), VexoTextStyles::font(VexoTextStyle::caption));
    choose->setObjectName("chooseButton");
    connect(choose, &QAbstractButton::clicked, this, [this] { pickScreenshotsFromDisk(); });
    topLayout->addWidget(paste);
    topLayout->addWidget(choose);
    layout->addWidget(top);

    // The hint starts empty; refresh shows it only while the state has a status hint.
    statusHint_ = VexoPanelText::label({}, VexoTextStyles::font(VexoTextStyle::caption2), VexoGlassTokens::textSecondary(), Wrap::words);
    statusHint_->setObjectName("statusHint");
    layout->addWidget(statusHint_);

    // Both scroll bars are off; refreshTiles fixes the strip's height to its tallest tile.
    tileStrip_ = new QScrollArea;
    tileStrip_->setObjectName("tileStrip");
    tileStrip_->setFrameShape(QFrame::NoFrame);
    tileStrip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tileStrip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tileStrip_->setWidgetResizable(true);
    tileStrip_->viewport()->setAutoFillBackground(false);
    auto* tiles = new QWidget;
    tileRow_ = new QHBoxLayout(tiles);
    tileRow_->setContentsMargins(0, 0, 0, 0);
    tileRow_->setSpacing(10);
    // This stretch must stay the last item: refreshTiles removes everything before it and inserts
    // tiles ahead of it.
    tileRow_->addStretch(1);
    tileStrip_->setWidget(tiles);
    tiles->setAutoFillBackground(false);
    layout->addWidget(tileStrip_);
    return new VexoGlassCard(14, 14, inner);
}

QWidget* VexoFeedbackSheet::makeErrorBanner() {
    errorBanner_ = new VexoRoundedPanel(VexoPanelText::withOpacity(VexoGlassTokens::danger(), 0.22), 10);
    errorBanner_->setObjectName("errorBanner");
    auto* layout = row(errorBanner_, 8, 10);
    auto* symbol = new QLabel;
    symbol->setPixmap(VexoSymbolIcons::pixmap("exclamationmark.triangle.fill", 14, VexoGlassTokens::warning(),
                                              qApp ? qApp->devicePixelRatio() : 1.0));
    symbol->setFixedSize(14, 14);
    layout->addWidget(symbol, 0, Qt::AlignVCenter);
    errorText_ = VexoPanelText::label({}, VexoTextStyles::font(VexoTextStyle::caption), white(), Wrap::words);
    errorText_->setObjectName("errorText");
    layout->addWidget(errorText_, 1);
    return errorBanner_;
}

QWidget* VexoFeedbackSheet::makeSendRow() {
    auto* send = new QWidget;
    auto* layout = row(send, 10);
    auto* browser = new VexoGlassSymbolButton("safari", text("Open in Browser", "Tarayıcıda Aç"), VexoTextStyles::font(VexoTextStyle::caption));
    browser->setObjectName("openInBrowserButton");
    connect(browser, &QAbstractButton::clicked, this, [this] { openInBrowser(); });
    layout->addWidget(browser);
    layout->addStretch(1);
    auto* version =
        VexoPanelText::label(qt(appName_ + " v" + version_.shortVersion),
                             VexoFonts::monospaced(VexoTextStyles::points(VexoTextStyle::caption2), QFont::Normal),
                             VexoGlassTokens::textMuted());
    version->setObjectName("versionText");
    layout->addWidget(version);
    sendButton_ = new VexoProminentButton(text("Send Feedback", "Geri Bildirimi Gönder"),
                                          VexoProductPaletteColors::accentColor(palette_));
    sendButton_->setObjectName("sendButton");
    connect(sendButton_, &QAbstractButton::clicked, this, [this] { submitFeedback(); });
    layout->addWidget(sendButton_);
    return send;
}

QWidget* VexoFeedbackSheet::makeReceiptCard() {
    auto* inner = new QWidget;
    auto* layout = column(inner, 12);
    auto* top = new QWidget;
    auto* topLayout = row(top, 8);
    auto* seal = new QLabel;
    seal->setPixmap(VexoSymbolIcons::pixmap("checkmark.seal.fill", 24, VexoGlassTokens::success(),
                                            qApp ? qApp->devicePixelRatio() : 1.0));
    seal->setFixedSize(24, 24);
    topLayout->addWidget(seal);
    topLayout->addWidget(VexoPanelText::label(
                             text("Thank you for sharing!", "Zaman ayırıp yazdığınız için teşekkürler!"),
                             VexoTextStyles::font(VexoTextStyle::headline, QFont::Bold), white(), Wrap::words),
                         1);
    layout->addWidget(top);
    receiptMessage_ = VexoPanelText::label({}, VexoTextStyles::font(VexoTextStyle::callout), VexoGlassTokens::textSecondary(), Wrap::words);
    receiptMessage_->setObjectName("receiptMessage");
    layout->addWidget(receiptMessage_);

    auto* reference = new QWidget;
    auto* referenceLayout = row(reference, 10);
    auto* chip = new VexoRoundedPanel(VexoGlassTokens::surface2(), 8);
    auto* chipLayout = row(chip, 0);
    chipLayout->setContentsMargins(10, 5, 10, 5);
    referenceChip_ = VexoPanelText::label({}, VexoFonts::monospaced(VexoTextStyles::points(VexoTextStyle::caption), QFont::Bold), white());
    referenceChip_->setObjectName("referenceChip");
    // The reference code can be selected with the mouse, so the user can copy it.
    referenceChip_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chipLayout->addWidget(referenceChip_);
    referenceLayout->addWidget(chip);
    attachmentsText_ = VexoPanelText::label({}, VexoTextStyles::font(VexoTextStyle::caption), VexoGlassTokens::textSecondary());
    attachmentsText_->setObjectName("attachmentsText");
    referenceLayout->addWidget(attachmentsText_);
    referenceLayout->addStretch(1);
    layout->addWidget(reference);

    auto* actions = new QWidget;
    auto* actionsLayout = row(actions, 8);
    actionsLayout->setContentsMargins(0, 4, 0, 0);
    auto* again = new VexoGlassSymbolButton({}, text("Send Another Note", "Yeni Bildirim Gönder"), VexoTextStyles::font(VexoTextStyle::caption));
    again->setObjectName("startOverButton");
    connect(again, &QAbstractButton::clicked, this, [this] { startOver(); });
    actionsLayout->addWidget(again);
    actionsLayout->addStretch(1);
    // Done appears only when the sheet can be closed; Send Another Note is always shown.
    if (onClose_) {
        auto* done = new VexoProminentButton(text("Done", "Tamam"), VexoProductPaletteColors::accentColor(palette_));
        done->setObjectName("doneButton");
        connect(done, &QAbstractButton::clicked, this, [this] { onClose_(); });
        actionsLayout->addWidget(done);
    }
    layout->addWidget(actions);
    auto* card = new VexoGlassCard(20, 14, inner);
    card->setObjectName("receiptCard");
    return card;
}

QWidget* VexoFeedbackSheet::makeTile(const VexoFeedbackScreenshot& screenshot) {
    auto* tile = new VexoRoundedPanel(VexoGlassTokens::surface1(), 10);
    tile->setObjectName("screenshotTile");
    tile->setFixedWidth(kTileWidth);
    auto* layout = column(tile, 4, 6);
    // The format is detected from the bytes. Undecodable data gives a tile without a thumbnail
    // that still has its size label and remove button.
    const QImage image = QImage::fromData(QByteArray::fromStdString(screenshot.data));
    if (!image.isNull()) {
        auto* thumbnail = new Thumbnail(image, tile);
        thumbnail->setObjectName("thumbnail");
        layout->addWidget(thumbnail);
    }
    auto* bottom = new QWidget;
    auto* bottomLayout = row(bottom, 4);
    bottomLayout->addWidget(
        VexoPanelText::label(qt(screenshot.formattedSize()),
                             VexoFonts::monospaced(VexoTextStyles::points(VexoTextStyle::caption2), QFont::Normal),
                             VexoGlassTokens::textMuted()));
    bottomLayout->addStretch(1);
    auto* remove = new VexoPlainSymbolButton("xmark.circle.fill", 12, VexoGlassTokens::danger());
    remove->setObjectName("removeScreenshot");
    remove->setAccessibleName(text("Remove", "Kaldır"));
    // The id is copied because screenshot refers into the state's list, which later edits replace.
    const UUID id = screenshot.id;
    connect(remove, &QAbstractButton::clicked, this, [this, id] { removeScreenshot(id); });
    bottomLayout->addWidget(remove);
    layout->addWidget(bottom);
    return tile;
}

void VexoFeedbackSheet::refresh() {
    const auto& state = *state_;
    for (QWidget* widget : chips_) {
        // The cast holds because makeTopicCard fills chips_ only with TopicChip instances.
        auto* chip = static_cast<TopicChip*>(widget);
        chip->setSelected(chip->kind() == state.kind());
    }
    // Setting text only when it differs keeps the cursor and selection of a field the user is
    // typing in.
    const auto setField = [](QLineEdit* field, const std::string& value) {
        if (field->text().toStdString() != value) field->setText(QString::fromStdString(value));
    };
    setField(emailField_, state.email());
    setField(nameField_, state.senderName());
    setField(subjectField_, state.subject());
    // The same check for the editor; it also stops setPlainText from echoing the text back through
    // textChanged on every refresh.
    if (messageEditor_->toPlainText().toStdString() != state.message())
        messageEditor_->setPlainText(QString::fromStdString(state.message()));

    statusHint_->setVisible(state.statusHint().has_value());
    statusHint_->setText(qt(state.statusHint().value_or("")));
    refreshTiles();
    errorBanner_->setVisible(state.errorMessage().has_value());
    errorText_->setText(qt(state.errorMessage().value_or("")));
    sendButton_->setBusy(state.isSubmitting());
    // The button is disabled while sending, so a second click cannot start a second upload.
    sendButton_->setEnabled(!state.isSubmitting());
    sendButton_->setText(state.isSubmitting() ? text("Sending…", "Gönderiliyor…")
                                              : text("Send Feedback", "Geri Bildirimi Gönder"));
    // The label changes length between "Send Feedback" and "Sending…", so the layout must measure
    // the button again.
    sendButton_->updateGeometry();
    refreshReceipt();
}

void VexoFeedbackSheet::refreshTiles() {
    const auto& screenshots = state_->screenshots();
    std::vector<UUID> ids;
    for (const auto& screenshot : screenshots) ids.push_back(screenshot.id);
    // Visibility is set before the early return, so an emptied list still hides the strip.
    tileStrip_->setVisible(!screenshots.empty());
    // Tiles are rebuilt only when the id list changes, in content or in order.
    if (ids == shownTiles_) return;
    shownTiles_ = ids;
    while (tileRow_->count() > 1) {
        QLayoutItem* item = tileRow_->takeAt(0);
        // deleteLater defers deletion to the event loop. The click on a tile's remove button is
        // what leads here, so that button must outlive the handler now running.
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    int index = 0;
    int height = 0;
    for (const auto& screenshot : screenshots) {
        QWidget* tile = makeTile(screenshot);
        tileRow_->insertWidget(index++, tile);
        height = std::max(height, tile->sizeHint().height());
    }
    // Fixed to the tallest tile; with no tiles this is 0, and the strip is hidden anyway.
    tileStrip_->setFixedHeight(height);
    VexoPanelText::alignLabelsToLeadingEdge(*tileStrip_, layoutDirection());
}

void VexoFeedbackSheet::refreshReceipt() {
    const auto& receipt = state_->receipt();
    receiptCard_->setVisible(receipt.has_value());
    composer_->setVisible(!receipt.has_value());
    if (!receipt) return;
    receiptMessage_->setText(qt(receipt->message));
    referenceChip_->setText(text("Reference", "Takip Kodu") + QStringLiteral(": ") + qt(receipt->referenceCode));
    // The attachment count is shown only when at least one screenshot was sent.
    attachmentsText_->setVisible(receipt->attachmentsCount >= 1);
    attachmentsText_->setText(QStringLiteral("\U0001F4F8 ") + QString::number(receipt->attachmentsCount));
}

std::string VexoFeedbackSheet::mimeTypeForFile(const std::string& filename) {
    // The extension is whatever follows the last dot, lowercased, so "Shot.JPEG" gives image/jpeg.
    // No dot, an empty extension or an unknown one gives image/png.
    const auto dot = filename.find_last_of('.');
    const std::string extension =
        dot == std::string::npos ? std::string() : UnicodeText::lowercased(std::string_view(filename).substr(dot + 1));
    if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
    if (extension == "webp") return "image/webp";
    if (extension == "gif") return "image/gif";
    return "image/png";
}

void VexoFeedbackSheet::pasteFromClipboard() {
    // Any earlier error is cleared first, so only this attempt's outcome shows.
    state_->setErrorMessage(std::nullopt);
    // The count is checked before the clipboard is read.
    if (state_->screenshots().size() >= static_cast<std::size_t>(VexoFeedbackService::maxScreenshots)) {
        state_->setErrorMessage(VexoFeedbackError::tooManyScreenshots(VexoFeedbackService::maxScreenshots).description());
        return;
    }
    auto screenshot = VexoFeedbackPasteboardReader::read(*environment_.clipboard, environment_.now());
    if (!screenshot) {
        // An empty clipboard is reported as a status hint, not as an error.
        state_->setStatusHint(
            vexoText("No image found on the clipboard right now. Take a screenshot first, then click Paste.",
                     "Panoda görsel bulunamadı. Önce ekran görüntüsü alıp ardından Panodan Yapıştır'a tıklayın.",
                     language_));
        return;
    }
    // Clipboard images are checked for size only after they are read, since they are already in
    // memory.
    if (screenshot->data.size() > static_cast<std::size_t>(VexoFeedbackService::maxScreenshotBytes)) {
        state_->setErrorMessage(VexoFeedbackError::screenshotTooLarge(5).description());
        return;
    }
    // The state holds the list by value: copy it, append, then store, which emits changed once.
    auto screenshots = state_->screenshots();
    screenshots.push_back(std::move(*screenshot));
    state_->setScreenshots(std::move(screenshots));
    state_->setStatusHint(vexoText("Screenshot pasted from clipboard.", "Panodaki ekran görüntüsü eklendi.", language_));
}

void VexoFeedbackSheet::pickScreenshotsFromDisk() {
    state_->setErrorMessage(std::nullopt);
    const auto files = environment_.fileDialog->chooseImages(this, text("Choose Image…", "Görsel Seç…"));
    // A cancelled dialog changes nothing.
    if (!files) return;
    const auto limit = static_cast<std::uintmax_t>(VexoFeedbackService::maxScreenshotBytes);
    for (const auto& file : *files) {
        // The count is checked before each file. Files accepted before the limit stay; the rest
        // are dropped with an error.
        if (state_->screenshots().size() >= static_cast<std::size_t>(VexoFeedbackService::maxScreenshots)) {
            state_->setErrorMessage(
                VexoFeedbackError::tooManyScreenshots(VexoFeedbackService::maxScreenshots).description());
            return;
        }
        // The size is judged before anything is read, so a huge file is never loaded; what is
        // not a regular file (a folder, a pipe, a device) counts as unreadable.
        std::error_code error;
        // These overloads report failure through error instead of throwing.
        if (!std::filesystem::is_regular_file(file, error)) continue;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        // Unreadable and empty files are skipped without a message.
        if (error || size == 0) continue;
        if (size > limit) {
            state_->setErrorMessage(VexoFeedbackError::screenshotTooLarge(5).description());
            continue;
        }
        auto bytes = readBounded(file, limit);
        if (!bytes || bytes->empty()) continue;
        if (bytes->size() > limit) {  // grew since it was measured
            state_->setErrorMessage(VexoFeedbackError::screenshotTooLarge(5).description());
            continue;
        }
        const std::string filename = file.filename().string();
        auto screenshots = state_->screenshots();
        // Files keep their own name, and their type comes from the extension.
        screenshots.push_back({UUID::random(), filename, mimeTypeForFile(filename), std::move(*bytes)});
        state_->setScreenshots(std::move(screenshots));
    }
}

void VexoFeedbackSheet::removeScreenshot(const UUID& id) {
    auto screenshots = state_->screenshots();
    // An id that matches no screenshot leaves the list as it was, but the list is still stored
    // again.
    std::erase_if(screenshots, [&](const VexoFeedbackScreenshot& screenshot) { return screenshot.id == id; });
    state_->setScreenshots(std::move(screenshots));
}

void VexoFeedbackSheet::submitFeedback() {
    state_->setErrorMessage(std::nullopt);
    // Submitting is set before the job starts, so refresh disables the send button at once.
    state_->setSubmitting(true);
    struct Upload {
        std::string appName;
        VexoAppVersion version;
        VexoLanguage language;
        std::optional<std::string> baseURL;
        VexoFeedbackKind kind;
        std::string email, senderName, subject, message;
        std::vector<VexoFeedbackScreenshot> screenshots;
    };
    // A snapshot of the fields, so the background job never reads state_ while the user keeps
    // editing.
    auto upload = std::make_shared<Upload>(Upload{appName_, version_, language_, baseURL_, state_->kind(), state_->email(),
                                                  state_->senderName(), state_->subject(), state_->message(),
                                                  state_->screenshots()});
    auto session = environment_.session;
    // Shared copies keep the session and state alive even if the sheet is destroyed during the
    // upload.
    auto state = state_;
    environment_.runInBackground([upload, session, state]() mutable {
        std::optional<VexoFeedbackReceipt> receipt;
        std::optional<VexoFeedbackError> failure;
        try {
            // Only VexoFeedbackError is caught here and turned into an error message.
            receipt = VexoFeedbackService::submit(upload->appName, upload->version, upload->kind, upload->email,
                                                  upload->senderName, upload->subject, upload->message,
                                                  upload->screenshots, upload->language, upload->baseURL, *session);
        } catch (const VexoFeedbackError& error) {
            failure = error;
        }
        // The state is released on the main thread, where it lives.
        QMetaObject::invokeMethod(
            qApp,
            [state = std::move(state), receipt = std::move(receipt), failure = std::move(failure)] {
                // Submitting always ends first; then either the receipt or the error message is
                // stored.
                state->setSubmitting(false);
                if (receipt) {
                    state->setReceipt(*receipt);
                } else if (failure) {
                    state->setErrorMessage(failure->description());
                }
            },
            Qt::QueuedConnection);
    });
}

// Clears the receipt, subject, message, screenshots and error, but keeps the kind, email and name
// for the next note.
void VexoFeedbackSheet::startOver() {
    state_->setReceipt(std::nullopt);
    state_->setSubject({});
    state_->setMessage({});
    state_->setScreenshots({});
    state_->setErrorMessage(std::nullopt);
}

void VexoFeedbackSheet::openInBrowser() {
    // Only the chosen kind comes from the form; the typed fields are not passed to the browser.
    VexoFeedbackService::openInBrowser(appName_, version_, state_->kind(), language_, baseURL_, environment_.openURL);
}

}  // namespace vexo
