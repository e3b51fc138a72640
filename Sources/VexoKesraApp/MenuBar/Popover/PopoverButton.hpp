#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QString>

namespace vexo {

/// A button with a symbol and/or a title, in one of the popover's looks: the kit's glass or
/// primary button, a plain one (no chrome), or a plain one on a rounded fill with an edge.
class PopoverButton : public QAbstractButton {
public:
    enum class Chrome { none, glass, primary, filled };

    struct Look {
        Chrome chrome = Chrome::none;
        /// The glass button's active look.
        bool isActive = false;
        /// The `filled` chrome.
        QColor fill;
        QColor edge;
        double cornerRadius = 0;
        /// Left and right, then top and bottom; the glass and primary looks bring their own.
        QMarginsF padding;
        QFont font;
        QColor color;
        /// Takes all the width a layout offers, its content centred.
        bool expands = false;
    };

    explicit PopoverButton(Look look, QWidget* parent = nullptr);

    const Look& look() const { return look_; }
    void setLook(Look look);
    /// The symbol before the title; empty for none.
    void setSymbol(const QString& symbolName);
    const QString& symbol() const { return symbol_; }
    void setTitle(const QString& title);
    QString title() const { return text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMarginsF padding() const;
    QFont font() const;
    QColor color() const;
    double radius() const;

    Look look_;
    QString symbol_;
};

}  // namespace vexo
