#pragma once
// The body of a related-files list: four tabs by the visit result the agent recorded for each
// pair (not reviewed, not suitable, visited, deposit received), each with the number of shown
// items of its kind; below them the list body shows the items of the selected tab only.
//
//   auto *tabs = new VisitStatusTabs([&](int tab) { holder.add(FileListVisitTabChosen{tab}); });
//   tabs->showState(state);
//   body->setState(state, visitTabItems(state.files, state.visitTab));

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "common/widgets/icons.h"
#include "common/widgets/small_controls.h"
#include "features/shared/file_list_state.h"

namespace kelvaro::file_list {

using file_views::FileItem;
using file_views::FileListState;
using file_views::VisitResult;

inline constexpr int kVisitTabCount = 4;

struct VisitTabLook {
    QString label;
    AppIcon icon = AppIcon::none;
};
// The tabs in their order: "بررسی نشده", "مناسب نیست", "بازدید شد", "بیعانه دریافت شد".
const std::array<VisitTabLook, kVisitTabCount> &visitTabLooks();

// The tab of a visit result: 0 for unknown or none, 1 not suitable, 2 visited, 3 deposit.
int visitTabOf(const std::optional<VisitResult> &result);
// The items of one tab, in list order.
std::vector<FileItem> visitTabItems(const std::vector<FileItem> &items, int tab);
std::array<int, kVisitTabCount> visitTabCounts(const std::vector<FileItem> &items);

class VisitStatusTab;

class VisitStatusTabs : public QWidget {
    Q_OBJECT
public:
    explicit VisitStatusTabs(std::function<void(int tab)> chosen, QWidget *parent = nullptr);
    void showState(const FileListState &state);

    int selectedTab() const { return selected_; }
    int countOf(int tab) const { return counts_[std::size_t(tab)]; }
    Tappable *tab(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void(int)> chosen_;
    std::array<VisitStatusTab *, kVisitTabCount> tabs_{};
    std::array<int, kVisitTabCount> counts_{};
    int selected_ = 0;
    QColor colour_;
};

}  // namespace kelvaro::file_list
