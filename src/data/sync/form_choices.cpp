/*
 * Reads the stored cities and turns a chooser's result into an optional value, where nothing
 * chosen or a position outside the list becomes none.
 */
#include "data/sync/form_choices.h"

#include "data/sync/local_store.h"
#include "data/sync/repositories.h"

namespace kelvaro::sync {

std::vector<db::City> storedCities(const LocalStore &local) {
    return local.entityBox<CityRepository>().box<db::City>().getAll();
}

std::optional<db::City> cityAtPosition(const std::vector<db::City> &cities, int position) {
    // The sign is checked before the cast to an unsigned index. With 3 cities, positions 0 to 2
    // are valid; -1 and 3 give none.
    if (position < 0 || position >= int(cities.size())) {
        return std::nullopt;
    }
    return cities[std::size_t(position)];
}

std::optional<std::vector<db::District>> districtsOfChoice(const std::vector<db::District> &chosen) {
    if (chosen.empty()) {
        return std::nullopt;
    }
    return std::vector<db::District>{chosen.front()};
}

}  // namespace kelvaro::sync
