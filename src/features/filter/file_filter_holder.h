#pragma once
// The search filter screen's state holder: the trade and property type, the conditions the
// form's rows and option cards build, the account's districts and labels, and the colour label
// and districts the search adds at the end. The page (file_filter_page.h) draws the state and
// runs the search.
//
//   FileFilterHolder holder(local);
//   holder.add(FilterScreenOpened{queryText});
//   holder.add(FilterValueEntered{"۱۲۰", true, areaInput});

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/picker_items.h"
#include "common/state_holder.h"
#include "data/db/entities.h"
#include "data/db/filter_item.h"

namespace kelvaro {
class ApiHub;
}
namespace kelvaro::sync {
class LocalStore;
}

namespace kelvaro::filter {

using db::FilterItem;

enum class FileFilterStatus { open, normal, selectTrade, selectProperty, valueChanged };

inline const QString kChooseTradeTitle = QStringLiteral("نوع معامله رو انتخاب کنید");
inline const QString kChoosePropertyTitle = QStringLiteral("نوع ملک رو انتخاب کنید");
// Joins the server ids of a district_array condition.
inline const QString kDistrictIdSeparator = QStringLiteral("#,#,#,#");

struct FileFilterState {
    FileFilterStatus status = FileFilterStatus::open;
    // −1 after a clear.
    std::optional<std::int64_t> tradeType;
    // −1 (offers) or −2 (requests) while only the trade is chosen.
    std::optional<std::int64_t> propertyType;
    std::optional<QString> tradeTitle;
    std::optional<QString> propertyTitle;
    std::vector<FilterItem> filters;
    // The conditions the opener gave; those flagged default stay fixed.
    std::vector<FilterItem> initialFilters;
    std::vector<db::FormCard> formCards;
    bool canChangeTrade = true;
    // 1 to 6; −1 when switched off.
    std::optional<std::int64_t> colorLabel;
    std::vector<db::District> districts;
    std::vector<db::District> selectedDistricts;
    std::vector<db::Hashtag> hashtags;
    bool returnResults = false;
    // What the open picker offers: the stored trade types, the form cards of the trade, every
    // stored district (read on each opening: one made earlier is stored, not in `districts`).
    std::vector<db::FormToggle> tradeChoices;
    std::vector<db::FormCard> propertyChoices;
    std::vector<db::District> districtChoices;
    bool canCreateDistrict = false;
    // The last search's conditions and its count of files; failed when the store could not be read.
    std::vector<FilterItem> lastSearchConditions;
    std::uint64_t searchCount = 0;
    bool searchFailed = false;
};

struct FilterScreenOpened {
    QString query;
};
struct TradePickerRequested {};
struct TradeTypeChosen {
    std::int64_t code = 0;
    QString title;
};
struct PropertyPickerRequested {};
struct PropertyTypeChosen {
    std::int64_t code = 0;
    QString title;
};
struct FilterValueEntered {
    QString text;
    // value_1 ("از") when true, value_2 ("تا") otherwise.
    bool first = true;
    db::FormInput input;
};
struct FilterOptionToggled {
    bool selected = false;
    db::FormToggle option;
};
struct FiltersReplaced {
    std::vector<FilterItem> filters;
};
struct ColorLabelChosen {
    std::int64_t label = -1;
};
struct DistrictsChosen {
    std::vector<db::District> districts;
};
struct FiltersCleared {};
struct DistrictPickerRequested {};
struct FileSearchRequested {};
// The picker's rows, matched against the stored districts (one made in the picker is stored already).
struct DistrictItemsChosen {
    PickerItems chosen;
};

// Sets the item's title from the binder filter words for the trade; no title when a label,
// district, city or agent it names is not stored. Nothing is stored.
void describeFilterItem(FilterItem &item, std::int64_t tradeType, const sync::LocalStore &local);

// "<parent key>.<key>" of a form input.
QString inputConditionKey(const db::FormInput &input);
// The typed text as a condition keeps it: ASCII digits, and no "," for a currency input.
QString normalizedFilterText(const QString &text, const db::FormInput &input);
// Whether a field of the input may hold the (normalised) text: digits only for type 4, a
// signed decimal for type 6, anything else for the others. The empty text always fits.
bool acceptsFilterText(const db::FormInput &input, const QString &text);

// The conditions a search runs with: the current ones, with the colour label ("label") and the
// chosen districts ("district_array") from the controls. A condition of either key that this
// screen added earlier (not flagged default) gives way to the controls' value; a default one
// stays and the control adds nothing for its key.
std::vector<FilterItem> searchConditions(const FileFilterState &state);
// The conditions handed back to an opener that asked for them: the trade and the property
// condition first, then the current ones (no colour label, no districts).
std::vector<FilterItem> returnedConditions(const FileFilterState &state);

// The number of stored files of the types that the conditions select and that the signed-in
// user may see: every file for a manager, else the distinct files of the visible binders of
// exactly these two types.
std::uint64_t countFilteredFiles(const sync::LocalStore &local, const std::vector<FilterItem> &conditions,
                                 std::int64_t tradeType, std::int64_t propertyType);

class FileFilterHolder
    : public StateHolder<FileFilterHolder, FileFilterState, FilterScreenOpened, TradePickerRequested,
                         TradeTypeChosen, PropertyPickerRequested, PropertyTypeChosen, FilterValueEntered,
                         FilterOptionToggled, FiltersReplaced, ColorLabelChosen, DistrictsChosen,
                         FiltersCleared, DistrictPickerRequested, DistrictItemsChosen,
                         FileSearchRequested> {
    Q_OBJECT
public:
    explicit FileFilterHolder(sync::LocalStore &local, QObject *parent = nullptr);
    // With the hub the district picker may make a district.
    FileFilterHolder(sync::LocalStore &local, ApiHub &hub, QObject *parent = nullptr);

    sync::LocalStore &localStore() const { return *local_; }

    void handle(const FilterScreenOpened &e);
    void handle(const TradePickerRequested &);
    void handle(const TradeTypeChosen &e);
    void handle(const PropertyPickerRequested &);
    void handle(const PropertyTypeChosen &e);
    void handle(const FilterValueEntered &e);
    void handle(const FilterOptionToggled &e);
    void handle(const FiltersReplaced &e);
    void handle(const ColorLabelChosen &e);
    void handle(const DistrictsChosen &e);
    void handle(const FiltersCleared &);
    void handle(const DistrictPickerRequested &);
    void handle(const DistrictItemsChosen &e);
    void handle(const FileSearchRequested &);

    // The district picker's creation: the stored district as a row, none when the service gave
    // nothing or there is no hub.
    QCoro::Task<std::optional<PickerItem>> createDistrict(QString title);

private:
    FileFilterState withStatus(FileFilterStatus status) const;

    sync::LocalStore *local_;
    ApiHub *hub_ = nullptr;
};

}  // namespace kelvaro::filter
