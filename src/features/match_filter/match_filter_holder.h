#pragma once
// MatchFilterHolder: the state holder of the route `match_filter`, the filter of a file's
// related-files list. It reads the matched file, its form cards and its districts once, then
// keeps the list's conditions while the rows and option groups change them in place; the page
// hands the enabled ones back to the list.
//
//   MatchFilterHolder controller(local, hub);
//   controller.add(MatchFilterOpened{queryText});   // {"file_id": 12, "filters": [...]}

#include <QString>
#include <optional>
#include <vector>

#include "common/enums.h"
#include "common/state_holder.h"
#include "data/db/entities.h"
#include "data/db/filter_item.h"
#include "data/db/json_maps.h"
#include "data/sync/import/json_readers.h"

namespace kelvaro {
class ApiHub;
}
namespace kelvaro::sync {
class LocalStore;
}

namespace kelvaro::match_filter {

inline const QString kDistrictSeparator = QStringLiteral("#,#,#,#");

struct MatchFilterArgs {
    std::int64_t fileId = 0;
    std::vector<db::FilterItem> filters;
};
// "file_id" (integer) and "filters" (list of conditions) are required; another type fails.
MatchFilterArgs matchFilterArgsFromJson(const sync::Json &map);

KELVARO_ENUM(MatchFilterStatus, open, normal)

struct MatchFilterState {
    MatchFilterStatus status = MatchFilterStatus::open;
    std::optional<db::FileItem> file;
    std::vector<db::FormCard> formCards;
    std::vector<db::FilterItem> filters;
    std::vector<db::District> districts;
};

struct MatchFilterOpened {
    QString query;
};
struct MatchRangeChanged {
    db::FormInput input;
    QString value1;
    QString value2;
};
struct MatchConditionSwitched {
    db::FormInput input;
    bool enabled = false;
    QString value1;
    QString value2;
};
struct MatchOptionToggled {
    db::FormToggle option;
    bool selected = false;
};

class MatchFilterHolder
    : public StateHolder<MatchFilterHolder, MatchFilterState, MatchFilterOpened, MatchRangeChanged,
                         MatchConditionSwitched, MatchOptionToggled> {
    Q_OBJECT
public:
    MatchFilterHolder(sync::LocalStore &local, ApiHub &hub, QObject *parent = nullptr);

    // A query that is not JSON or lacks a key leaves the status open.
    void handle(const MatchFilterOpened &e);
    // The three below change the conditions in place and emit nothing.
    void handle(const MatchRangeChanged &e);
    void handle(const MatchConditionSwitched &e);
    void handle(const MatchOptionToggled &e);

    const std::vector<db::FilterItem> &conditions() const { return state().filters; }
    // The conditions whose enabled flag is on, in order.
    std::vector<db::FilterItem> enabledConditions() const;

private:
    sync::LocalStore *local_;
    ApiHub *hub_;
};

}  // namespace kelvaro::match_filter
