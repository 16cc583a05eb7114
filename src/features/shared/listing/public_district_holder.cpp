/*
 * Fetches, filters and creates the districts of a picker without knowing its widgets.
 * initDistrictPicker prepares the state, and the other functions change it and call update so the
 * view can redraw. Both requests turn an exception into a log line and an empty result, so busy is
 * cleared on failure too.
 */
#include "features/shared/listing/public_district_holder.h"

#include <QDebug>

namespace kelvaro {

namespace {

void logFailure(const char *what) {
    qWarning().noquote() << "public district" << what << "failed";
}

}  // namespace

void initDistrictPicker(PublicDistrictPicker &picker, QString cityId,
                        std::vector<sync::PublicDistrict> initial, PublicDistrictPicker::Callback onCreate,
                        PublicDistrictPicker::Callback onSelect) {
    picker.createMode = false;
    picker.busy = false;
    picker.fetched = false;
    picker.searchText.clear();
    picker.cityId = std::move(cityId);
    picker.onCreate = std::move(onCreate);
    picker.onSelect = std::move(onSelect);
    // The initial list is copied here before the next line moves it away; swapping the two would
    // leave the shown list empty.
    picker.shownDistricts = initial;
    picker.allDistricts = std::move(initial);
}

QCoro::Task<> loadPublicDistricts(std::shared_ptr<PublicDistrictPicker> picker,
                                  std::function<void()> update) {
    picker->busy = true;
    // Set before update() because the view's refresh starts a fetch while this is false and the
    // list is empty; a later flag would start a second one from inside the first. It stays set
    // after a failure, so refreshing does not retry.
    picker->fetched = true;
    update();
    std::optional<std::vector<sync::PublicDistrict>> fetched;
    try {
        if (picker->service) {
            auto task = picker->service->loadPublicDistricts(picker->cityId);
            fetched = co_await std::move(task);
        }
    } catch (...) {
        logFailure("fetch");
    }
    picker->busy = false;
    if (fetched) {
        picker->allDistricts.insert(picker->allDistricts.end(), fetched->begin(), fetched->end());
        // What was typed while the list came keeps filtering it.
        picker->shownDistricts = sync::filterPublicDistricts(picker->allDistricts, picker->searchText);
        picker->createMode = false;
    }
    update();
}

// The query is not stored here. The caller must also put it in searchText, which a running fetch
// filters with when its answer arrives.
void filterPublicDistricts(PublicDistrictPicker &picker, const QString &query,
                           const std::function<void()> &update) {
    picker.shownDistricts = sync::filterPublicDistricts(picker.allDistricts, query);
    update();
}

QCoro::Task<> createPublicDistrict(std::shared_ptr<PublicDistrictPicker> picker, std::function<void()> update,
                                   std::function<void(const sync::PublicDistrict &)> done) {
    picker->busy = true;
    update();
    std::optional<sync::PublicDistrict> created;
    try {
        if (picker->service) {
            auto task = picker->service->createPublicDistrict(picker->searchText, picker->cityId);
            created = co_await std::move(task);
        }
    } catch (...) {
        logFailure("creation");
    }
    picker->busy = false;
    update();
    // Runs last, after busy is cleared and the view redrawn, because done may close the dialog.
    if (created && done) done(*created);
}

}  // namespace kelvaro
