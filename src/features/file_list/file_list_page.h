#pragma once
// The page of the route `file_list`: one list of property files over its own state holder. It
// stacks the body of the list's kind (a binder's bar stack, a filtered or channel list's tab
// strip, a search result's chips and actions, the channel bar), the empty-list picture and the
// back-to-top button; its title bar carries the list's title, icon and colour, and a tap on the
// title runs the kind's title action. The page keeps no state of its own: it shows the holder's
// state and turns taps into the holder's events or into other pages.
//
//   auto *page = new FileListPage(services, routeQueryText, hooks);

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "features/file_list/file_list_bars.h"
#include "features/file_list/file_list_holder.h"
#include "features/file_list/file_list_sort_sheet.h"
#include "features/shared/file_list_scroll.h"
#include "features/shared/screen_context.h"
#include "common/image_loader.h"

class QLabel;
class QVBoxLayout;

namespace kelvaro {
class PageScaffold;
class RoundIconButton;
class SearchDialog;
}  // namespace kelvaro

namespace kelvaro::file_list {

using file_views::FileListScrollRef;

class FileListBody;
class VisitStatusTabs;
class SelectionBar;
struct FileCardActionHost;

inline const QString kTradeMenuTitle = QStringLiteral("نوع معامله");
inline const QString kPrivateMenuTitle = QStringLiteral("فایل های شخصی شده");
inline const QString kAllFilesEntry = QStringLiteral("همه فایلها");
inline const QString kManagerEntry = QStringLiteral("مدیر");

struct FileListPageHooks {
    // The signed-in user's channel for a channel list: its title and picture address.
    std::function<std::pair<QString, QString>()> channel;
    // The covers of the cards.
    ImageLoader loadPicture;
    // The dialogs the card menu opens (channel post, ad editor).
    ScreenContextRef screen;
};

// The picture of an empty list: the bin's and the pins' own in those modes, else the list's
// placeholder or the binder's empty picture, all under the assets folder.
QString emptyListPicture(const FileListState &state, const QString &assetsFolder);


class FileListPage : public QWidget {
    Q_OBJECT
public:
    FileListPage(FileListServices services, const QString &arguments, FileListPageHooks hooks = {},
                 QWidget *parent = nullptr);
    ~FileListPage() override;

    FileListStateHolder *holder() const { return holder_.get(); }
    PageScaffold *scaffold() const { return scaffold_; }
    FileListBarStack *barStack() const { return bars_; }
    PropertyTabStrip *tabStrip() const { return tabs_; }
    VisitStatusTabs *visitTabs() const { return visitTabs_; }
    SearchFilterChips *chips() const { return chips_; }
    SearchResultActions *searchActions() const { return actions_; }
    ChannelBar *channelBar() const { return channelBar_; }
    TradeTypeChip *tradeChip() const { return tradeChip_; }
    QLabel *placeholder() const { return placeholder_; }
    RoundIconButton *scrollTopButton() const { return scrollTop_; }
    QWidget *listBody() const { return list_; }
    FileListBody *fileBody() const { return fileBody_; }
    SelectionBar *selectionBar() const { return selectionBar_; }
    // Where the cards' menu flows send their events.
    FileCardActionHost cardActionHost() const;
    // The last menu or sheet the page opened (for the tests); none before one.
    SearchDialog *lastDialog() const { return lastDialog_; }

    // The title action of the list's kind.
    void titleAction();
    void openTradeMenu();
    void openPrivateMenu();
    void openSortSheet();
    void openFilterScreen();
    void goBack();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onState();
    void buildFrame(const FileListState &state);
    void buildScaffold(const FileListState &state);
    void showParts(const FileListState &state);
    void placeOverlays();
    void privateButton();
    // The shared scroll listener follows the state's scroll controller.
    void listenToScroll(const FileListState &state);

    FileListServices services_;
    FileListPageHooks hooks_;
    std::unique_ptr<FileListStateHolder> holder_;
    PageScaffold *scaffold_ = nullptr;
    QWidget *body_ = nullptr;
    QWidget *listArea_ = nullptr;
    QWidget *list_ = nullptr;
    FileListBody *fileBody_ = nullptr;
    std::shared_ptr<QPointer<FileListBody>> gridSource_;
    FileListScrollRef listened_;
    QMetaObject::Connection scrollConnection_;
    file_views::FileListScrollBody scrollBody_;
    FileListBarStack *bars_ = nullptr;
    SelectionBar *selectionBar_ = nullptr;
    PropertyTabStrip *tabs_ = nullptr;
    VisitStatusTabs *visitTabs_ = nullptr;
    SearchFilterChips *chips_ = nullptr;
    SearchResultActions *actions_ = nullptr;
    ChannelBar *channelBar_ = nullptr;
    TradeTypeChip *tradeChip_ = nullptr;
    QLabel *placeholder_ = nullptr;
    RoundIconButton *scrollTop_ = nullptr;
    QPointer<SearchDialog> lastDialog_;
    // What the title bar was built with; a change builds it again.
    QString builtTitle_;
    std::optional<AppIcon> builtIcon_;
    std::optional<QColor> builtColour_;
    QString placeholderPath_;
};

}  // namespace kelvaro::file_list
