#pragma once
// A login controller over a real store in a temporary folder and the stand-in service.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "data/sync/local_store.h"
#include "data/sync/socket_holder.h"
#include "features/login/login_holder.h"
#include "network/api_hub.h"
#include "run_task.h"
#include "test_env.h"

namespace kelvaro::test {

// Counts what the login asks of the live-update connection.
class RecordingSocket : public sync::SocketService {
public:
    int rejoins = 0;
    void connectSession() override {}
    void rejoin() override { ++rejoins; }
    void disconnectSocket() override {}
    void forgetUser() override {}
    bool isConnected() const override { return true; }
    bool isJoined() const override { return true; }
};

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new controller whose every published state is recorded; with platformDevice the login
    // describes the device through the platform's description, as the app does.
    // platformDevice: the description the login builds from the device facts (this computer's
    // unless facts names others).
    login::LoginHolder &makeController(bool platformDevice = false, platform::DeviceFactsSource facts = {});
    // Runs the event and waits until the controller published `count` more states.
    void addAndWait(login::LoginHolder::Event event, std::size_t count);
    const login::LoginState &last() const { return states.back(); }

    // The bodies of the requests to a path, oldest first.
    std::vector<Json> bodiesOf(const std::string &path);
    std::vector<Json> requestsTo(const std::string &path);

    // Mobile, code and account choice up to the list of accounts.
    void reachAccountChoice(const QString &mobile);

    std::optional<db::User> storedCurrentUser();
    void markOwnerSynchronised();

    QString scope;
    QTemporaryDir dir;
    sync::LocalStore local;
    ApiHub hub;
    sync::SocketHolder socket;
    RecordingSocket *recorder = nullptr;
    std::unique_ptr<login::LoginHolder> controller;
    std::vector<login::LoginState> states;
    std::vector<QString> toasts;
    std::vector<QString> serviceMessages;
    std::vector<QString> holderErrors;
};

inline const Json kTestDevice = {{"app", "Kelvaro Windows 7.2.7"},
                                 {"model", "test-box"},
                                 {"os", "Linux 6.1"},
                                 {"version", 230},
                                 {"platform", 64},
                                 {"deviceId", "device-1"}};

}  // namespace kelvaro::test
