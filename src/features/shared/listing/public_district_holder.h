#pragma once
// The state of the picker "انتخاب محله" and its work, kept out of its view: the districts of a
// city fetched once per opening, filtered by the typed text, and a new district made of it.

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <vector>

#include "data/sync/public_listing.h"

namespace kelvaro {

// The state of one open picker; it lives as long as its dialog.
struct PublicDistrictPicker {
    using Callback = std::function<void(const sync::PublicDistrict &)>;

    std::vector<sync::PublicDistrict> allDistricts;
    std::vector<sync::PublicDistrict> shownDistricts;
    QString cityId;
    Callback onSelect;
    Callback onCreate;
    bool createMode = false;
    bool busy = false;
    bool fetched = false;
    QString searchText;
    std::shared_ptr<sync::PublicDistrictService> service;
};

// Start values: the modes off, an empty search text, the initial list as all and shown districts.
void initDistrictPicker(PublicDistrictPicker &picker, QString cityId,
                        std::vector<sync::PublicDistrict> initial, PublicDistrictPicker::Callback onCreate,
                        PublicDistrictPicker::Callback onSelect);

// Busy and fetched set, the city's districts fetched and added, busy and create mode cleared.
// An answer that failed the read leaves the lists and create mode as they were.
QCoro::Task<> loadPublicDistricts(std::shared_ptr<PublicDistrictPicker> picker, std::function<void()> update);
// The shown districts: those whose title matches the query.
void filterPublicDistricts(PublicDistrictPicker &picker, const QString &query,
                           const std::function<void()> &update);
// The search text as a new district of the city; one that came back goes to `done`.
// Otherwise the picker stays in create mode.
QCoro::Task<> createPublicDistrict(std::shared_ptr<PublicDistrictPicker> picker, std::function<void()> update,
                                   std::function<void(const sync::PublicDistrict &)> done);

}  // namespace kelvaro
