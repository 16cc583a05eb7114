#pragma once
// The body of the profile's update, built from the stored account.

#include "data/db/entities.h"
#include "network/api_client.h"

namespace kelvaro::sync {

// The body of the version-2 account update: name_family, city_id, business_name, union_code,
// map {lat, lng}, info {site, address, phone_1, phone_2, mobile_1, mobile_2, telegram,
// instagram}, desc. Unset values are null. No e-mail and no whatsapp.
Json profileBody(const db::User &account);

}  // namespace kelvaro::sync
