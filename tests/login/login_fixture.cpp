/*
 * Gives a test a login holder over a real store and a service scope, and records what comes out of
 * it. SetUp prepares store, hub and socket; a test then calls makeController, sends events through
 * addAndWait and compares the recorded states, toasts and messages with the requests the service
 * logged. A second makeController in one test keeps the store, so it acts as a later login on the
 * same device.
 */
#include "login_fixture.h"

#include "data/sync/store_access.h"
#include "kit_host_edit.h"

namespace kelvaro::test {

namespace {
QCoro::Task<Json> testDevice() {
    co_return kTestDevice;
}
}  // namespace

void LoginTest::SetUp() {
    scope = uniqueScope();
    ASSERT_TRUE(dir.isValid());
    local.open(dir.path() + QStringLiteral("/obx"));
    initApiClient(
        hub, {}, {}, {}, {}, [](const QString &, const QString &) {}, [] { return true; }, {},
        serviceBaseUrl(scope));
    hub.showMessage = [this](const QString &text) { serviceMessages.push_back(text); };
    auto service = std::make_unique<RecordingSocket>();
    // Taken before the move: socket.service owns the object, so a test that replaces the service
    // must clear this pointer.
    recorder = service.get();
    socket.service = std::move(service);
    kelvaro::test::useStateErrorObserver(
        [this](const QString &, const QString &error, const QString &) { holderErrors.push_back(error); });
}

void LoginTest::TearDown() {
    controller.reset();
    // The observer captures this fixture and must not outlive it.
    kelvaro::test::useStateErrorObserver({});
}

login::LoginHolder &LoginTest::makeController(bool platformDevice, platform::DeviceFactsSource facts) {
    login::LoginContext context = login::makeLoginContext(hub, local, socket);
    if (!platformDevice) context.clientDescription = testDevice;
    if (platformDevice && facts) context.clientDescription = [facts] { return login::deviceClientDescription(facts); };
    context.showToast = [this](const QString &text, bool) { toasts.push_back(text); };
    context.releaseFocus = [] {};
    controller = std::make_unique<login::LoginHolder>(std::move(context));
    // Cleared before connecting, so indexes into states start at 0 again for the new holder.
    states.clear();
    QObject::connect(controller.get(), &login::LoginHolder::stateChanged, controller.get(),
                     [this] { states.push_back(controller->state()); });
    return *controller;
}

void LoginTest::addAndWait(login::LoginHolder::Event event, std::size_t count) {
    // Counted before the event is added, since add() may publish at once. With 1 state recorded
    // and a count of 3, the wait ends at 4 or more.
    const std::size_t target = states.size() + count;
    // Handed on as its own alternative: moving the whole variant into add() makes GCC 12 at -O3
    // warn falsely (-Wmaybe-uninitialized) about the alternatives' strings.
    std::visit([this](auto &e) { controller->add(std::move(e)); }, event);
    ASSERT_TRUE(waitUntil([&] { return states.size() >= target; })) << "states: " << states.size();
}

std::vector<Json> LoginTest::requestsTo(const std::string &path) {
    std::vector<Json> out;
    for (const Json &r : serviceRequests(scope)) {
        if (r.value("path", "") == path) out.push_back(r);
    }
    return out;
}

std::vector<Json> LoginTest::bodiesOf(const std::string &path) {
    std::vector<Json> out;
    for (const Json &r : requestsTo(path)) out.push_back(r["body"]);
    return out;
}

// On a fresh holder this leaves 1 + 3 + 3 = 7 states.
void LoginTest::reachAccountChoice(const QString &mobile) {
    addAndWait(login::LoginStarted{false}, 1);
    addAndWait(login::MobileSubmitted{mobile}, 3);
    addAndWait(login::CodeSubmitted{QStringLiteral("123456")}, 3);
    ASSERT_TRUE(last().showAccountChoice);
}

std::optional<db::User> LoginTest::storedCurrentUser() {
    return sync::queryCurrentUser(local.entityBox<sync::UserRepository>());
}

void LoginTest::markOwnerSynchronised() {
    auto owner = sync::currentOwnerUser(local);
    ASSERT_TRUE(owner);
    owner->syncData = true;
    local.entityBox<sync::UserRepository>().box<db::User>().put(*owner);
    sync::loadCurrentUser(local);
}

}  // namespace kelvaro::test
