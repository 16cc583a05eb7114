#include "data/sync/binders/binder_titles.h"

#include <QStringList>
#include <cmath>

#include "common/app_folders.h"
#include "common/jalali.h"
#include "common/text_format.h"
#include "data/db/store_model.h"
#include "data/sync/file_record/type_names.h"
#include "data/sync/store_access.h"

namespace kelvaro::sync {

namespace {

struct FormKeyProps {
    store::IntegerProperty toggleKey{db::modelEntity("FormToggle"), "key"};
    store::TextProperty toggleParent{db::modelEntity("FormToggle"), "parentKey"};
    store::TextProperty inputKey{db::modelEntity("FormInput"), "key"};
    store::TextProperty inputParent{db::modelEntity("FormInput"), "parentKey"};
};

const FormKeyProps &formKeyProps() {
    static const FormKeyProps p;
    return p;
}

// A whole or a decimal number.
bool isNumberText(const QString &text) {
    bool ok = false;
    text.toLongLong(&ok);
    if (!ok) text.toDouble(&ok);
    return ok;
}

std::optional<double> decimalOf(const std::optional<QString> &text) {
    if (!text || text->isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = text->toDouble(&ok);
    if (!ok || std::isnan(v)) return std::nullopt;
    return std::isinf(v) ? 0.0 : v;
}

// Empty words add nothing.
QString joinWords(const QStringList &words) {
    QStringList kept;
    for (const QString &w : words) {
        if (!w.isEmpty()) kept.push_back(w);
    }
    return kept.join(QLatin1Char(' '));
}

// The date of a stored moment in milliseconds; "" when it is not a whole number.
QString dateWord(const QString &text) {
    bool ok = false;
    const qint64 millis = text.toLongLong(&ok);
    return ok ? jalaliDateText(millis) : QString();
}

QStringList dateWords(const QString &v1, const std::optional<QString> &v2) {
    QStringList words{QStringLiteral("تاریخ")};
    const bool lower = isNumberText(v1);
    const bool upper = v2 && isNumberText(*v2);
    if (lower && upper)
        return words << QStringLiteral("بین") << dateWord(v1) << QStringLiteral("و") << dateWord(*v2);
    if (lower) words << QStringLiteral("از") << dateWord(v1);
    if (upper) words << QStringLiteral("تا") << dateWord(*v2);
    return words;
}

QStringList rangeWords(const db::FormInput &input, std::int64_t tradeType, const QString &v1,
                       const std::optional<QString> &v2) {
    const auto lower = decimalOf(v1);
    const auto upper = decimalOf(v2);
    auto shortForm = [&](double v) {
        return input.currency ? scaledPriceNumber(trimTrailingZeros(v)) : trimTrailingZeros(v);
    };
    auto longForm = [&](double v) {
        return input.currency ? shortPriceText(trimTrailingZeros(v)) : trimTrailingZeros(v);
    };
    QStringList words{inputTitleForTrade(input, tradeType)};
    if (lower && upper) {
        words << shortForm(*lower) << QStringLiteral("تا") << longForm(*upper);
    } else if (lower) {
        if (input.filterType == kRangeFilterType) words << QStringLiteral("از");
        words << longForm(*lower);
    } else if (upper) {
        words << QStringLiteral("تا") << longForm(*upper);
    }
    return words;
}

QStringList valueWords(const LocalStore &local, const QString &key, std::int64_t tradeType, const QString &v1,
                       const std::optional<QString> &v2) {
    if (!isNumberText(v1)) return {v1};
    const auto &forms = local.entityBox<FormRepository>();
    if (v1.size() < 5) {
        bool whole = false;
        const std::int64_t code = v1.toLongLong(&whole);
        if (whole) {
            if (auto toggle = findLocalRecordByKey(forms, code, key))
                return {toggle->title.value_or(QString())};
        }
    }
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    if (dot < 0) return {};
    const auto input = findFormInputByKey(forms, key.mid(dot + 1), key.left(dot));
    if (!input) return {};
    return rangeWords(*input, tradeType, v1, v2);
}

// The title of the record an entry names; none when it is not stored.
std::optional<QString> referencedTitle(const LocalStore &local, const QString &key, const QString &serverId) {
    if (key == u"hashtag_ref") {
        auto tag = findByServerIdInBox(local.entityBox<HashtagRepository>(), serverId);
        if (tag) return tag->title.value_or(QString());
    } else if (key == u"district_ref") {
        auto district = findByServerIdInOtherBox(local.entityBox<DistrictRepository>(), serverId);
        if (district) return district->title.value_or(QString());
    } else if (key == u"city_ref") {
        auto city = findCityByServerId(local.entityBox<CityRepository>(), serverId);
        if (city) return city->title.value_or(QString());
    } else {
        auto agent = local.entityBox<UserRepository>().findUserByServerId(serverId, db::AccountKind::agent);
        if (agent) return agent->fullName.value_or(QString());
    }
    return std::nullopt;
}

bool isReferenceKey(const QString &key) {
    return key == u"hashtag_ref" || key == u"district_ref" || key == u"city_ref" || key == u"agent_ref";
}

std::vector<const db::KelvaroFilter *> filtersOf(const db::Kelvaro &binder) {
    std::vector<const db::KelvaroFilter *> out;
    for (const auto &f : binder.filters.items()) out.push_back(f.get());
    return out;
}

}  // namespace

bool binderHasName(const db::Kelvaro &binder) {
    return binder.name && !binder.name->isEmpty();
}

bool binderHasFilters(const db::Kelvaro &binder) {
    return binder.id != 0 && !binder.filters.empty();
}

std::optional<QString> describeBinderFilter(const StoreRepository &repo, const db::KelvaroFilter &filter,
                                            std::int64_t tradeType, bool strict) {
    if (!filter.value1) return QString();
    const QString key = filter.key.value_or(QString());
    const QString &v1 = *filter.value1;
    const LocalStore &local = repo.localStore();
    if (isReferenceKey(key)) {
        auto title = referencedTitle(local, key, v1);
        if (!title && strict) return std::nullopt;
        return title.value_or(QString());
    }
    if (key == u"date" || key == u"date.register") return joinWords(dateWords(v1, filter.value2));
    if (key == u"district_array") {
        QStringList words;
        for (const QString &id : v1.split(kDistrictArraySeparator, Qt::SkipEmptyParts)) {
            if (auto title = referencedTitle(local, QStringLiteral("district_ref"), id)) words << *title;
        }
        return joinWords(words);
    }
    return joinWords(valueWords(local, key, tradeType, v1, filter.value2));
}

QString binderTitleLine(const KelvaroListItem &item) {
    const db::Kelvaro &binder = item.kelvaro;
    if (binderHasName(binder)) return *binder.name;
    QStringList words{applicantTypeName(binder.tradeType), propertyTypeName(binder.propertyType)};
    if (binderHasFilters(binder) && item.repository) {
        for (const db::KelvaroFilter *f : filtersOf(binder))
            words << describeBinderFilter(*item.repository, *f, binder.tradeType, false).value_or(QString());
    }
    return joinWords(words);
}

std::optional<QString> binderCaption(KelvaroListItem &item, bool strict) {
    QStringList words;
    if (!item.repository) return QString();
    for (const db::KelvaroFilter *f : filtersOf(item.kelvaro)) {
        auto text = describeBinderFilter(*item.repository, *f, item.kelvaro.tradeType, strict);
        if (!text) {
            item.kelvaro.broken = true;
            return std::nullopt;
        }
        words << *text;
    }
    return joinWords(words);
}

QString formatJalaliDate(std::optional<std::int64_t> seconds) {
    if (!seconds || std::llabs(*seconds) > kMaxMomentMillis / 1000) return QString();
    return jalaliDateText(*seconds * 1000);
}

std::optional<db::FormToggle> findLocalRecordByKey(const FormRepository &forms, std::int64_t key,
                                                   const QString &parentKey) {
    const auto &p = formKeyProps();
    return forms.box<db::FormToggle>().findFirst(p.toggleKey.equals(key) &&
                                                 p.toggleParent.equals(parentKey.toStdString()));
}

std::optional<db::FormInput> findFormInputByKey(const FormRepository &forms, const QString &key,
                                                const QString &parentKey) {
    const auto &p = formKeyProps();
    return forms.box<db::FormInput>().findFirst(p.inputKey.equals(key.toStdString()) &&
                                                p.inputParent.equals(parentKey.toStdString()));
}

}  // namespace kelvaro::sync
