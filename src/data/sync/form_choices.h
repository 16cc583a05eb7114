#pragma once
// What the file form's choosers read and hand back: the stored cities of the city list, the
// city at a chosen position, and the districts a district choice stands for.

#include <optional>
#include <vector>

#include "data/db/entities.h"

namespace kelvaro::sync {

class LocalStore;

// Every stored city, in store order; store errors reach the caller.
std::vector<db::City> storedCities(const LocalStore &local);
// The city shown at that position of the list, none outside it.
std::optional<db::City> cityAtPosition(const std::vector<db::City> &cities, int position);
// A list choice stands for its first district only; an empty choice for nothing.
std::optional<std::vector<db::District>> districtsOfChoice(const std::vector<db::District> &chosen);

}  // namespace kelvaro::sync
