#pragma once
// What a file list shows, as its state holder emits it: the list's kind and mode, its query
// (trade and property type, conditions, sort order, quick search, colour label), the loaded
// files with their selection, the tabs and bars. The cards, the rows and the list page read
// it; every emitted state is a fresh copy.

#include <QColor>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/enums.h"
#include "common/text_controller.h"
#include "common/widgets/icons.h"
#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"
#include "data/sync/query/file_list_services.h"

namespace kelvaro::file_views {

using db::FileItem;
using db::VisitResult;
using sync::PropertyTypeTab;

// open: nothing loaded yet; close: the page must close; chatMode: a chat bubble's one-file
// list, never set by the list's own holder.
KELVARO_ENUM(FileListStatus, open, normal, binMode, pinMode, isPrivateMode, close, chatMode)

// The list view's scroll position as the view reports it, and the holder's way to move it.
// Shared by the copies of one state; a new one is made whenever the list is replaced, so a view
// that sees a new controller starts again from the top.
class FileListScrollController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    double offset() const { return offset_; }
    double maxExtent() const { return maxExtent_; }
    // How many views show the list through this controller (the listener acts on exactly one).
    int attachedViews() const { return attached_; }
    void attachView() { ++attached_; }
    void detachView() { attached_ = attached_ > 0 ? attached_ - 1 : 0; }

    // Called by the view on every scroll (offset and the largest offset it can take).
    void setPosition(double offset, double maxExtent) {
        offset_ = offset;
        maxExtent_ = maxExtent;
        emit scrolled();
    }
    // Asks the view to move to the offset.
    void jumpTo(double offset) { emit jumpRequested(offset); }

signals:
    void scrolled();
    void jumpRequested(double offset);

private:
    double offset_ = 0;
    double maxExtent_ = 0;
    int attached_ = 0;
};

using FileListScrollRef = std::shared_ptr<FileListScrollController>;

// A one-shot message of the list for its page.
struct FileListToast {
    QString text;
    ToastStatus kind = ToastStatus::message;
    friend bool operator==(const FileListToast &, const FileListToast &) = default;
};

inline const QString kAllTradesLabel = QStringLiteral("همه");

// The entries of the trade-type menu of a list, and the code each entry sends.
struct TradeMenu {
    std::vector<QString> labels;
    std::vector<std::int64_t> codes;
    friend bool operator==(const TradeMenu &, const TradeMenu &) = default;
};

struct FileListState {
    FileListStatus status = FileListStatus::open;
    FileListPageType pageType = FileListPageType::unknown;
    bool selectionMode = false;
    std::optional<sync::AccountScope> account;
    std::optional<std::int64_t> privateAgentId;  // local id of the user whose private files show
    bool agencyHasMembers = false;
    std::optional<std::int64_t> tradeType;     // -1: every trade type
    std::optional<std::int64_t> propertyType;  // -1: every property type
    std::vector<db::FilterItem> filters;       // without the mode conditions
    std::optional<QString> orderField;
    std::optional<QString> orderType;  // "asc" or "desc"
    std::vector<FileItem> files;
    std::int64_t page = 1;  // the last loaded page
    bool hasMore = true;
    QString placeholderImage;  // shown while the list is empty
    std::optional<db::Id> binderId;
    std::optional<std::int64_t> binderColor;
    std::optional<QColor> actionBarColor;
    bool isBinderList = true;
    bool canSetArchiveDate = false;
    std::optional<FileItem> matchSource;  // the file whose related files are listed
    QString title;
    QString pageTitle;
    std::optional<AppIcon> titleIcon;
    std::vector<PropertyTypeTab> tabs;
    std::optional<QString> searchQuery;  // the quick-search text last applied
    FileListScrollRef scrollController;
    TextControllerRef searchController;
    std::int64_t binCount = 0;
    bool searchBarOpen = false;
    bool labelBarOpen = false;
    std::optional<std::int64_t> labelCode;  // 1 to 6
    bool listReplaced = true;               // false after an in-place change
    int selectedCount = 0;
    std::optional<FileListToast> toast;
    bool showScrollTop = false;
    int visitTab = 0;  // 0 not reviewed, 1 not suitable, 2 visited, 3 deposit received
    // The trade menu as last asked for (FileListTradeMenuRequested).
    TradeMenu tradeMenu;

    // Every field but titleIcon; files by their server ids, the account by its user, the two
    // controllers by identity.
    friend bool operator==(const FileListState &a, const FileListState &b);
};

}  // namespace kelvaro::file_views
