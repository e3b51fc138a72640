#pragma once

#include <QWidget>

namespace vexo {

/// Hosts one content widget edge to edge. Its presses act on the first click even in an inactive
/// window (as X11 delivers them) and never move the window: a press that the content leaves alone
/// stops here instead of reaching a window that moves by its background.
class VexoFirstClickHostingView : public QWidget {
public:
    explicit VexoFirstClickHostingView(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* content_;
};

}  // namespace vexo
