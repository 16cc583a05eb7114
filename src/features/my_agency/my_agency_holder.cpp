#include "features/my_agency/my_agency_holder.h"

#include <QPointer>
#include <stdexcept>

#include "common/event_emitter.h"
#include "data/db/agency_rights.h"
#include "data/sync/account_members.h"
#include "data/sync/agency_service.h"
#include "data/sync/binders/binder_titles.h"
#include "data/sync/query/binder_pages.h"
#include "data/sync/repositories.h"
#include "features/shared/routes/home_routes.h"

namespace kelvaro::my_agency {

int nextSortCode(int current, int ascending, int descending) {
    if (current == ascending) return descending;
    if (current == descending) return sync::kMemberSortNone;
    return ascending;
}

Json agencyUserFormFor(const db::User &member, bool editing) {
    const db::AgencyUserType type = member.agencyUserType.value_or(db::AgencyUserType::agent);
    return Json{{"is_editing", editing},
                {"type", db::dbCode(type)},
                {"access", member.access.value_or(db::kAgentDefaultAccess)},
                {"agent_id", member.serverId.value_or(QString()).toStdString()},
                {"full_name", member.fullName.value_or(QString()).toStdString()},
                {"mobile", member.mobile.value_or(QString()).toStdString()},
                {"image", member.image.value_or(QString()).toStdString()}};
}

namespace {

db::FilterItem enabledFilter(const char *key, QString value1, std::optional<QString> value2 = std::nullopt) {
    db::FilterItem f;
    f.key = QString::fromLatin1(key);
    f.value.value1 = std::move(value1);
    f.value.value2 = std::move(value2);
    f.enabled = true;
    return f;
}

bool holdsMember(const std::optional<QStringList> &access, const QString &memberId) {
    return !memberId.isEmpty() && access && access->contains(memberId);
}

SelectOption accessOption(const std::optional<QString> &serverId, QString title, bool ticked) {
    SelectOption o;
    o.title = std::move(title);
    o.selected = ticked;
    o.initiallySelected = ticked;
    o.payload = serverId.value_or(QString());
    return o;
}

}  // namespace

routes::FileListArgs memberFilesListArgs(const db::User &member, const QString &assetsFolder) {
    routes::FileListArgs args;
    args.filters = {enabledFilter("agent_id", QString::number(member.id)),
                    enabledFilter("trade_ref", QStringLiteral("1"), QStringLiteral("16")),
                    enabledFilter("ignore_delete", QStringLiteral("true"))};
    args.pageTitle = QStringLiteral("فایل های ") + member.fullName.value_or(QString());
    args.isFiltered = true;
    args.channelPage = false;
    args.removeWhenDelete = false;
    args.isSearch = false;
    args.canSetArchiveDate = false;
    args.lottieAnimation = assetsFolder + QStringLiteral("/image/placeholder/kelvaro_empty.webp");
    return args;
}

QString userIdQuery(const db::User &member) {
    return routes::routeText(routes::UserIdQuery{std::int64_t(member.id)});
}

SelectOptions memberAccessOptions(sync::LocalStore &local, AccessKind kind, const QString &memberId) {
    SelectOptions out;
    if (kind == AccessKind::cabinets) {
        std::vector<sync::ShelfNode> tree;
        try {
            tree = sync::buildShelfTree(local);
        } catch (const std::logic_error &) {
            return out;  // nobody signed in: no cabinets to offer
        }
        for (const sync::ShelfNode &node : tree)
            out.push_back(accessOption(node.shelf.serverId, node.shelf.title.value_or(QString()),
                                       holdsMember(node.shelf.access, memberId)));
        return out;
    }
    const auto &binders = local.entityBox<sync::KelvaroRepository>();
    for (db::Kelvaro &k : sync::loadAllBinders(binders)) {
        const bool ticked = holdsMember(k.access, memberId);
        const std::optional<QString> id = k.serverId;
        sync::KelvaroListItem item{std::move(k), &binders};
        out.push_back(accessOption(id, sync::binderTitleLine(item), ticked));
    }
    return out;
}

MyAgencyHolder::MyAgencyHolder(ApiHub &hub, sync::LocalStore &local, EventEmitter &emitter, QObject *parent)
    : StateHolder(MyAgencyState{}, parent),
      hub_(&hub),
      local_(&local),
      subscriptions_(emitter, QString::fromLatin1(listener_id::kMyAgency)) {
    add(LoadMyAgency{});
}

MyAgencyHolder::~MyAgencyHolder() { subscriptions_.close(); }

void MyAgencyHolder::closeHolder() {
    subscriptions_.close();
    close();
}

bool MyAgencyHolder::mayManage() const { return state().scope && sync::isManagerLevel(*state().scope); }

void MyAgencyHolder::publish(MyAgencyState next, MyAgencyStatus status) {
    next.status = status;
    next.identity = ++emitted_;
    emitState(std::move(next));
}

std::vector<db::User> MyAgencyHolder::reRead() const {
    const MyAgencyState &s = state();
    // Nobody signed in: no account's members (an empty account would match every top-level one).
    if (!s.scope || s.scope->account.id == 0) return {};
    const QString text = s.search ? s.search->text : QString();
    return sync::listAgencyMembers(*local_, sync::managingAccountOf(*s.scope), text, s.sort);
}

void MyAgencyHolder::handle(const LoadMyAgency &) {
    MyAgencyState next = state();
    next.scope = sync::currentAccount(*local_);
    next.members.clear();
    if (next.scope->account.id != 0) next.members = sync::getUsers(*local_, sync::managingAccountOf(*next.scope));
    next.search = std::make_shared<SearchController>();
    // One listener however often the page loads; none once the holder has closed.
    if (!subscribed_ && !subscriptions_.closed()) {
        subscribed_ = true;
        QPointer<MyAgencyHolder> self(this);
        subscriptions_.on(QString::fromLatin1(notify::kAccount), [self](const std::optional<Json> &) {
            if (self) self->add(RefreshMyAgency{});
        });
    }
    publish(std::move(next), MyAgencyStatus::normal);
}

void MyAgencyHolder::handle(const RefreshMyAgency &) {
    MyAgencyState next = state();
    next.scope = sync::currentAccount(*local_, false);
    next.members.clear();
    if (next.scope->account.id != 0)
        next.members = sync::listAgencyMembers(*local_, sync::managingAccountOf(*next.scope));
    publish(std::move(next), MyAgencyStatus::normal);
}

void MyAgencyHolder::handle(const SearchMembers &e) {
    MyAgencyState next = state();
    if (!next.search) next.search = std::make_shared<SearchController>();
    next.search->text = e.text;
    mutableState().search = next.search;
    next.members = reRead();
    publish(std::move(next), MyAgencyStatus::normal);
}

void MyAgencyHolder::handle(const SortMembers &e) {
    mutableState().sort = e.code;
    MyAgencyState next = state();
    next.members = reRead();
    publish(std::move(next), MyAgencyStatus::normal);
}

void MyAgencyHolder::handle(const OpenNewMember &) {
    if (!mayManage()) return;
    publish(state(), MyAgencyStatus::newAgent);
}

void MyAgencyHolder::handle(const OpenMemberMenu &e) {
    MyAgencyState next = state();
    next.selected = e.member;
    publish(std::move(next), MyAgencyStatus::contextMenu);
}

void MyAgencyHolder::handle(const ReloadMembers &) {
    MyAgencyState next = state();
    next.members = reRead();
    next.selected.reset();
    publish(std::move(next), MyAgencyStatus::normal);
}

QCoro::Task<> MyAgencyHolder::handle(const ToggleMemberStatus &) {
    if (!mayManage()) co_return;
    const std::optional<db::User> member = state().selected;
    const std::int64_t status = member && member->status == 1 ? 2 : 1;
    const QString id = member ? member->serverId.value_or(QString()) : QString();
    QPointer<MyAgencyHolder> self(this);
    sync::AgencyService service(*hub_, *local_);
    auto request = service.changeAgentStatus(id, status);
    const bool done = co_await std::move(request);
    if (!self || !done) co_return;
    handle(ReloadMembers{});
}

QCoro::Task<> MyAgencyHolder::handle(const DeleteMember &) {
    if (!mayManage()) co_return;
    const std::optional<db::User> member = state().selected;
    const QString id = member ? member->serverId.value_or(QString()) : QString();
    QPointer<MyAgencyHolder> self(this);
    sync::AgencyService service(*hub_, *local_);
    auto request = service.removeAgent(id);
    const bool done = co_await std::move(request);
    if (!self || !done) co_return;
    handle(ReloadMembers{});
}

QCoro::Task<> MyAgencyHolder::handle(const SetMemberKelvaroAccess &e) {
    auto task = changeAccess(AccessKind::binders, e.add, e.remove);
    co_await std::move(task);
}

QCoro::Task<> MyAgencyHolder::handle(const SetMemberShelvesAccess &e) {
    auto task = changeAccess(AccessKind::cabinets, e.add, e.remove);
    co_await std::move(task);
}

QCoro::Task<> MyAgencyHolder::changeAccess(AccessKind kind, QStringList add, QStringList remove) {
    if (!mayManage()) co_return;
    const std::optional<db::User> member = state().selected;
    const QString id = member ? member->serverId.value_or(QString()) : QString();
    QPointer<MyAgencyHolder> self(this);
    sync::AgencyService service(*hub_, *local_);
    auto request = kind == AccessKind::cabinets ? service.setShelvesAccess(add, id, remove)
                                                : service.setKelvaroAccess(add, id, remove);
    const bool done = co_await std::move(request);
    // The service has brought the stored cabinets or binders into line.
    if (!self || done) co_return;
    handle(ReloadMembers{});
}

QCoro::Task<std::optional<db::User>> MyAgencyHolder::findAgentByMobile(QString mobile) const {
    sync::AgencyService agency(*hub_, *local_);
    auto lookUp = agency.findAgentByMobile(std::move(mobile));
    co_return co_await std::move(lookUp);
}

}  // namespace kelvaro::my_agency
