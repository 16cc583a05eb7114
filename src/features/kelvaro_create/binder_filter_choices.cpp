/*
 * Turns the stored form structure into the choices a binder can filter by, and what was picked or
 * typed into FilterItem entries. binderFilterChoices gives each choice a text id,
 * parseBinderFilterChoice splits it again, and getFormInputById or getFormCardById loads the
 * record behind it. Range texts go through rangeFieldFormat while being typed and
 * rangeFilterSubmit on submit. The functions keep no choices between calls; the last two fix the
 * row layout of the details step.
 */
#include "features/kelvaro_create/binder_filter_choices.h"

#include <QRegularExpression>
#include <cmath>

#include "common/digits.h"
#include "common/jalali.h"
#include "common/text_format.h"
#include "data/db/store_model.h"
#include "data/sync/binders/binder_titles.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_record/type_names.h"

namespace kelvaro::kelvaro_create {

namespace {

std::vector<db::FormToggle> togglesOf(const db::FormCard &card) {
    std::vector<db::FormToggle> out;
    for (const auto &t : card.toggles.items())
        if (t) out.push_back(*t);
    return out;
}

// An integer or a decimal text; none for anything else (an empty text included).
std::optional<double> numberOf(const QString &text) {
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The last millisecond of the local day that starts at the moment.
qint64 endOfDayMillis(qint64 midnight) {
    const JalaliDate day = JalaliDate::fromMillis(midnight);
    // Steps to the next calendar day and takes 1 ms off its midnight instead of adding 24 hours,
    // so a day of 23 or 25 hours at a clock change still ends right.
    return JalaliDate::fromJulianDay(day.julianDay() + 1).localMidnightMillis() - 1;
}

}  // namespace

std::vector<db::FormToggle> binderPropertyTypes(const sync::FormRepository &forms, std::int64_t trade) {
    // An archived trade offers the property types of its live one.
    const std::int64_t live = trade > 8 ? trade - 8 : trade;
    // Trade 11 is read as 3 and asks for property code -1; trade 14 is read as 6 and asks for -2.
    const std::vector<db::FormCard> cards = sync::loadFormCards(forms, live, live > 4 ? -2 : -1);
    if (cards.empty()) return {};
    return togglesOf(cards.front());
}

std::vector<BinderFilterChoiceEntry> binderFilterChoices(const sync::FormRepository &forms,
                                                         std::int64_t trade, std::int64_t property) {
    const std::vector<db::FormCard> cards = sync::loadFormCards(forms, trade, property);
    std::vector<BinderFilterChoiceEntry> out;
    out.push_back({QStringLiteral("تاریخ"), kDateChoiceId});
    if (!cards.empty()) {
        for (const auto &input : cards.front().inputs.items()) {
            if (!input || !input->filter) continue;
            QString id;
            // An input under the parent key "district" or with the key "city" gets a fixed picker
            // id, because its value is picked from stored records; the others get "input#" and
            // their id, which leads to the range dialog.
            if (input->parentKey.value_or(QString()) == u"district")
                id = kDistrictChoiceId;
            else if (input->key.value_or(QString()) == u"city")
                id = kCityChoiceId;
            else
                id = QStringLiteral("input#") + QString::number(input->id);
            out.push_back({sync::inputTitleForTrade(*input, trade), id});
        }
    }
    if (trade > 4) {
        out.push_back({QStringLiteral("شهر"), kCityChoiceId});
        out.push_back({QStringLiteral("محله"), kDistrictChoiceId});
    }
    // Card 0 gave its inputs above, so only the cards after it become entries of their own.
    for (std::size_t i = 1; i < cards.size(); ++i)
        out.push_back(
            {cards[i].title.value_or(QString()), QStringLiteral("card#") + QString::number(cards[i].id)});
    out.push_back({QStringLiteral("برچسب"), kHashtagChoiceId});
    out.push_back({QStringLiteral("کاربر بنگاه من"), kAgentChoiceId});
    return out;
}

// Needs exactly one "#" and a whole number after it: "card#-5" gives {card, -5}, while "card" or
// "card#x" gives none. The kind is not checked here.
std::optional<BinderFilterChoiceId> parseBinderFilterChoice(const QString &id) {
    const QStringList parts = id.split(QLatin1Char('#'));
    if (parts.size() != 2) return std::nullopt;
    bool ok = false;
    const qlonglong n = parts[1].toLongLong(&ok);
    if (!ok) return std::nullopt;
    return BinderFilterChoiceId{parts[0], n};
}

std::optional<db::FormInput> getFormInputById(const sync::FormRepository &forms, std::int64_t id) {
    if (id <= 0) return std::nullopt;
    return forms.box<db::FormInput>().get(static_cast<db::Id>(id));
}

std::optional<db::FormCard> getFormCardById(const sync::FormRepository &forms, std::int64_t id) {
    if (id <= 0) return std::nullopt;
    return forms.box<db::FormCard>().get(static_cast<db::Id>(id));
}

FilterItem referenceEntry(const QString &key, const QString &serverId, const QString &title) {
    FilterItem item;
    item.key = key;
    item.value.value1 = serverId;
    item.title = title;
    item.isDefault = false;
    return item;
}

FilterItem dateEntry(qint64 lowerMillis, qint64 upperMillis) {
    FilterItem item;
    item.key = QStringLiteral("date");
    item.value.value1 = QString::number(lowerMillis);
    // The upper bound from rangeFilterSubmit is the last millisecond of its day, so the title
    // still names the day that was picked.
    item.value.value2 = QString::number(upperMillis);
    item.title = QStringLiteral("تاریخ ") + jalaliDateText(lowerMillis) + QStringLiteral(" تا ") +
                 jalaliDateText(upperMillis);
    return item;
}

FilterItem rangeEntry(const sync::LocalStore &local, const db::FormInput &input, const QString &lower,
                      const QString &upper, std::optional<std::int64_t> trade) {
    FilterItem item;
    item.key = input.parentKey.value_or(QString()) + QLatin1Char('.') + input.key.value_or(QString());
    item.value.value1 = lower;
    item.value.value2 = upper;
    db::KelvaroFilter described;
    described.key = item.key;
    described.value1 = lower;
    described.value2 = upper;
    item.title = sync::describeBinderFilter(local.entityBox<sync::FormRepository>(), described,
                                            trade.value_or(1), false)
                     .value_or(QString());
    return item;
}

std::optional<FilterItem> cardEntry(const db::FormCard &card, const QString &value, const QString &title) {
    const auto options = card.toggles.items();
    if (options.empty() || !options.front() || value.isEmpty()) return std::nullopt;
    FilterItem item;
    item.key = options.front()->parentKey.value_or(QString());
    item.value.value1 = value;
    item.title = title;
    return item;
}

std::optional<RangeValues> rangeFilterSubmit(RangeMode mode, const QString &lowerText,
                                             const QString &upperText) {
    const QString lower = toAsciiDigits(lowerText.trimmed());
    const QString upper = toAsciiDigits(upperText.trimmed());
    switch (mode) {
        case RangeMode::date: {
            const qint64 from = parseJalaliDateText(lower);
            const qint64 to = parseJalaliDateText(upper);
            // The same day twice passes and covers that whole day.
            if (from < 0 || to < 0 || to < from) return std::nullopt;
            return RangeValues{QString::number(from), QString::number(endOfDayMillis(to))};
        }
        case RangeMode::year: {
            const qlonglong from = lower.toLongLong();
            const qlonglong to = upper.toLongLong();
            if (to < from) return std::nullopt;
            return RangeValues{QString::number(from), QString::number(to)};
        }
        case RangeMode::number:
        default: {
            QString a = lower, b = upper;
            a.remove(QLatin1Char(','));
            b.remove(QLatin1Char(','));
            // Grouping commas are gone by now: "1,200" compares as 1200. Text that is empty or not
            // a number counts as 0, so a lower of 5 with an empty upper is refused.
            const double from = numberOf(a).value_or(0);
            const double to = numberOf(b).value_or(0);
            if (from > to) return std::nullopt;
            return RangeValues{trimTrailingZeros(from), trimTrailingZeros(to)};
        }
    }
}

EditingValue rangeFieldFormat(bool grouping, const EditingValue &oldValue, const EditingValue &newValue) {
    static const QRegularExpression allowed(QStringLiteral("^[0-9,]*$"));
    EditingValue typed = newValue;
    typed.text = toAsciiDigits(newValue.text);
    // Checked after the digits became ASCII, so Persian digits pass. One other character, such as
    // ".", drops the whole edit and brings the old text back; empty text matches, so the field can
    // be cleared.
    if (!allowed.match(typed.text).hasMatch()) return oldValue;
    return grouping ? thousandsInputFormat(oldValue, typed) : typed;
}

int binderEditorRowCount(int n, bool filtersAllowed) {
    if (!filtersAllowed) return n;
    // n = 2 gives 3 rows, the third being the choice row. n = 5 gives 7, with the choice row at
    // index 5 and submit at 6. n = 7 gives 8, where index 7 is submit and no choice row is left;
    // binderEditorChoiceRow must keep the same limit.
    if (n < 3) return n + 1;
    if (n <= 6) return n + 2;
    if (n == 7) return 8;
    return n;
}

bool binderEditorChoiceRow(int index, int n, bool filtersAllowed) {
    return filtersAllowed && index == n && n <= 6;
}

}  // namespace kelvaro::kelvaro_create
