/*
 * Turns the arguments of the file list, filter and details screens into JSON maps, and compares
 * list and details arguments by value. The map builders share one scheme: plain members are
 * written in every case, optional ones go through putIfSet and appear only when set. The filters
 * take the same path in all three maps, through filterItemsToJson. The key texts are the contract
 * with whoever reads a map, so renaming a member must not change its key.
 */
#include "data/sync/file_list_args.h"

#include <type_traits>

namespace kelvaro::sync {

namespace {

using db::Json;

// Leaves the key out for an unset value instead of writing null, so a reader can test for its
// presence. A set but empty text is still written, as "".
template <class T>
void putIfSet(Json &map, const char *key, const std::optional<T> &value) {
    if (!value) return;
    // The JSON type takes std::string, so a QString is converted to UTF-8 first. The choice is
    // made at compile time, because toStdString would not compile for a number.
    if constexpr (std::is_same_v<T, QString>)
        map[key] = value->toStdString();
    else
        map[key] = *value;
}

}  // namespace

// No filters give an empty array, not null, and the entries keep the order of the vector.
Json filterItemsToJson(const std::vector<db::FilterItem> &filters) {
    Json list = Json::array();
    for (const db::FilterItem &f : filters) list.push_back(db::toggleOptionToJson(f));
    return list;
}

Json FileListArgs::toRouteMap() const {
    Json map = Json::object();
    map["filters"] = filterItemsToJson(filters);
    map["channel_page"] = channelPage;
    map["page_title"] = pageTitle.toStdString();
    map["remove_when_delete"] = removeWhenDelete;
    map["is_search"] = isSearch;
    map["is_filtered"] = isFiltered;
    map["lottie_animation"] = lottieAnimation.toStdString();
    map["can_set_archive_date"] = canSetArchiveDate;
    // From here on the keys depend on what is set: arguments with only a trade type give the eight
    // keys above plus "trade_type", nine in all.
    putIfSet(map, "trade_type", tradeType);
    putIfSet(map, "property_type", propertyType);
    putIfSet(map, "kelvaro_id", kelvaroId);
    putIfSet(map, "kelvaro_color", kelvaroColor);
    putIfSet(map, "action_bar_color", actionBarColor);
    putIfSet(map, "match_file_id", matchFileId);
    putIfSet(map, "order_field", orderField);
    putIfSet(map, "order_type", orderType);
    return map;
}

bool operator==(const FileListArgs &a, const FileListArgs &b) {
    return a.tradeType == b.tradeType && a.propertyType == b.propertyType && a.filters == b.filters &&
           a.channelPage == b.channelPage && a.kelvaroId == b.kelvaroId && a.kelvaroColor == b.kelvaroColor &&
           a.actionBarColor == b.actionBarColor && a.matchFileId == b.matchFileId &&
           a.pageTitle == b.pageTitle && a.removeWhenDelete == b.removeWhenDelete &&
           a.orderField == b.orderField && a.orderType == b.orderType && a.isSearch == b.isSearch &&
           a.isFiltered == b.isFiltered && a.canSetArchiveDate == b.canSetArchiveDate;
}

// With neither trade nor property type set, the map holds just the filters and the two flags.
Json FileFilterArgs::toJson() const {
    Json map = Json::object();
    map["filters"] = filterItemsToJson(filters);
    map["can_change_trade"] = canChangeTrade;
    map["return_results"] = returnResults;
    putIfSet(map, "trade_type", tradeType);
    putIfSet(map, "property_type", propertyType);
    return map;
}

Json FileDetailsArgs::toRouteMap() const {
    Json map = Json::object();
    map["channel_page"] = channelPage;
    map["current_id"] = currentId;
    map["filters"] = filterItemsToJson(filters);
    map["page"] = page;
    putIfSet(map, "trade_type", tradeType);
    putIfSet(map, "property_type", propertyType);
    putIfSet(map, "order_type", orderType);
    putIfSet(map, "order_field", orderField);
    putIfSet(map, "keyword", keyword);
    putIfSet(map, "file_id", fileId);
    putIfSet(map, "match_tag", matchTag);
    putIfSet(map, "match_file_id", matchFileId);
    putIfSet(map, "kelvaroName", kelvaroName);
    // The colour's key is "kelvaroColor" in this map but "kelvaro_color" in the one of
    // FileListArgs, so a reader has to use the spelling of the map it was given.
    putIfSet(map, "kelvaroColor", kelvaroColor);
    // pageTypeQueryValue gives an optional, so a page type without a query value leaves the key
    // out.
    putIfSet(map, "page_type", pageTypeQueryValue(pageType));
    return map;
}

bool operator==(const FileDetailsArgs &a, const FileDetailsArgs &b) {
    return a.channelPage == b.channelPage && a.tradeType == b.tradeType && a.propertyType == b.propertyType &&
           a.filters == b.filters && a.orderType == b.orderType && a.orderField == b.orderField &&
           a.keyword == b.keyword && a.currentId == b.currentId && a.page == b.page &&
           a.pageType == b.pageType && a.matchTag == b.matchTag && a.kelvaroName == b.kelvaroName &&
           a.kelvaroColor == b.kelvaroColor;
}

}  // namespace kelvaro::sync
