#pragma once
// The management rows of the district and hashtag pages: the icon, the title, the count of the
// files that name the entry in a FileCountBadge, and a strip of action buttons that a menu button
// slides open in 150 ms. The row counts once, just after it is built; a list keeps at most one
// strip open through OneOpenRow.

#include <QColor>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/widgets/icons.h"
#include "common/widgets/small_controls.h"

class QVariantAnimation;

namespace kelvaro {

class AppText;

// The number in white "roboto" digits on #0D47A1, 25 high, at least 25 wide, 8 on each side.
class FileCountBadge : public QWidget {
    Q_OBJECT
public:
    explicit FileCountBadge(std::uint64_t count, QWidget *parent = nullptr);
    std::uint64_t count() const { return count_; }
    void setCount(std::uint64_t count);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::uint64_t count_;
};

struct VocabularyRowAction {
    AppIcon icon = AppIcon::none;
    QColor colour;
    std::function<void()> onTap;
};

class VocabularyRow;

struct VocabularyRowOptions {
    AppIcon icon = AppIcon::none;
    QColor iconColour;
    QString title;
    std::optional<QColor> titleColour;
    std::optional<QColor> background;
    QColor menuColour;
    // Gaps: 10 before the first button, 20 after each.
    std::vector<VocabularyRowAction> actions;
    int height = 55;
    // Counts the entry's files; run once, just after the row is built.
    std::function<std::uint64_t()> count;
    std::function<void(std::uint64_t)> onCounted;
    // The strip opened.
    std::function<void(VocabularyRow *)> onExpanded;
    // A tap that no button takes.
    std::function<void()> onTap;
};

class VocabularyRow : public Tappable {
    Q_OBJECT
public:
    explicit VocabularyRow(VocabularyRowOptions options, QWidget *parent = nullptr);

    // The strip opens or closes (no value: flips); opening tells onExpanded.
    void toggle(std::optional<bool> open = std::nullopt);
    bool expanded() const { return expanded_; }
    bool needsCount() const { return needsCount_; }
    bool counting() const { return counting_; }
    std::uint64_t count() const { return count_; }
    // Shown only when the count is above 0 and no count runs.
    FileCountBadge *badge() const { return badge_; }
    // 10 wide when the count is above 0 or a count runs, else 0.
    QWidget *badgeGap() const { return badgeGap_; }
    RoundIconButton *menuButton() const { return menu_; }
    RoundIconButton *actionButton(int index) const;
    // The width of the strip's gaps and buttons now (0 while closed).
    int stripWidth() const;
    // What an action button or a tap on the row runs, for rows that know themselves only once made.
    void setActionHandler(int index, std::function<void()> handler);
    void setTapHandler(std::function<void()> handler);
    // Runs the count now (the row does it by itself once after it is built).
    void runCount();

private:
    void showCount();
    void animate(bool open);

    VocabularyRowOptions options_;
    bool needsCount_ = true;
    bool counting_ = false;
    std::uint64_t count_ = 0;
    bool expanded_ = false;
    FileCountBadge *badge_ = nullptr;
    QWidget *badgeGap_ = nullptr;
    QWidget *strip_ = nullptr;
    int stripFull_ = 0;
    std::vector<RoundIconButton *> buttons_;
    RoundIconButton *menu_ = nullptr;
    QVariantAnimation *slide_ = nullptr;
};

// Remembers the row whose strip opened last and closes it when another one opens.
class OneOpenRow {
public:
    void opened(VocabularyRow *row);
    VocabularyRow *current() const { return current_; }

private:
    QPointer<VocabularyRow> current_;
};

}  // namespace kelvaro
