#pragma once

#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/StorageSidePresenter.hpp"

class QVBoxLayout;

namespace vexo {

class KesraBarMeterView;
class KesraSymbolLabel;
class KesraTextLabel;

/// The content of the mounted-volumes card: the title and one row per volume in the snapshot's
/// order (name, mount path, used / total and share, fill bar). Rows are reused while the number
/// of volumes stays the same.
class MountedVolumesCardView : public QWidget {
public:
    explicit MountedVolumesCardView(QWidget* parent = nullptr);
    void setModel(const StorageSidePresenter::Volumes& model);

    struct Row {
        QWidget* panel;
        KesraTextLabel* name;
        KesraTextLabel* mountPath;
        KesraTextLabel* usage;
        KesraBarMeterView* bar;
    };
    const std::vector<Row>& rows() const { return rows_; }

private:
    Row makeRow();

    QVBoxLayout* stack_;
    KesraSymbolLabel* title_;
    std::vector<Row> rows_;
};

}  // namespace vexo
