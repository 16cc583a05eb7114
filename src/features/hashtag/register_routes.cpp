/*
 * Adds the "hashtag" route. Its factory holds a copy of the context and, whenever it runs, builds
 * a fresh list holder with its own hashtag service and moves it into the page it returns.
 */
#include "features/hashtag/register_routes.h"

#include "data/sync/vocabulary_services.h"
#include "features/hashtag/hashtag_list_page.h"

namespace kelvaro::hashtag {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("hashtag"), [context](const RouteArgument &) -> QWidget * {
        auto holder = std::make_unique<hashtag::HashtagListHolder>(
            *context->local, std::make_shared<sync::HashtagService>(*context->hub, *context->local), *context->emitter,
            context->toast);
        return new hashtag::HashtagListPage(std::move(holder));
    });
}

}  // namespace kelvaro::hashtag
