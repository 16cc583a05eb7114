#pragma once
// Three small display pieces the pickers and the file view share: the selectable OptionChip,
// the InfoPairRow (two label-over-value columns) and the TitledChipGrid (a title over rows of
// three text chips).

#include <QColor>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace kelvaro {

struct ChipOption {
    // Identifies the chip among its siblings.
    QVariant value;
    QString title;
};

struct OptionChipOptions {
    ChipOption option;
    bool initiallySelected = false;
    bool disabled = false;
    // The selection is the parent's: isSelected answers it and the chip's own flag plays no part.
    bool controlled = false;
    std::function<bool()> isSelected;
    std::function<void()> onTap;
    // A title too wide for the pill wraps onto this many lines at most.
    int maxLines = 1;
    // The space around the pill on each side; none: 2 all round.
    std::optional<QMargins> gaps = std::nullopt;
};

// A pill rounded 22.5, 2 from its neighbours, its title in size 16 with 8 above and below:
// dark blue with white text when selected, the theme's neutral colours otherwise, its disabled
// colours when disabled. The fill eases to a new colour over 120 ms.
class OptionChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFillMs = 120;

    explicit OptionChip(OptionChipOptions options, QWidget *parent = nullptr);

    const ChipOption &option() const { return options_.option; }
    bool selected() const;
    bool disabled() const { return options_.disabled; }
    // The fill painted now (moving while the change animates) and the one it moves to.
    QColor fill() const { return fill_; }
    QColor targetFill() const;
    QColor textColour() const;
    // Reads the selection again (a controlled chip's parent calls it after a change).
    void refresh();
    // As a tap: ignored while disabled; flips the own flag unless controlled, then onTap.
    void tap();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return options_.maxLines > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QMargins gaps() const;
    int linesFor(int width) const;

    OptionChipOptions options_;
    bool own_;
    QColor fill_;
    QVariantAnimation *animation_;
};

// A full-width row 60 high: two columns of equal width, 5 apart, each a label band 23 high in
// the label colour (label size 14) over the value (size 18, bold).
class InfoPairRow : public QWidget {
    Q_OBJECT
public:
    InfoPairRow(QColor labelColor, const QString &label1, const QString &value1, const QString &label2,
                const QString &value2, QWidget *parent = nullptr);
};

// 5 of space, the title (18, bold), 5 of space, the items three to a row (rows 40 high with 3
// at both ends; each chip a third, 35 high, rounded 17.5, 2 from its neighbours, its text
// centred in size 16), and 10 of space at the end.
class TitledChipGrid : public QWidget {
    Q_OBJECT
public:
    TitledChipGrid(const QStringList &items, const QString &title, QColor chipColor, QColor titleColor,
                   QWidget *parent = nullptr);
    int rowCount() const { return rows_; }

private:
    int rows_ = 0;
};

}  // namespace kelvaro
