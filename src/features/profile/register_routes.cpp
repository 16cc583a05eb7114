/*
 * Registers the "profile" route, whose builder makes a profile page wired to the application's
 * navigation. The hooks must exist before the page does, so they share a heap-held QPointer that
 * is filled right after the page is created. They read it only when called, and it turns null once
 * the page is destroyed.
 */
#include "features/profile/register_routes.h"

#include <QPointer>

#include "common/navigation.h"
#include "common/value_records.h"
#include "features/profile/profile_page.h"

namespace kelvaro::profile {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("profile"), [context](const RouteArgument &) -> QWidget * {
        ProfilePageHooks hooks;
        // Pushed over the desk (the registration check) it leaves by the hosting navigator; the
        // cropper and the map picker open over it in the same navigator.
        auto page = std::make_shared<QPointer<QWidget>>();
        hooks.openMap = [page](const QString &queryJson, std::function<void(profile::MapPoint)> onPoint) {
            PageCallbacks callbacks;
            callbacks.onResult = [onPoint](const QVariant &result) {
                // A result that holds no point is dropped, so the caller's callback doesn't run
                // and its location stays. Otherwise the navigation's MapPoint is copied field by
                // field into the profile's own type.
                if (!onPoint || !result.canConvert<::kelvaro::MapPoint>()) return;
                const auto point = result.value<::kelvaro::MapPoint>();
                onPoint(profile::MapPoint{point.lat, point.lng});
            };
            openPage(page->data(), QStringLiteral("map"), {{QStringLiteral("query"), queryJson}},
                     std::move(callbacks));
        };
        hooks.closePage = [page] {
            if (*page) closeHostingPage(*page);
        };
        hooks.openCropper = [page, context](const QString &path, std::function<void(QByteArray)> onCropped) {
            if (context->openCropper) context->openCropper(page->data(), path, std::move(onCropped));
        };
        QWidget *profile = createProfilePage(*context->hub, *context->local, hooks);
        *page = profile;
        return profile;
    });
}

}  // namespace kelvaro::profile
