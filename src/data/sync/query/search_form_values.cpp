#include "data/sync/query/search_form_values.h"

namespace kelvaro::sync {

QString formFieldPath(const std::optional<QString> &group, const std::optional<QString> &name) {
    return group.value_or(QString()) + QLatin1Char('.') + name.value_or(QString());
}

std::optional<db::FilterValues> findFieldByPath(const SearchFormValues &values, const db::FormInput &field) {
    const auto it = values.pairs.find(formFieldPath(field.parentKey, field.key));
    if (it == values.pairs.end()) return std::nullopt;
    return it->second;
}

std::optional<db::FilterValues> lookupFilterValue(const SearchFormValues &values, const QString &name,
                                                  const QString &group, bool byParts) {
    const QString path = formFieldPath(group, name);
    for (const SearchFormEntry &entry : values.entries) {
        const bool match = byParts ? entry.key == group && entry.fieldName == name : entry.key == path;
        if (match) return entry.value;
    }
    return std::nullopt;
}

}  // namespace kelvaro::sync
