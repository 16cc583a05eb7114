#include "data/sync/startup/form_structure.h"

#include <map>
#include <memory>
#include <vector>

#include "common/app_preferences.h"
#include "common/json_reader.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

namespace {

[[noreturn]] void typeError(std::string_view key, const char *what) {
    throw JsonTypeError("form structure: \"" + std::string(key) + "\" " + what);
}

const Json &requiredKey(const Json &object, std::string_view key) {
    const Json *v = jsonValue(object, key);
    if (v == nullptr) typeError(key, "is missing");
    return *v;
}

std::int64_t integerOf(const Json &value, std::string_view key) {
    if (!value.is_number_integer()) typeError(key, "is not an integer");
    return value.get<std::int64_t>();
}

QString textOf(const Json &value, std::string_view key) {
    if (!value.is_string()) typeError(key, "is not a text");
    return QString::fromStdString(value.get<std::string>());
}

std::int64_t requiredInt(const Json &o, std::string_view key) {
    return integerOf(requiredKey(o, key), key);
}
QString requiredText(const Json &o, std::string_view key) {
    return textOf(requiredKey(o, key), key);
}
// Only 1 means true.
bool requiredFlag(const Json &o, std::string_view key) {
    return requiredInt(o, key) == 1;
}
bool optionalFlag(const Json &o, std::string_view key) {
    const Json *v = jsonValue(o, key);
    return v != nullptr && integerOf(*v, key) == 1;
}
const Json &requiredArray(const Json &o, std::string_view key) {
    const Json &v = requiredKey(o, key);
    if (!v.is_array()) typeError(key, "is not a list");
    return v;
}
const Json *optionalArray(const Json &o, std::string_view key) {
    const Json *v = jsonValue(o, key);
    if (v != nullptr && !v->is_array()) typeError(key, "is not a list");
    return v;
}
const Json &objectOf(const Json &value, std::string_view what) {
    if (!value.is_object()) typeError(what, "holds an entry that is not an object");
    return value;
}

struct ToggleEntry {
    db::FormToggle row;
    std::vector<std::int64_t> attachedInputs;
    std::vector<QString> attachedToggles;
};

struct CardEntry {
    db::FormCard row;
    std::vector<std::int64_t> inputs;
    std::vector<QString> toggles;
    std::optional<std::int64_t> stepper;
};

// The whole file read into memory first, so a bad entry anywhere stores nothing.
class StructureReader {
public:
    std::map<std::int64_t, db::FormInput> inputs;
    std::vector<std::int64_t> inputOrder;
    std::map<QString, ToggleEntry> toggles;
    std::vector<QString> toggleOrder;
    std::vector<CardEntry> cards;

    void read(const Json &top) {
        if (!top.is_array()) throw JsonTypeError("form structure: the top level is not a list");
        for (const Json &value : top) {
            const Json &card = objectOf(value, "cards");
            CardEntry entry;
            entry.row.tradeType = requiredInt(card, "trade_type");
            entry.row.propertyType = requiredInt(card, "property_type");
            entry.row.title = requiredText(card, "title");
            entry.row.singleSelect = requiredFlag(card, "single_select");
            for (const Json &input : requiredArray(card, "inputs"))
                entry.inputs.push_back(takeInput(objectOf(input, "inputs")));
            for (const Json &t : requiredArray(card, "toggles")) {
                const Json &toggle = objectOf(t, "toggles");
                const QString identity = takeToggle(toggle);
                ToggleEntry &stored = toggles.at(identity);
                if (const Json *list = optionalArray(toggle, "attachedInputs");
                    list != nullptr && stored.attachedInputs.empty()) {
                    for (const Json &input : *list)
                        stored.attachedInputs.push_back(takeInput(objectOf(input, "attachedInputs")));
                }
                if (const Json *list = optionalArray(toggle, "attachedToggles");
                    list != nullptr && toggles.at(identity).attachedToggles.empty()) {
                    std::vector<QString> attached;
                    for (const Json &inner : *list)
                        attached.push_back(takeToggle(objectOf(inner, "attachedToggles")));
                    // takeToggle may have grown the map; look the entry up again.
                    toggles.at(identity).attachedToggles = std::move(attached);
                }
                entry.toggles.push_back(identity);
            }
            if (const Json *stepper = jsonValue(card, "stepper")) {
                const std::int64_t id = takeInput(objectOf(*stepper, "stepper"));
                inputs.at(id).stepper = true;
                entry.stepper = id;
            }
            cards.push_back(std::move(entry));
        }
    }

private:
    std::int64_t takeInput(const Json &o) {
        const std::int64_t id = requiredInt(o, "id");
        if (id <= 0) typeError("id", "is not a positive identifier");
        if (inputs.count(id) != 0) return id;
        db::FormInput input;
        input.id = static_cast<db::Id>(id);
        input.key = requiredText(o, "key");
        input.parentKey = requiredText(o, "parent_key");
        input.title = requiredText(o, "title");
        input.requestTitle = requiredText(o, "request_title");
        if (const Json *v = jsonValue(o, "input_type")) input.inputType = integerOf(*v, "input_type");
        if (const Json *v = jsonValue(o, "filter_type"); v != nullptr && !v->is_null())
            input.filterType = integerOf(*v, "filter_type");
        input.maxLength = requiredInt(o, "max_length");
        input.currency = optionalFlag(o, "currency");
        input.singleLine = optionalFlag(o, "single_line");
        input.filter = requiredFlag(o, "filter");
        inputs.emplace(id, std::move(input));
        inputOrder.push_back(id);
        return id;
    }

