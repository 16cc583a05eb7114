/*
 * Registers the page builders that turn route names into widgets. registerFeaturePages makes one
 * screen context from the services and hands it, with a route table, to the features' registration
 * functions; the table passes a builder straight on to setRoutePageBuilder and holds nothing
 * itself. The login routes and the shell's part of the settings take the services directly instead
 * of the context, and the main feature gets hooks into the shell besides the context.
 */
#include "app/feature_pages.h"

#include "app/app_services.h"
#include "app/routes.h"
#include "app/screen_context.h"
#include "app/shell_routes.h"
#include "features/agent/register_routes.h"
#include "features/channel/register_routes.h"
#include "features/chat_list/register_routes.h"
#include "features/colleagues/register_routes.h"
#include "features/contact_list/register_routes.h"
#include "features/device_list/register_routes.h"
#include "features/district/register_routes.h"
#include "features/file/register_routes.h"
#include "features/file_details/register_routes.h"
#include "features/file_list/register_routes.h"
#include "features/file_log/register_routes.h"
#include "features/file_note/register_routes.h"
#include "features/filter/register_routes.h"
#include "features/friend/register_routes.h"
#include "features/hashtag/register_routes.h"
#include "features/image_cropper/register_routes.h"
#include "features/instagram/register_routes.h"
#include "features/kelvaro/register_routes.h"
#include "features/kelvaro_create/register_routes.h"
#include "features/kelvaro_select/register_routes.h"
#include "features/lock/register_routes.h"
#include "features/main/register_routes.h"
#include "features/map/register_routes.h"
#include "features/match_filter/register_routes.h"
#include "features/message_list/register_routes.h"
#include "features/my_agency/register_routes.h"
#include "features/note_create/register_routes.h"
#include "features/notes/register_routes.h"
#include "features/print/register_routes.h"
#include "features/profile/register_routes.h"
#include "features/report/register_routes.h"
#include "features/settings/register_routes.h"
#include "features/shelves/register_routes.h"
#include "features/sms_provider/register_routes.h"
#include "features/task_create/register_routes.h"

namespace kelvaro::app {
namespace {

// The features' routes go to the shell's router table; a builder gets the argument the router read.
class ShellRouteTable : public RouteTable {
public:
    // Forwards at once and keeps no list, so a name that comes twice is not noticed here: both
    // calls go on to setRoutePageBuilder.
    void add(const QString &name, RoutePageBuilder builder) override {
        // The builder moves into the lambda because it is called long after add has returned. It
        // sees the argument alone; the rest of the RouteState stays on the shell's side.
        setRoutePageBuilder(name, [builder = std::move(builder)](const RouteState &state) -> QWidget * {
            return builder(state.argument);
        });
    }
};
static_assert(std::is_same_v<RouteArgument, ::kelvaro::RouteArgument>);

}  // namespace

void registerFeaturePages(AppServices &services, const QString &baseAddress) {
    const ScreenContextRef context = screenContext(services);
    // The table may end with this function: the lambda that add hands on captures the builder, not
    // the table.
    ShellRouteTable routes;
    installQuickSearch(services);
    main::registerRoutes(routes, context, homeShellHooks(services));
    kelvaro_page::registerRoutes(routes, context);
    kelvaro_create::registerRoutes(routes, context);
    shelves::registerRoutes(routes, context);
    kelvaro_select::registerRoutes(routes, context);
    // The login routes alone receive baseAddress.
    registerLoginRoutes(routes, services, baseAddress);
    profile::registerRoutes(routes, context);
    image_cropper::registerRoutes(routes, context);
    channel::registerRoutes(routes, context);
    registerSettingsShellRoutes(routes, services);
    settings::registerRoutes(routes, context);
    sms::registerRoutes(routes, context);
    lock::registerRoutes(routes, context);
    contacts::registerRoutes(routes, context);
    chat_list::registerRoutes(routes, context);
    district::registerRoutes(routes, context);
    hashtag::registerRoutes(routes, context);
    colleagues::registerRoutes(routes, context);
    notes::registerRoutes(routes, context);
    note_create::registerRoutes(routes, context);
    task_create::registerRoutes(routes, context);
    file_editor::registerRoutes(routes, context);
    print::registerRoutes(routes, context);
    // friend is a C++ keyword, so this feature's namespace cannot carry its folder's name.
    friends::registerRoutes(routes, context);
    my_agency::registerRoutes(routes, context);
    agent::registerRoutes(routes, context);
    instagram::registerRoutes(routes, context);
    file_log::registerRoutes(routes, context);
    file_note::registerRoutes(routes, context);
    message_list::registerRoutes(routes, context);
    report::registerRoutes(routes, context);
    file_list::registerRoutes(routes, context);
    map::registerRoutes(routes, context);
    file_details::registerRoutes(routes, context);
    match_filter::registerRoutes(routes, context);
    filter::registerRoutes(routes, context);
    device_list::registerRoutes(routes, context);
}

}  // namespace kelvaro::app
