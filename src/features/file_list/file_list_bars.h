#pragma once
// The bars of the file list page: the title's trade-type chip, the binder list's bar stack (its
// main bar, quick search and colour labels, and the place of the selection bar), the
// property-type tab strip, a search result's chips and actions, and the channel bar. Each bar
// shows what the list state says and reports taps through plain callbacks.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "common/widgets/small_controls.h"
#include "features/shared/file_list_state.h"

class QHBoxLayout;
class QPropertyAnimation;
class QScrollArea;
class QVariantAnimation;

namespace kelvaro {
class AppText;
class ColorDot;
class IconView;
class RoundIconButton;
class SearchInput;
}  // namespace kelvaro

namespace kelvaro::file_list {

using file_views::FileListState;
using file_views::FileListStatus;
using file_views::kAllTradesLabel;
using file_views::PropertyTypeTab;

inline const QString kQuickSearchHint = QStringLiteral("جستجوی سریع بر اساس نام،موبایل،آدرس،توضیحات , ...");
inline const QString kClearFiltersLabel = QStringLiteral("لغو فیلترها");
inline const QString kChangeFiltersLabel = QStringLiteral("تغییر فیلترها");
inline const QString kSortLabel = QStringLiteral("مرتب سازی");
inline const QString kDisplayModeLabel = QStringLiteral("تغییر حالت نمایش");
inline const QColor kActiveRed{0xF4, 0x43, 0x36};

// "همه" for -1 (every trade), else the code's name ("" for none).
QString tradeChipText(std::optional<std::int64_t> tradeType);

// The trade type and its chevron in the title bar of a filtered list.
class TradeTypeChip : public Tappable {
    Q_OBJECT
public:
    explicit TradeTypeChip(QWidget *parent = nullptr);
    void setTradeType(std::optional<std::int64_t> tradeType);
    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString text_;
};

// Which bar of a binder list stands: the selection bar over all; the main bar when neither the
// quick search nor the labels are open; one of them when only it is open; none when both are.
enum class FileListBar { selection, main, quickSearch, labels, none };
FileListBar visibleBar(const FileListState &state);

struct FileListBarActions {
    std::function<void()> search;
    std::function<void()> pin;
    std::function<void()> filter;
    std::function<void()> sort;
    std::function<void()> privateFiles;
    std::function<void()> bin;
    std::function<void()> closeSearch;
    std::function<void(const QString &)> searchSubmitted;
    std::function<void(std::int64_t)> labelChosen;
};

// The main bar of a binder list: search, pin, filter, sort, private files (when the agency has
// members) and the recycle bin with its count (manager level only), of equal width.
class FileListAppBar : public QWidget {
    Q_OBJECT
public:
    FileListAppBar(const FileListBarActions &actions, QWidget *parent = nullptr);
    void showState(const FileListState &state);
    Tappable *button(const QString &name) const;
    QColor iconColour(const QString &name) const;

private:
    std::map<QString, Tappable *> buttons_;
    std::map<QString, IconView *> icons_;
    AppText *binBadge_ = nullptr;
};

// The quick-search bar: its close button and the field that edits the state's search input.
class QuickSearchBar : public QWidget {
    Q_OBJECT
public:
    QuickSearchBar(const FileListBarActions &actions, QWidget *parent = nullptr);
    void showState(const FileListState &state);
    SearchInput *input() const { return input_; }
    Tappable *closeButton() const { return close_; }

private:
    SearchInput *input_;
    Tappable *close_;
    TextControllerRef controller_;
};

// The colour-label bar: labels 6 down to 1, the chosen one marked.
class LabelFilterBar : public QWidget {
    Q_OBJECT
public:
    LabelFilterBar(const FileListBarActions &actions, QWidget *parent = nullptr);
    void showState(const FileListState &state);
    // Present while the bar is shown; removed 300 ms after it hides.
    void setDotsPresent(bool present);
    ColorDot *dot(std::int64_t label) const;
    bool dotsPresent() const { return !dots_.empty(); }

private:
    FileListBarActions actions_;
    QHBoxLayout *row_;
    std::vector<std::pair<std::int64_t, ColorDot *>> dots_;
    std::optional<std::int64_t> labelCode_;
};

// The four bars of a binder list in one place, 60 high in the list's colour: the visible one
// stands in place, the others wait 200 above it; a change slides them in 400 ms.
class FileListBarStack : public QWidget {
    Q_OBJECT
public:
    FileListBarStack(const FileListBarActions &actions, QWidget *parent = nullptr);
    void showState(const FileListState &state);
    FileListBar shownBar() const { return shown_; }
    FileListAppBar *appBar() const { return appBar_; }
    QuickSearchBar *searchBar() const { return searchBar_; }
    LabelFilterBar *labelBar() const { return labelBar_; }
    // The place the selection bar takes; empty until the selection bar is built.
    QWidget *selectionSlot() const { return selection_; }
    QWidget *barWidget(FileListBar bar) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place(bool animate);

