#pragma once
// The quick search by file code: the taskbar field's three modes and the dialog the desk opens.
// Both run on the local store only: an automatic code is looked up at once, a free text or a
// manual identifier becomes the filters of a file list.
//
//   auto result = runTaskbarQuickSearch(kSearchModeCode, "۱۲۳", files);
//   if (result.page) openDesktopPage(taskbar, *result.page); else if (!result.toast.isEmpty()) showToast(result.toast);
//
//   auto *holder = new QuickSearchHolder(local);     // the dialog's holder, made per opening
//   showQuickSearchDialog(page, holder);

#include <QPointer>
#include <QStringList>
#include <optional>

#include "common/navigation.h"
#include "common/state_holder.h"
#include "data/sync/account_scope.h"
#include "data/sync/quick_search.h"

namespace kelvaro {
class SearchDialog;
}

namespace kelvaro::desktop {

inline const QString kSearchModeAll = QStringLiteral("همه");
inline const QString kSearchModeCode = QStringLiteral("کد");
inline const QString kSearchModeIdentifier = QStringLiteral("شناسه");
// The mode menu's entries, in order.
inline const QStringList kTaskbarSearchModes{kSearchModeAll, kSearchModeCode, kSearchModeIdentifier};

struct TaskbarSearchResult {
    // The page to open; none when nothing opens.
    std::optional<DesktopPageRequest> page;
    // Shown when nothing was found.
    QString toast;
};

// The taskbar field submitted in a mode: an empty text does nothing (spaces are not empty).
TaskbarSearchResult runTaskbarQuickSearch(const QString &mode, const QString &text,
                                          const sync::FileRepository &files);

// ---- The dialog ----

// `auto` searches the automatic code, `manual` the manual identifier.
enum class CodeSearchType { autoCode, manual };

struct QuickSearchState {
    enum class Status {
        open,
        // Find found no file: the toast shows, the text stays.
        notFound,
        // A route to push over the dialog: `route` with `query`.
        pushRoute,
    };
    Status status = Status::open;
    CodeSearchType mode = CodeSearchType::autoCode;
    QString text;
    sync::AccountScope scope;
    QString route;
    PageQuery query;
};

struct QuickSearchModeChosen {
    CodeSearchType mode;
};
struct QuickSearchTextEdited {
    QString text;
};
struct QuickSearchFindPressed {};
struct QuickSearchAdvancedPressed {};

class QuickSearchHolder
    : public StateHolder<QuickSearchHolder, QuickSearchState, QuickSearchModeChosen, QuickSearchTextEdited,
                         QuickSearchFindPressed, QuickSearchAdvancedPressed> {
    Q_OBJECT
public:
    // Reads the signed-in account; the mode starts at `auto` and the text empty.
    explicit QuickSearchHolder(sync::LocalStore &local, QObject *parent = nullptr);

    void handle(const QuickSearchModeChosen &e);
    void handle(const QuickSearchTextEdited &e);
    void handle(const QuickSearchFindPressed &e);
    void handle(const QuickSearchAdvancedPressed &e);

    bool advancedSearchShown() const;

private:
    sync::LocalStore &local_;
};



// Opens the dialog over the page; it takes the holder. Routes it finds are pushed in the page's
// navigator while the dialog steps aside, and it is there again when they close.
SearchDialog *showQuickSearchDialog(QWidget *page, QuickSearchHolder *holder);

}  // namespace kelvaro::desktop
