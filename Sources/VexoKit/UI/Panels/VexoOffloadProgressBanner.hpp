#pragma once

#include <functional>
#include <vector>

#include <QRectF>
#include <QStringList>
#include <QWidget>

#include "VexoKit/UI/Panels/VexoOffloadProgressBannerPresenter.hpp"

namespace vexo {

class VexoActivityIndicator;
class VexoStyledButton;

/// The live card of one VexoMemra offload run: status glyph, step counter, phase title, sizes,
/// percentage, progress bar, detail line and, in the full form, the four step capsules, all in
/// the run's accent colour. A Cancel button shows while the run goes when `onCancel` is given, a
/// close button once it stopped when `onDismiss` is given. It keeps nothing of its own: hosts
/// hand it each new progress record (and drop it when there is none). Its height follows its
/// width (the step capsules wrap on a narrow card).
class VexoOffloadProgressBanner : public QWidget {
public:
    VexoOffloadProgressBanner(const VexoMemraOffloadLiveProgress& progress, VexoLanguage language, bool compact,
                              std::function<void()> onCancel = {}, std::function<void()> onDismiss = {},
                              QWidget* parent = nullptr);

    void setProgress(const VexoMemraOffloadLiveProgress& progress);
    void setLanguage(VexoLanguage language);
    void setOnCancel(std::function<void()> onCancel);
    void setOnDismiss(std::function<void()> onDismiss);

    const VexoMemraOffloadLiveProgress& progress() const { return progress_; }
    const VexoOffloadProgressBannerPresenter::Model& model() const { return model_; }

    /// Where each part lies on a card `width` points wide, left to right.
    struct Geometry {
        QRectF glyph;
        QRectF counter;
        QRectF phase;
        QRectF sizes;
        QRectF percentage;
        QRectF action;
        QRectF bar;
        QRectF detail;
        QStringList detailLines;
        int stepColumns = 1;
        std::vector<QRectF> steps;
        qreal height = 0;
    };
    Geometry geometry(qreal width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // Its parts, for tests.
    VexoActivityIndicator* activityIndicator() const { return indicator_; }
    VexoStyledButton* cancelButton() const { return cancel_; }
    QWidget* dismissButton() const { return dismiss_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void placeChildren();
    bool rightToLeft() const { return language_.isRTL(); }

    VexoMemraOffloadLiveProgress progress_;
    VexoLanguage language_;
    bool compact_;
    std::function<void()> onCancel_;
    std::function<void()> onDismiss_;
    VexoOffloadProgressBannerPresenter::Model model_;

    VexoActivityIndicator* indicator_ = nullptr;
    VexoStyledButton* cancel_ = nullptr;
    QWidget* dismiss_ = nullptr;
};

}  // namespace vexo
