#pragma once
// The wallet and transaction service the wallet screens use: the REST hub and the local store
// it was made over, with the signed-in account read from that store. The home desk does not
// use it.

#include "data/sync/account_scope.h"
#include "data/sync/local_store.h"
#include "network/api_hub.h"

namespace kelvaro::sync {

class PaymentRepository {
public:
    PaymentRepository(ApiHub &hub, LocalStore &local) : hub_(&hub), local_(&local) {}

    ApiHub &hub() const { return *hub_; }
    LocalStore &localStore() const { return *local_; }
    // The signed-in account (an empty User when none), read afresh.
    AccountScope account() const { return currentAccount(*local_, false); }

private:
    ApiHub *hub_;
    LocalStore *local_;
};

inline PaymentRepository initPaymentRepository(ApiHub &hub, LocalStore &local) {
    return PaymentRepository(hub, local);
}

}  // namespace kelvaro::sync
