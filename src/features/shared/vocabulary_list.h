#pragma once
// What the district and hashtag list screens share: their state (every record of the account,
// the records the search shows, the search text, the row asked to be renamed) and the list steps
// their holders run on it. The two states compare by value, so a holder does not emit a state
// equal to the one it has.

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "common/digits.h"
#include "data/db/entities.h"

namespace kelvaro::vocabulary {

enum class VocabularyListStatus { open, normal, edit };

template <class Record>
bool sameRecord(const Record &a, const Record &b) {
    return a.id == b.id && a.serverId == b.serverId && a.title == b.title;
}

template <class Record>
bool sameRecords(const std::vector<Record> &a, const std::vector<Record> &b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameRecord(a[i], b[i])) return false;
    return true;
}

template <class Record>
struct VocabularyListState {
    VocabularyListStatus status = VocabularyListStatus::open;
    std::vector<Record> all;
    std::vector<Record> shown;
    // None until the first load made the search field's text.
    std::optional<QString> searchText;
    // The row of `shown` to rename; -1 at first.
    int selectedIndex = -1;
    // The rows' counts by local id; kept without an emission and outside the comparison.
    std::map<db::Id, std::uint64_t> fileCounts;

    friend bool operator==(const VocabularyListState &a, const VocabularyListState &b) {
        return a.status == b.status && a.searchText == b.searchText && a.selectedIndex == b.selectedIndex &&
               sameRecords(a.all, b.all) && sameRecords(a.shown, b.shown);
    }
};

// The records whose title holds the text, in their order (the pickers' rule: digits made ASCII,
// case-blind). An empty text keeps all.
template <class Record>
std::vector<Record> searchRecords(const std::vector<Record> &all, const QString &text) {
    std::vector<Record> out;
    for (const Record &r : all)
        if (containsQuery(r.title.value_or(QString()), text)) out.push_back(r);
    return out;
}

template <class Record>
int positionOfId(const std::vector<Record> &list, db::Id id) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return int(i);
    return -1;
}

// Removes the entries with the server id; the position of the first, -1 when none was there.
template <class Record>
int removeServerId(std::vector<Record> &list, const QString &serverId) {
    int first = -1;
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i].serverId && *list[i].serverId == serverId) {
            list.erase(list.begin() + std::ptrdiff_t(i));
            first = int(i);
        }
    }
    return first;
}

template <class Record>
void insertAt(std::vector<Record> &list, int position, Record record) {
    if (position < 0 || position > int(list.size())) {
        list.push_back(std::move(record));
    } else {
        list.insert(list.begin() + position, std::move(record));
    }
}

// The change another device made, already in the store: the record leaves both lists and, when
// it was created or edited, comes back at its old places (or at the end). The shown list takes
// it only when its title holds the search text as typed. None when nothing changed.
template <class Record>
std::optional<VocabularyListState<Record>> applyLiveChange(const VocabularyListState<Record> &state,
                                                           const QString &type, const QString &serverId,
                                                           const std::optional<Record> &stored) {
    VocabularyListState<Record> next = state;
    const int inAll = removeServerId(next.all, serverId);
    const int inShown = removeServerId(next.shown, serverId);
    next.status = VocabularyListStatus::normal;
    if ((type == QLatin1String("create") || type == QLatin1String("edit")) && stored) {
        insertAt(next.all, inAll, *stored);
        const QString search = next.searchText.value_or(QString());
        if (!search.isEmpty() && !stored->title.value_or(QString()).contains(search)) return next;
        insertAt(next.shown, inShown, *stored);
        return next;
    }
    if (inAll >= 0 || inShown >= 0) return next;
    return std::nullopt;
}

}  // namespace kelvaro::vocabulary
