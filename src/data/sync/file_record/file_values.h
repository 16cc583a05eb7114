#pragma once
// A property file's values as the screens, sharing and printing show them, by form key; and the
// form cards of a trade and property type with the user's hidden toggles left out.

#include <QString>
#include <memory>
#include <vector>

#include "data/db/json_maps.h"
#include "data/sync/repositories.h"

namespace kelvaro::sync {

// Never none. A key that is a whole number is a toggle key: "true" while "<group>.<key>" is in
// the file's toggles, else "". Any other key: fileFieldValue, "" when none.
QString fileInfoText(const db::FileItem &item, const QString &key, const QString &group);
// A contact key of a linked customer or guard: its value or ""; else fileInfoText of the input.
QString fileFieldText(const db::FileItem &item, const db::FormInput &input);
// fileInfoText of the input's key and group, or of the toggle's key and parent key.
QString fileRangeText(const db::FileItem &item, const db::FormInput &input);
QString fileRangeText(const db::FileItem &item, const db::FormToggle &toggle);
QString fileManualCode(const db::FileItem &item);
// The title of the file's city; "" when none.
QString fileCityName(const db::FileItem &item);
// The file's main size: info "floor_space" for a shop (55), meter "home" for an apartment (50)
// or an office (54), else meter "area"; when that is absent, meter "home", then meter "area".
// The room count is info "room", the floor info "floor_one", the build year info "build_year".
// Each "" when absent.
QString fileMainArea(const db::FileItem &item);
QString fileRoomCount(const db::FileItem &item);
QString fileFloor(const db::FileItem &item);
QString fileBuildYear(const db::FileItem &item);
// The text of the value of the price pair slot (type_names.h).
QString filePrimaryPrice(const db::FileItem &item);
QString fileSecondaryPrice(const db::FileItem &item);

// The editor's reading of an input: for group "district" the first selected district's title,
// for key "city" the file's city; else fileFieldText ("" without a file).
QString editorFieldText(const db::File *file, const std::vector<db::District> &selectedDistricts,
                        const db::FormInput &input);
// Parent key "trade" compares with the chosen trade type, "property" with the property type;
// any other is the file's toggle lookup (false without a file).
bool isToggleSelected(std::int64_t tradeType, std::int64_t propertyType, db::File *file,
                      const db::FormToggle &toggle);

// The stored cards of the trade and property type, in store order, each a new card with only
// the toggles not in `hidden`; a titled card left with no toggle and no stepper is dropped.
std::vector<db::FormCard> formCardsFor(const FormRepository &forms, std::int64_t trade, std::int64_t property,
                                       const std::vector<std::shared_ptr<db::FormToggle>> &hidden);
// formCardsFor with the signed-in user's hidden toggles.
std::vector<db::FormCard> formCardsOf(const FormRepository &forms, std::int64_t trade, std::int64_t property);
// formCardsOf with an archived trade code folded (less 8 above 8).
std::vector<db::FormCard> loadFormCards(const FormRepository &forms, std::int64_t trade,
                                        std::int64_t property);

// The inputs of the first card that a file's view and printout show, in card order: none of the
// groups district, customer, guard and code, nor the keys address and city, and the price group
// only with withPrices.
std::vector<db::FormInput> fileViewFields(const std::vector<db::FormCard> &cards, bool withPrices);

// A card shows as rows of text fields when it has no toggles or no title, and no stepper.
bool isInputsCard(const db::FormCard &card);
// Chips per row of a card's toggles: 4 when the first is a trade toggle, or when there are
// exactly 4 whose titles are each at most 12 characters and together at most 29; else 3.
int chipsPerRow(const std::vector<std::shared_ptr<db::FormToggle>> &toggles);

}  // namespace kelvaro::sync
