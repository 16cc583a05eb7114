/*
 * Builds the in-memory cards on which an agent hides form options, and turns the choice into the
 * text of a setting. buildFormFieldList merges stored cards by title and marks each toggle from
 * the current user's hidden list. The page flips `hidden` on those toggles, and hiddenFormToggles
 * then collects the marked ones. The toggles are copies shared by pointer, so filtered cards still
 * show the same marks.
 */
#include "data/sync/form_customization.h"

#include <algorithm>

#include "data/db/query_properties.h"
#include "data/db/store_model.h"
#include "data/sync/store_access.h"
#include "data/sync/server_json.h"

namespace kelvaro::sync {

namespace {

// Built on the first call and reused after that, so the model is not looked up at program start.
const store::TextProperty &toggleParentKey() {
    static const store::TextProperty p(db::modelEntity("FormToggle"), "parentKey");
    return p;
}

// Copying keeps the `hidden` mark off the stored object; the page can change it freely without
// touching the store.
std::shared_ptr<db::FormToggle> markedCopy(const db::FormToggle &stored, const std::vector<Id> &hiddenIds) {
    auto toggle = std::make_shared<db::FormToggle>(stored);
    toggle->hidden = std::find(hiddenIds.begin(), hiddenIds.end(), stored.id) != hiddenIds.end();
    return toggle;
}

}  // namespace

std::vector<db::FormCard> buildFormFieldList(const FormRepository &forms) {
    std::vector<db::FormCard> out;
    const auto me = queryCurrentUser(forms.localStore().entityBox<UserRepository>());
    // Without a current user not even the property kinds card is built, so callers must not assume
    // that a first card exists.
    if (!me) return out;
    std::vector<Id> hiddenIds;
    for (const auto &t : me->invisibleToggles.items()) hiddenIds.push_back(t->id);

    db::FormCard kinds;
    kinds.title = kPropertyKindCardTitle;
    for (const db::FormToggle &t : forms.box<db::FormToggle>().find(toggleParentKey().equals("property"))) {
        kinds.toggles.add(markedCopy(t, hiddenIds));
    }
    // This card has to go in first: the title search below starts at the second element and relies
    // on it.
    out.push_back(std::move(kinds));

    const auto &p = db::formCardProps();
    for (const db::FormCard &stored :
         forms.box<db::FormCard>().find(p.tradeType.greaterThan(0) && p.propertyType.greaterThan(0))) {
        // Cards without a title can't be merged by title and are left out.
        if (!stored.title || stored.title->isEmpty()) continue;
        // Skips the property kinds card, so a stored card with that same title gets an entry of
        // its own instead of being mixed into it.
        auto first = std::find_if(out.begin() + 1, out.end(), [&](const db::FormCard &c) { return c.title == stored.title; });
        if (first == out.end()) {
            db::FormCard card;
            card.id = stored.id;
            card.title = stored.title;
            card.tradeType = stored.tradeType;
            card.propertyType = stored.propertyType;
            for (const auto &t : stored.toggles.items()) card.toggles.add(markedCopy(*t, hiddenIds));
            out.push_back(std::move(card));
            // push_back may move the cards and leave `first` dangling, so this branch ends here
            // without using it again.
            continue;
        }
        for (const auto &t : stored.toggles.items()) {
            const auto &have = first->toggles.items();
            const bool listed = std::any_of(have.begin(), have.end(), [&](const auto &h) {
                // Toggles are the same option when key and parent key agree; ids are not compared.
                // If the first card holds keys 1 and 2 and a later one 2 and 3 under one parent,
                // only 3 is added.
                return h->key == t->key && h->parentKey == t->parentKey;
            });
            if (!listed) first->toggles.add(markedCopy(*t, hiddenIds));
        }
    }
    return out;
}

HiddenFormToggles hiddenFormToggles(const std::vector<db::FormCard> &cards) {
    HiddenFormToggles out;
    Json list = Json::array();
    for (const db::FormCard &card : cards) {
        for (const auto &t : card.toggles.items()) {
            if (!t->hidden) continue;
            Json entry = Json::object();
            // An unset key is written as 0 and an unset parent as "", so each entry has both
            // fields. A hidden toggle with key 3 under "property" gives
            // {"key":3,"parent_key":"property"}.
            entry["key"] = t->key.value_or(0);
            entry["parent_key"] = t->parentKey.value_or(QString()).toStdString();
            list.push_back(std::move(entry));
            // Hands out the card's own toggle object, not a copy, in the same order as the JSON
            // entries.
            out.toggles.push_back(t);
        }
    }
    out.value = QString::fromStdString(list.dump());
    return out;
}

std::vector<std::shared_ptr<db::FormCard>> filterFormCards(const std::vector<std::shared_ptr<db::FormCard>> &cards,
                                                           const QString &text) {
    std::vector<std::shared_ptr<db::FormCard>> out;
    for (const auto &card : cards) {
        bool keep = text.isEmpty() || card->title.value_or(QString()).contains(text);
        // Toggle titles are searched only when the card's title did not match. One hit keeps the
        // whole card with all its toggles.
        if (!keep) {
            for (const auto &t : card->toggles.items()) {
                if (t->title && t->title->contains(text)) {
                    keep = true;
                    break;
                }
            }
        }
        if (keep) out.push_back(card);
    }
    return out;
}

// Four titles of 7 characters total 28 and fit four to a row; four of 8 total 32 and drop to
// three. A single title of 13 is enough for three, and a card without toggles gives 4.
int formTilesPerRow(const db::FormCard &card) {
    const auto &toggles = card.toggles.items();
    if (toggles.size() > 4) return 3;
    qsizetype total = 0;
    for (const auto &t : toggles) {
        const qsizetype length = t->title.value_or(QString()).size();
        if (length > 12) return 3;
        total += length;
    }
    return total < 30 ? 4 : 3;
}

}  // namespace kelvaro::sync