    QColor colour_;
    FileListBar shown_ = FileListBar::main;
    QWidget *selection_;
    FileListAppBar *appBar_;
    QuickSearchBar *searchBar_;
    LabelFilterBar *labelBar_;
    std::map<QWidget *, QPropertyAnimation *> slides_;
    bool placed_ = false;
};

// The property-type tabs of a filtered or channel list, 70 high, scrolling sideways.
class PropertyTabStrip : public QWidget {
    Q_OBJECT
public:
    PropertyTabStrip(std::function<void(const PropertyTypeTab &)> chosen, QWidget *parent = nullptr);
    void showState(const FileListState &state);
    int tabCount() const { return int(tabs_.size()); }
    Tappable *tab(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void(const PropertyTypeTab &)> chosen_;
    QScrollArea *scroll_;
    QHBoxLayout *row_;
    std::vector<Tappable *> tabs_;
    std::vector<PropertyTypeTab> shownTabs_;
    QColor colour_;
};

// The chips of a search result: its trade and property type, then one per condition; the
// conditions that are not defaults carry a remove mark.
class SearchFilterChips : public QWidget {
    Q_OBJECT
public:
    SearchFilterChips(std::function<void(int)> removed, QWidget *parent = nullptr);
    void showState(const FileListState &state);
    int chipCount() const { return int(chips_.size()); }
    QWidget *chip(int index) const;
    // The remove mark of chip k (a condition's chip), none when it has none.
    Tappable *removeMark(int index) const;

private:
    std::function<void(int)> removed_;
    QHBoxLayout *row_;
    std::vector<QWidget *> chips_;
    std::map<int, Tappable *> marks_;
};

// The four actions under a search result.
class SearchResultActions : public QWidget {
    Q_OBJECT
public:
    SearchResultActions(std::function<void()> clear, std::function<void()> change, std::function<void()> sort,
                        std::function<void()> displayMode, QWidget *parent = nullptr);
    Tappable *button(int index) const { return buttons_.at(std::size_t(index)); }

private:
    std::vector<Tappable *> buttons_;
};

// The channel under a channel list: its picture and title, and for a manager its settings and
// edit buttons.
class ChannelBar : public QWidget {
    Q_OBJECT
public:
    ChannelBar(std::function<void()> settings, std::function<void()> edit, QWidget *parent = nullptr);
    // The channel's title and picture (empty: the default picture); the buttons for managers.
    void showChannel(const QString &title, const QString &picture, bool manager);
    Tappable *settingsButton() const { return settings_; }
    Tappable *editButton() const { return edit_; }
    AppText *titleView() const { return title_; }

private:
    QWidget *picture_;
    AppText *title_;
    Tappable *settings_;
    Tappable *edit_;
};

}  // namespace kelvaro::file_list
