/*
 * Decides whether two list states count as equal, field by field, stopping at the first difference
 * and comparing the account by its user alone.
 */
#include "features/shared/file_list_state.h"

namespace kelvaro::file_views {

namespace {

bool sameAccount(const std::optional<sync::AccountScope> &a, const std::optional<sync::AccountScope> &b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    // Both sides agree on having a value here, so an empty a means b is empty too; otherwise both
    // can be dereferenced.
    return !a || a->account == b->account;
}

}  // namespace

bool operator==(const FileListState &a, const FileListState &b) {
    // Status and page type come early, so most unlike states never reach the file vector.
    // scrollController compares as a shared pointer: the same files under a different controller
    // make unequal states.
    return a.status == b.status && a.pageType == b.pageType && a.selectionMode == b.selectionMode &&
           sameAccount(a.account, b.account) && a.privateAgentId == b.privateAgentId &&
           a.agencyHasMembers == b.agencyHasMembers && a.tradeType == b.tradeType &&
           a.propertyType == b.propertyType && a.filters == b.filters && a.orderField == b.orderField &&
           a.orderType == b.orderType && a.files == b.files && a.page == b.page && a.hasMore == b.hasMore &&
           a.placeholderImage == b.placeholderImage && a.binderId == b.binderId &&
           a.binderColor == b.binderColor && a.actionBarColor == b.actionBarColor &&
           a.isBinderList == b.isBinderList && a.canSetArchiveDate == b.canSetArchiveDate &&
           a.matchSource == b.matchSource && a.title == b.title && a.pageTitle == b.pageTitle &&
           a.tabs == b.tabs && a.searchQuery == b.searchQuery && a.scrollController == b.scrollController &&
           a.searchController == b.searchController && a.binCount == b.binCount &&
           a.searchBarOpen == b.searchBarOpen && a.labelBarOpen == b.labelBarOpen &&
           a.labelCode == b.labelCode && a.listReplaced == b.listReplaced &&
           a.selectedCount == b.selectedCount && a.toast == b.toast && a.showScrollTop == b.showScrollTop &&
           a.visitTab == b.visitTab;
}

}  // namespace kelvaro::file_views
