#pragma once
// One cabinet's binders as the signed-in user sees them, with the pseudo-binders of the phone
// book and of "add binder" at the end, and the events of the views that show them.

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/sync/account_scope.h"
#include "data/sync/query/binder_pages.h"

namespace kelvaro::binders {

using sync::KelvaroListItem;

enum class BindersStatus { open, normal, color, reorder };

struct BindersState {
    std::optional<sync::AccountScope> account;
    BindersStatus status = BindersStatus::normal;
    db::Id shelfId = 0;
    QString shelfServerId;
    std::int64_t shelfType = 0;
    QColor bannerColor = Qt::white;
    std::vector<KelvaroListItem> binders;
    QString title;
    int selectedIndex = -1;
    // The local id of the binder whose colour is being chosen: a reload may move it.
    db::Id selectedBinderId = 0;
    bool agencyHasMembers = false;
    int tileSize = 0;
};

// How many pseudo-binders end the list for the state's account.
int pseudoBinderCount(const BindersState &state);
bool isManagerLevelState(const BindersState &state);

// The binder an index-addressed event names: its index then and its local id.
struct BinderRef {
    int index = -1;
    db::Id binderId = 0;
};
// The reference of the item at the index (id 0 for a pseudo-binder or an index out of range).
BinderRef binderRefAt(const BindersState &state, int index);

struct BindersStarted {};
struct BindersReloadRequested {};
struct BinderCountsRefreshRequested {
    db::Id binderId = 0;
};
struct BinderInserted {
    KelvaroListItem item;
};
struct BinderColorModeRequested {
    BinderRef binder;
};
struct BindersModeEnded {};
struct BinderRecolored {
    std::int64_t color = 0;
};
struct BinderRenamed {
    BinderRef binder;
    QString name;
};
struct BinderDeleteRequested {
    BinderRef binder;
};
struct BinderRemoveFromCabinetRequested {
    BinderRef binder;
};
struct BinderAccessChanged {
    BinderRef binder;
    QString binderServerId;
    QStringList removed;
    QStringList added;
};
struct BindersReorderStarted {};
struct BinderMoved {
    int from = 0;
    int to = 0;
};
struct BinderTileSizeChosen {
    int size = 0;
};

inline const QString kBinderErrorText = QStringLiteral("خطایی رخ داده است (کد 102)");

}  // namespace kelvaro::binders

// The result the binder editor hands to the add tile that opened it.
Q_DECLARE_METATYPE(kelvaro::sync::KelvaroListItem)
