#pragma once
// The state holder of the send-to-colleagues page: the friend list with a selection mark per
// colleague, the shown part of it, select-all, adding and removing friends, and handing the
// chosen colleagues' server ids to the opener.

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/state_holder.h"
#include "data/db/entities.h"
#include "data/sync/friend_service.h"

namespace kelvaro::friends {

enum class FriendStatus { open, normal, close };

// The search box's text as the page types it; a new one comes with every load.
struct ColleagueSearchText {
    QString text;
};

// One colleague record shared by the friend list and the shown list, so its selection mark is
// one mark whichever list it is read through.
using ColleagueRef = std::shared_ptr<db::User>;

struct SendToColleaguesState {
    FriendStatus status = FriendStatus::open;
    std::vector<ColleagueRef> colleagues;
    std::vector<ColleagueRef> shown;
    std::shared_ptr<ColleagueSearchText> searchController;
    bool selectAll = false;
};

template <class T>
using ValueProvider = std::optional<std::function<T()>>;

// A copy with the given fields replaced, each by its provider's value.
SendToColleaguesState sendToColleaguesStateCopyWith(
    const SendToColleaguesState &state, ValueProvider<FriendStatus> status = std::nullopt,
    ValueProvider<std::vector<ColleagueRef>> colleagues = std::nullopt,
    ValueProvider<std::vector<ColleagueRef>> shown = std::nullopt,
    ValueProvider<std::shared_ptr<ColleagueSearchText>> searchController = std::nullopt,
    ValueProvider<bool> selectAll = std::nullopt);

// Colleagues, in list order, whose name or mobile contains the text (plain, case-sensitive); an
// absent name or number does not match.
std::vector<ColleagueRef> filterColleagues(const std::vector<ColleagueRef> &colleagues, const QString &text);
// The server ids of the marked colleagues in list order (an empty text for one without).
QStringList markedColleagueIds(const std::vector<ColleagueRef> &colleagues);

struct LoadColleagues {
    QString query;
};
struct SelectAllColleagues {
    bool value = false;
};
struct FilterColleagues {
    QString text;
};
struct AddColleague {
    db::User user;
};
struct RemoveColleague {
    db::User user;
};
struct SendToSelectedColleagues {};

class SendToColleaguesHolder
    : public StateHolder<SendToColleaguesHolder, SendToColleaguesState, LoadColleagues,
                         SelectAllColleagues, FilterColleagues, AddColleague, RemoveColleague,
                         SendToSelectedColleagues> {
    Q_OBJECT
public:
    // Hands the result to the opener's slot; false when nothing waits there.
    using DeliverResult = std::function<bool(const QVariant &)>;

    // Starts loading the friend list with the route's query text.
    SendToColleaguesHolder(ApiHub &hub, sync::LocalStore &local, QString query, DeliverResult deliver,
                               QObject *parent = nullptr);

    QCoro::Task<> handle(const LoadColleagues &e);
    void handle(const SelectAllColleagues &e);
    void handle(const FilterColleagues &e);
    QCoro::Task<> handle(const AddColleague &e);
    QCoro::Task<> handle(const RemoveColleague &e);
    void handle(const SendToSelectedColleagues &e);

    // The user search dialog's look-up; it outlasts the holder once started.
    QCoro::Task<std::optional<db::User>> findUserByMobile(QString mobile) const;

private:
    sync::FriendService service_;
    DeliverResult deliver_;
};

}  // namespace kelvaro::friends
