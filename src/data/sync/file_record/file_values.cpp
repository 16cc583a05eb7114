/*
 * Reads a property file's values as display text and prepares the form cards around them. Most
 * readers end in fileInfoText, which takes a key and its group and answers with an empty text for
 * a missing value, so callers need no separate null handling. The card functions build on each
 * other: loadFormCards maps the trade type, formCardsOf adds the user's hidden toggles and
 * formCardsFor filters the stored cards. isInputsCard, chipsPerRow and fileViewFields then work on
 * card data passed to them.
 */
#include "data/sync/file_record/file_values.h"

#include <algorithm>

#include "data/db/query_properties.h"
#include "data/sync/file_record/form_keys.h"
#include "data/sync/file_record/type_names.h"
#include "data/sync/local_store.h"

namespace kelvaro::sync {

namespace {

QString textOr(const db::OptText &v) {
    return v.value_or(QString());
}

}  // namespace

QString fileInfoText(const db::FileItem &item, const QString &key, const QString &group) {
    // A key that parses as an integer names a toggle, not a field: the answer is "true" when the
    // file's toggles hold that code under the group, and empty otherwise, also when the file has
    // no toggle list.
    if (const auto code = parseInteger(key)) {
        const auto &toggles = item.file.toggles;
        return toggles && toggles->contains(fileToggleText(group, *code)) ? QStringLiteral("true")
                                                                          : QString();
    }
    return fileFieldValue(item, key, group).value_or(QString());
}

QString fileFieldText(const db::FileItem &item, const db::FormInput &input) {
    // fileFieldValue reads a linked contact's keys first.
    return fileInfoText(item, textOr(input.key), textOr(input.parentKey));
}

QString fileRangeText(const db::FileItem &item, const db::FormInput &input) {
    return fileInfoText(item, textOr(input.key), textOr(input.parentKey));
}

QString fileRangeText(const db::FileItem &item, const db::FormToggle &toggle) {
    // The toggle's number becomes the key, so fileInfoText takes its toggle branch and gives
    // "true" or an empty text. A toggle without a key is looked up as code 0.
    return fileInfoText(item, QString::number(toggle.key.value_or(0)), textOr(toggle.parentKey));
}

QString fileManualCode(const db::FileItem &item) {
    return fileInfoText(item, QStringLiteral("manual"), QStringLiteral("code"));
}

QString fileCityName(const db::FileItem &item) {
    // The city is a relation of the file and not a form field; no linked city, or one without a
    // title, gives an empty text.
    const auto city = item.file.cityId.target();
    return city ? textOr(city->title) : QString();
}

QString fileMainArea(const db::FileItem &item) {
    QString size;
    // The property type decides which size is asked for first. For type 50 with no "home" value
    // and an "area" of 120, this switch gives an empty text, the next lookup of "home" stays empty
    // and the last one gives 120. For type 55 without "floor_space", "home" is tried before
    // "area".
    switch (item.file.propertyType) {
    case 55: size = fileInfoText(item, QStringLiteral("floor_space"), QStringLiteral("info")); break;
    case 50:
    case 54: size = fileInfoText(item, QStringLiteral("home"), QStringLiteral("meter")); break;
    default: size = fileInfoText(item, QStringLiteral("area"), QStringLiteral("meter")); break;
    }
    // The form asks shops, villas and some others for the building's meters: a file that has only
    // the other size still shows one.
    if (size.isEmpty()) size = fileInfoText(item, QStringLiteral("home"), QStringLiteral("meter"));
    if (size.isEmpty()) size = fileInfoText(item, QStringLiteral("area"), QStringLiteral("meter"));
    return size;
}

QString fileRoomCount(const db::FileItem &item) {
    return fileInfoText(item, QStringLiteral("room"), QStringLiteral("info"));
}

QString fileFloor(const db::FileItem &item) {
    return fileInfoText(item, QStringLiteral("floor_one"), QStringLiteral("info"));
}

QString fileBuildYear(const db::FileItem &item) {
    return fileInfoText(item, QStringLiteral("build_year"), QStringLiteral("info"));
}

QString filePrimaryPrice(const db::FileItem &item) {
    // The trade type decides which group and key hold the price, so the same call reads a
    // different field for another kind of trade.
    const PriceSlot slot = primaryPriceSlot(item.file.tradeType);
    return fileInfoText(item, slot.key, slot.group);
}

QString fileSecondaryPrice(const db::FileItem &item) {
    const PriceSlot slot = secondaryPriceSlot(item.file.tradeType);
    return fileInfoText(item, slot.key, slot.group);
}

QString editorFieldText(const db::File *file, const std::vector<db::District> &selectedDistricts,
                        const db::FormInput &input) {
    // Districts come from the editor's current selection and not from the file, so this test must
    // stand before the null check: a new file has a district text too. Only the first selected
    // district is shown.
    if (input.parentKey == QStringLiteral("district"))
        return selectedDistricts.empty() ? QString() : textOr(selectedDistricts.front().title);
    if (!file) return QString();
    const db::FileItem item{*file};
    // The city has to be caught before fileFieldText, because its title is reached through the
    // file's relation.
    if (input.key == QStringLiteral("city")) return fileCityName(item);
    return fileFieldText(item, input);
}

bool isToggleSelected(std::int64_t tradeType, std::int64_t propertyType, db::File *file,
                      const db::FormToggle &toggle) {
    // Trade and property toggles follow the values passed in, not those of the file, so they work
    // without a file. A toggle with no key equals no value and is not selected. All other toggles
    // need a file.
    if (toggle.parentKey == QStringLiteral("trade")) return toggle.key == tradeType;
    if (toggle.parentKey == QStringLiteral("property")) return toggle.key == propertyType;
    return file && fileToggleLookup(*file, fileToggleText(toggle));
}

std::vector<db::FormCard> formCardsFor(const FormRepository &forms, std::int64_t trade, std::int64_t property,
                                       const std::vector<std::shared_ptr<db::FormToggle>> &hidden) {
    const auto &p = db::formCardProps();
    std::vector<db::FormCard> out;
    for (const db::FormCard &stored :
         forms.box<db::FormCard>().find(p.tradeType.equals(trade) && p.propertyType.equals(property))) {
        std::vector<std::shared_ptr<db::FormToggle>> visible;
        for (const auto &toggle : stored.toggles.items()) {
            const bool isHidden =
                std::any_of(hidden.begin(), hidden.end(), [&](const auto &h) { return h && *h == *toggle; });
            if (!isHidden) visible.push_back(toggle);
        }
        const bool titled = stored.title && !stored.title->isEmpty();
        // A titled card with no visible toggle and no stepper is dropped, so hiding its last
        // toggle also takes the heading away. Untitled cards stay even without toggles.
        if (titled && visible.empty() && !stored.stepperId.hasTarget()) continue;
        // The result is a new card with the stored id and values, so the shortened toggle list is
        // not put on the stored card.
        db::FormCard card;
        card.id = stored.id;
        card.title = stored.title;
        card.tradeType = stored.tradeType;
        card.propertyType = stored.propertyType;
        card.singleSelect = stored.singleSelect;
        card.stepperId.setTarget(stored.stepperId.target());
        card.toggles.addAll(visible);
        card.inputs.addAll(stored.inputs.items());
        out.push_back(std::move(card));
    }
    return out;
}

std::vector<db::FormCard> formCardsOf(const FormRepository &forms, std::int64_t trade,
                                      std::int64_t property) {
    const auto me = forms.cachedCurrentUser();
    // Without a cached user nothing is hidden and the cards keep all their toggles.
    return formCardsFor(forms, trade, property,
                        me ? me->invisibleToggles.items() : std::vector<std::shared_ptr<db::FormToggle>>());
}

std::vector<db::FormCard> loadFormCards(const FormRepository &forms, std::int64_t trade,
                                        std::int64_t property) {
    // Trade types above 8 share the form of the type 8 below them: 10 loads the cards of 2, while
    // 8 stays 8. The other two card functions take the trade type as given.
    return formCardsOf(forms, trade > 8 ? trade - 8 : trade, property);
}

bool isInputsCard(const db::FormCard &card) {
    const bool titled = card.title && !card.title->isEmpty();
    // A card counts as inputs when it has no toggles or no title; a stepper rules it out in both
    // cases.
    return (card.toggles.empty() || !titled) && !card.stepperId.hasTarget();
}

// Trade toggles get four in a row whatever their number. Otherwise four fit only when there are
// exactly four, no title is longer than 12 and all titles together have at most 29 characters:
// lengths 6, 7, 8 and 8 make 29 and give 4, one character more gives 3.
int chipsPerRow(const std::vector<std::shared_ptr<db::FormToggle>> &toggles) {
    if (!toggles.empty() && toggles.front()->parentKey == QStringLiteral("trade")) return 4;
    if (toggles.size() != 4) return 3;
    qsizetype total = 0;
    for (const auto &t : toggles) {
        const qsizetype n = t->title.value_or(QString()).size();
        if (n > 12) return 3;
        total += n;
    }
    return total <= 29 ? 4 : 3;
}

std::vector<db::FormInput> fileViewFields(const std::vector<db::FormCard> &cards, bool withPrices) {
    std::vector<db::FormInput> fields;
    if (cards.empty()) return fields;
    static const QStringList leftOutGroups = {QStringLiteral("district"), QStringLiteral("customer"),
                                              QStringLiteral("guard"), QStringLiteral("code")};
    // Only the first card's inputs are looked at, so the order of the cards passed in matters.
    for (const auto &input : cards.front().inputs.items()) {
        if (!input) continue;
        const QString group = textOr(input->parentKey);
        const QString key = textOr(input->key);
        if (leftOutGroups.contains(group)) continue;
        if (key == QLatin1String("address") || key == QLatin1String("city")) continue;
        // Prices are left out by their group, so every input under "price" goes when the caller
        // does not want them.
        if (!withPrices && group == QLatin1String("price")) continue;
        fields.push_back(*input);
    }
    return fields;
}

}  // namespace kelvaro::sync