    QString takeToggle(const Json &o) {
        const std::int64_t key = requiredInt(o, "key");
        const QString parentKey = requiredText(o, "parent_key");
        const QString identity = parentKey + QLatin1Char('.') + QString::number(key);
        if (toggles.count(identity) != 0) return identity;
        ToggleEntry entry;
        entry.row.key = key;
        entry.row.parentKey = parentKey;
        entry.row.title = requiredText(o, "title");
        entry.row.requestTitle = requiredText(o, "request_title");
        toggles.emplace(identity, std::move(entry));
        toggleOrder.push_back(identity);
        return identity;
    }
};

}  // namespace

void importFormCards(FormRepository &forms, const Json &cards) {
    StructureReader reader;
    reader.read(cards);

    auto store = forms.localStore().store();
    auto inputBox = store->box<db::FormInput>();
    auto toggleBox = store->box<db::FormToggle>();
    auto cardBox = store->box<db::FormCard>();
    store->raw().write([&](store::Transaction &txn) {
        cardBox.raw().removeAll(txn);
        toggleBox.raw().removeAll(txn);
        inputBox.raw().removeAll(txn);

        for (std::int64_t id : reader.inputOrder) inputBox.put(txn, reader.inputs.at(id));
        // Every toggle row first, so attached toggles link to rows that exist.
        std::map<QString, db::Id> toggleIds;
        for (const QString &identity : reader.toggleOrder) {
            db::FormToggle plain = reader.toggles.at(identity).row;
            toggleIds[identity] = toggleBox.put(txn, plain);
        }
        const auto inputRef = [&](std::int64_t id) {
            return std::make_shared<db::FormInput>(reader.inputs.at(id));
        };
        const auto toggleRef = [&](const QString &identity) {
            auto t = std::make_shared<db::FormToggle>(reader.toggles.at(identity).row);
            t->id = toggleIds.at(identity);
            return t;
        };
        for (const QString &identity : reader.toggleOrder) {
            const ToggleEntry &entry = reader.toggles.at(identity);
            if (entry.attachedInputs.empty() && entry.attachedToggles.empty()) continue;
            db::FormToggle linked = entry.row;
            linked.id = toggleIds.at(identity);
            for (std::int64_t id : entry.attachedInputs) linked.attachedInputs.add(inputRef(id));
            for (const QString &inner : entry.attachedToggles) linked.attachedToggles.add(toggleRef(inner));
            toggleBox.put(txn, linked);
        }
        for (CardEntry &entry : reader.cards) {
            db::FormCard card = entry.row;
            for (std::int64_t id : entry.inputs) card.inputs.add(inputRef(id));
            for (const QString &identity : entry.toggles) card.toggles.add(toggleRef(identity));
            if (entry.stepper) card.stepperId.setTargetId(static_cast<db::Id>(*entry.stepper));
            cardBox.put(txn, card);
        }
    });
}

std::vector<db::FormCard> FormLocalSource::listAllFormCards() const {
    return buildFormFieldList(local_.entityBox<FormRepository>());
}

bool FormLocalSource::hasCards() const {
    return local_.entityBox<FormRepository>().box<db::FormCard>().count() > 0;
}

void FormLocalSource::clearFormTables() {
    auto store = local_.store();
    store->raw().write([&](store::Transaction &txn) {
        store->rawBox<db::FormCard>().removeAll(txn);
        store->rawBox<db::FormToggle>().removeAll(txn);
        store->rawBox<db::FormInput>().removeAll(txn);
    });
}

void FormLocalSource::importFormStructure(const QString &text) {
    Json cards;
    try {
        cards = parseJsonBounded(text.toStdString());
    } catch (const JsonReadError &e) {
        throw JsonTypeError(std::string("form structure is not read: ") + e.what());
    }
    importFormCards(local_.entityBox<FormRepository>(), cards);
}

bool FormService::formNeedsImport() {
    const int downloaded = readFormVersion(prefs_);
    const int imported =
        prefs_.contains(kImportedFormVersionKey) ? prefs_.readInt(kImportedFormVersionKey) : -1;
    // Rows of another structure than the downloaded one go first; rows already of this
    // structure are kept, so an unchanged structure is not imported at every start.
    const bool current = imported == downloaded && prefs_.contains(kImportedFormVersionKey);
    if (!current) {
        source_.clearFormTables();
        return true;
    }
    return !source_.hasCards();
}

void FormService::importFormStructure(const QString &text) {
    source_.importFormStructure(text);
    prefs_.writeInt(kImportedFormVersionKey, readFormVersion(prefs_));
    prefs_.sync();
}

void FormService::clearFormTables() {
    source_.clearFormTables();
    prefs_.remove(kImportedFormVersionKey);
    prefs_.sync();
}

}  // namespace kelvaro::sync
