/*
 * Prepares the values a file view draws, in stages: colours first, then form cards, then
 * everything that depends on those cards. A stage that can't go on returns early, and the fields
 * after it are left untouched.
 */
#include "features/shared/file_view_rows.h"

#include "common/widgets/file_looks.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_rules.h"
#include "data/sync/file_texts.h"

namespace kelvaro::file_views {

int fieldRowCount(int shownCount) {
    return shownCount <= 0 ? 0 : (shownCount + 1) / 2;
}

QString fileViewLocationText(const db::FileItem &item, bool withAddress) {
    const QString places = sync::fileLocationText(item, withAddress);
    const std::shared_ptr<db::City> city = item.file.cityId.target();
    const QString title = city ? city->title.value_or(QString()) : QString();
    if (title.isEmpty()) return places;
    // The separator appears only between two non-empty parts, so neither a lone city nor a lone
    // district text carries a stray dash.
    return places.isEmpty() ? title : title + QStringLiteral(" - ") + places;
}

void loadFileFieldRows(FileViewRows &rows, const db::FileItem &item, const sync::FormRepository *forms,
                       const sync::AccountScope &scope, const std::function<void()> &redraw) {
    rows.cardColour = fileCardColor(item.file.label);
    rows.accentColour = fileCardAccentColor(item.file.label);
    if (!forms) return;
    rows.convertible = sync::hasConvertibleRentPrices(item);
    // Cards already present are not loaded again; an empty result is tried again on the next call.
    if (rows.formCards.empty()) {
        rows.formCards = sync::loadFormCards(*forms, item.file.tradeType, item.file.propertyType);
    }
    if (rows.formCards.empty()) return;
    rows.shownFields = sync::fileViewFields(rows.formCards, !rows.convertible);
    rows.shownCount = int(rows.shownFields.size());
    rows.rowCount = fieldRowCount(rows.shownCount);
    // One access result decides both the address in the location text and the map.
    const bool access = sync::fileAccessCheck(scope, item.file);
    rows.locationText = fileViewLocationText(item, access);
    rows.description = sync::fileDescription(item);
    rows.mapShown = item.file.locationId.hasTarget() && access;
    // Runs last, so the callback sees the complete set of values; the early returns above skip it.
    if (redraw) redraw();
}

}  // namespace kelvaro::file_views
