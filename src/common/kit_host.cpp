/*
 * Holds the process's one host in a function-local static, built with empty defaults on first use.
 */
#include "common/kit_host.h"

#include <utility>

namespace kelvaro {
namespace {

KitHost &installed() {
    static KitHost host;
    return host;
}

}  // namespace

KitHost installKitHost(KitHost host) {
    return std::exchange(installed(), std::move(host));
}

// The reference outlives every install, but its fields change with each one.
const KitHost &kitHost() {
    return installed();
}

}  // namespace kelvaro
