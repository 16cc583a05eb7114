#pragma once
// The row of the six colour labels the file editor and the search filter share: a card 60 high
// holding six equal cells, each a dot in its label's colour (34 outside, 22 inside); the
// selected label's dot carries the check. A tap reports the label, then marks it.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

namespace kelvaro {
class ColorDot;
}

namespace kelvaro::file_views {

// The labels in the row's child order: with right-to-left layout 6 stands at the right end.
inline constexpr std::array<int, 6> kLabelRowOrder{6, 5, 4, 3, 2, 1};

class FileLabelColorRow : public QWidget {
    Q_OBJECT
public:
    FileLabelColorRow(std::int64_t selected, std::function<void(int label)> onChosen, QWidget *parent = nullptr);

    std::int64_t selectedLabel() const { return selected_; }
    // The host's file changed (a new file after a save): its label becomes the selection.
    void setSelectedLabel(std::int64_t label);
    ColorDot *dot(int label) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::int64_t selected_;
    std::function<void(int)> onChosen_;
    std::array<ColorDot *, 6> dots_{};
};

}  // namespace kelvaro::file_views
