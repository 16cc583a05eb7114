/*
 * Sorts related files into four tabs by visit result and paints the row of tabs with a count on
 * each. visitTabOf is the one rule for where a file belongs; the counts and the filtered list both
 * go through it, so a tab's number equals the length of its list for the same files. A tap only
 * reports the tab's index to the callback; the highlight moves when showState receives a state
 * with the new visitTab.
 */
#include "features/file_list/visit_status_tabs.h"

#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"

namespace kelvaro::file_list {

// The position in this array is the tab number visitTabOf returns, so both must keep the same
// order. It is built on the first call and shared by reference afterwards.
const std::array<VisitTabLook, kVisitTabCount> &visitTabLooks() {
    static const std::array<VisitTabLook, kVisitTabCount> looks{{
        {QStringLiteral("بررسی نشده"), AppIcon::fileQuestion},
        {QStringLiteral("مناسب نیست"), AppIcon::emoticonSad},
        {QStringLiteral("بازدید شد"), AppIcon::eye},
        {QStringLiteral("بیعانه دریافت شد"), AppIcon::cash},
    }};
    return looks;
}

// A missing result and unknown both give 0, so each item lands in exactly one tab and the four
// counts add up to the size of the list.
int visitTabOf(const std::optional<VisitResult> &result) {
    if (!result) return 0;
    switch (*result) {
        case VisitResult::notSuitable:
            return 1;
        case VisitResult::visited:
            return 2;
        case VisitResult::partPaid:
            return 3;
        case VisitResult::unknown:
            break;
    }
    return 0;
}

// Copies the matching items; a tab number outside 0 to 3 matches nothing and gives an empty list.
std::vector<FileItem> visitTabItems(const std::vector<FileItem> &items, int tab) {
    std::vector<FileItem> out;
    for (const FileItem &item : items)
        if (visitTabOf(item.visitResult) == tab) out.push_back(item);
    return out;
}

std::array<int, kVisitTabCount> visitTabCounts(const std::vector<FileItem> &items) {
    std::array<int, kVisitTabCount> counts{};
    for (const FileItem &item : items) ++counts[std::size_t(visitTabOf(item.visitResult))];
    return counts;
}

// One tab: the icon and label on one line, the count below; the selected tab carries a white
// pill under its count and a white line along its foot.
class VisitStatusTab : public Tappable {
public:
    VisitStatusTab(const VisitTabLook &look, QWidget *parent) : Tappable(parent), look_(look) {
        setObjectName(QStringLiteral("visitStatusTab"));
        setMinimumHeight(60);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(look.label);
    }
    void showTab(int count, bool selected, const QColor &theme) {
        count_ = count;
        selected_ = selected;
        theme_ = theme;
        setProperty("selected", selected);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont font = appFont(15);
        const QFontMetricsF metrics(font);
        // The 30 leaves room for the icon (20), the gap (4) and a little edge. With a width of 200
        // and a label of 100, the line is 124 wide and starts at 38: text from 38 to 138, icon
        // from 142 to 162. With a width of 120 the same label is cut to 90 and elided.
        const double textWidth = std::min<double>(metrics.horizontalAdvance(look_.label), width() - 30);
        const double lineWidth = textWidth + 24;
        const double x0 = (width() - lineWidth) / 2;
        // Right to left: the icon first, at the right.
        paintIcon(p, QRectF(x0 + lineWidth - 20, 8, 20, 20), look_.icon, Qt::white);
        p.setPen(Qt::white);
        p.setFont(font);
        p.drawText(QRectF(x0, 4, textWidth, 28), Qt::AlignCenter,
                   metrics.elidedText(look_.label, Qt::ElideRight, textWidth));
        const QRectF countBox((width() - 60) / 2.0, 34, 60, 22);
        if (selected_) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(countBox, 11, 11);
            p.drawRect(QRectF(0, height() - 3, width(), 3));
        }
        // On the white pill the number takes the bar's colour; white would vanish there.
        p.setPen(selected_ ? theme_ : QColor(Qt::white));
        p.setFont(appFont(14, false, QStringLiteral("roboto")));
        p.drawText(countBox, Qt::AlignCenter, QString::number(count_));
    }

private:
    VisitTabLook look_;
    int count_ = 0;
    bool selected_ = false;
    QColor theme_;
};

VisitStatusTabs::VisitStatusTabs(std::function<void(int)> chosen, QWidget *parent)
    : QWidget(parent), chosen_(std::move(chosen)), colour_(AppColors::systemBar) {
    setObjectName(QStringLiteral("visitStatusTabs"));
    setFixedHeight(64);
    setLayoutDirection(Qt::RightToLeft);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < kVisitTabCount; ++i) {
        auto *tab = new VisitStatusTab(visitTabLooks()[std::size_t(i)], this);
        // The index is captured by value because the loop variable is gone by the time of a tap.
        tab->onTap = [this, i] {
            if (chosen_) chosen_(i);
        };
        row->addWidget(tab, 1);
        tabs_[std::size_t(i)] = tab;
    }
}

void VisitStatusTabs::showState(const FileListState &state) {
    colour_ = state.actionBarColor.value_or(AppColors::systemBar);
    counts_ = visitTabCounts(state.files);
    // An index out of range still selects a tab: 7 becomes 3 and -1 becomes 0.
    selected_ = std::clamp(state.visitTab, 0, kVisitTabCount - 1);
    for (int i = 0; i < kVisitTabCount; ++i)
        tabs_[std::size_t(i)]->showTab(counts_[std::size_t(i)], i == selected_, colour_);
    update();
}

Tappable *VisitStatusTabs::tab(int index) const {
    return index >= 0 && index < kVisitTabCount ? tabs_[std::size_t(index)] : nullptr;
}

void VisitStatusTabs::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), colour_);
}

}  // namespace kelvaro::file_list
