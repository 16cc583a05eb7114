#pragma once
// A real store in a temporary folder, the live-update service joined to the stand-in over
// loopback, and a recorder of every notification key. Tests push events through the stand-in's
// /__socket/emit and then flush(): a chat message with a fresh time stamp goes behind them, and
// once that stamp is the owner's synchronisation point everything pushed before was handled.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "data/db/object_store.h"
#include "data/sync/local_store.h"
#include "data/sync/socket/realtime_socket_service.h"
#include "data/sync/socket_holder.h"
#include "network/api_hub.h"
#include "run_task.h"
#include "test_env.h"

namespace kelvaro::test {

class LiveTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The signed-in owner account: current, logged in, synchronised, with these tokens.
    db::User addOwner(const QString &access = QStringLiteral("live-access"),
                      const QString &refresh = QStringLiteral("live-refresh"));
    // A member of the owner's agency.
    db::User addAgent(const QString &serverId, const QString &name = QString());

    // Makes the service over the store and connects it; with `waitJoined` until it has joined.
    void start(bool waitJoined = true);
    sync::RealtimeSocketService &service() {
        return static_cast<sync::RealtimeSocketService &>(*holder.service);
    }

    // Pushes one packed message to the joined client.
    void push(const std::string &event, const std::string &type, const Json &data, qint64 stamp = 0);
    void pushMessage(const std::string &event, const Json &message);
    // Waits until everything pushed so far has been handled.
    void flush();

    // The owner's synchronisation point as stored.
    qint64 storedSyncPoint();
    const std::vector<Json> &heard(const char *key) { return notices[key]; }
    int heardCount() const;

    template <class T>
    db::ObjectBox<T> box() const {
        return local.store()->box<T>();
    }
    template <class T>
    std::vector<T> all() const {
        return box<T>().getAll();
    }

    QString scope;
    QTemporaryDir dir;
    sync::LocalStore local;
    ApiHub hub;
    sync::SocketHolder holder{std::make_shared<EventEmitter>()};
    std::map<std::string, std::vector<Json>> notices;
    int syncChecks = 0;
    int signOuts = 0;
    int loginPrompts = 0;
    db::Id ownerId = 0;
    qint64 nextStamp = 1000;
};

}  // namespace kelvaro::test
