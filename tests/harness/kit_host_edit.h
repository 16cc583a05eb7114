#pragma once
// Tests hand the kit one piece at a time: each call replaces that piece of the installed KitHost
// and keeps the others.

#include <utility>

#include "common/kit_host.h"

namespace kelvaro::test {

template <typename Edit>
void editKitHost(Edit edit) {
    KitHost host = kitHost();
    edit(host);
    installKitHost(std::move(host));
}

inline void useToastHost(QWidget *host) {
    editKitHost([host](KitHost &k) { k.toastHost = host; });
}
inline void useNavigation(PageNavigation *navigation) {
    editKitHost([navigation](KitHost &k) { k.navigation = navigation; });
}
inline void useShareSheet(ShareSheet *sheet) {
    editKitHost([sheet](KitHost &k) { k.share = sheet; });
}
inline void useLinkOpener(LinkOpener opener) {
    editKitHost([&opener](KitHost &k) { k.openLink = std::move(opener); });
}
inline void useStateErrorObserver(StateErrorObserver observer) {
    editKitHost([&observer](KitHost &k) { k.stateErrors = std::move(observer); });
}
inline void useNightSwitch(NightSwitchFactory factory) {
    editKitHost([&factory](KitHost &k) { k.nightSwitch = std::move(factory); });
}

}  // namespace kelvaro::test
