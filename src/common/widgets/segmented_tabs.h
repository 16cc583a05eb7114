#pragma once
// A bar of equal segments with a coloured indicator that slides to the chosen one.

#include <QColor>
#include <QMargins>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "common/widgets/icons.h"

class QVariantAnimation;

namespace kelvaro {

struct SegmentedTabsOptions {
    std::optional<QColor> indicatorColour;
    std::optional<QColor> background;
    double width = 400;
    QStringList labels;
    std::optional<std::vector<AppIcon>> icons;
    std::optional<std::vector<int>> counts;
    std::function<void(int)> onChanged;
    double radius = 10;
    QMargins margin;
    std::optional<QMargins> padding;
    double elevation = 0;
    int selected = 0;
    // How long the indicator slides to a newly chosen segment.
    int slideMs = 200;
    // The bar's height; none: 50, or 55 with counts.
    std::optional<int> height;
};

class SegmentedTabs : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedTabs(SegmentedTabsOptions options, QWidget *parent = nullptr);

    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    double segmentWidth() const;
    // Distance of the indicator's right edge from the inside's right edge (animated).
    double indicatorOffsetFromRight() const { return indicator_; }
    // The rectangle of segment i in this widget's coordinates.
    QRectF segmentRect(int index) const;
    int barHeight() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF inside() const;
    QMargins padding() const;

    SegmentedTabsOptions options_;
    int selected_;
    double indicator_;
    QVariantAnimation *slide_;
};

}  // namespace kelvaro
