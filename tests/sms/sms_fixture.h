#pragma once
// A signed-in account over a real store and the stand-in's SMS panel in a scope of its own.

#include <gtest/gtest.h>

#include "account_fixture.h"
#include "features/sms_provider/sms_panel_holder.h"
#include "run_task.h"

namespace kelvaro::test {

class SmsTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        storeAccount(independentAccount());
    }

    sync::SmsPanelService service() { return sync::SmsPanelService(local, hub); }

    // Seeds the account's panel on the stand-in.
    void seedPanel(Json config, Json templates) {
        Json panel = {{"_id", "panel-1"}, {"user_ref", "me"}, {"config", std::move(config)},
                      {"template", std::move(templates)}};
        serviceControl(scope, "POST", "/__state", {{"data", {{"sms_panels", {{"me|", panel}}}}}});
    }

    // The requests to paths starting with sms-provider, in order.
    Json smsRequests() {
        Json out = Json::array();
        for (const Json &r : serviceRequests(scope)) {
            if (r["path"].get<std::string>().rfind("/v1/sms-provider", 0) == 0) out.push_back(r);
        }
        return out;
    }
    Json lastSmsRequest() {
        Json all = smsRequests();
        return all.empty() ? Json() : all.back();
    }
    Json sentLog() {
        Json out = Json::array();
        for (const Json &r : serviceRequests(scope)) {
            if (r["path"] == "/v1/sms-provider/send") out.push_back(r["body"]);
        }
        return out;
    }

    static Json tpl(const char *id, const char *subject, const char *content, Json type) {
        Json t = {{"id", id}, {"subject", subject}, {"content", content}};
        if (!type.is_null()) t["type"] = std::move(type);
        return t;
    }

    // A controller whose first load has finished.
    std::unique_ptr<sms::SmsPanelHolder> loadedController() {
        auto c = std::make_unique<sms::SmsPanelHolder>(service(), [this](const QString &t) { toasts << t; });
        EXPECT_TRUE(waitUntil([&] { return c->state().status == sms::SmsPanelStatus::normal; }));
        return c;
    }

    // Adds the event and waits for the new state.
    template <class E>
    bool addAndWait(sms::SmsPanelHolder &c, E event) {
        int emitted = 0;
        auto conn = QObject::connect(&c, &StateHolderBase::stateChanged, [&] { ++emitted; });
        c.add(std::move(event));
        const bool ok = waitUntil([&] { return emitted > 0; });
        QObject::disconnect(conn);
        return ok;
    }
    // Adds an event the service refuses and waits for the REST client's message.
    template <class E>
    void addAndWaitRefusal(sms::SmsPanelHolder &c, E event) {
        const qsizetype before = shown.size();
        c.add(std::move(event));
        EXPECT_TRUE(waitUntil([&] { return shown.size() > before; }));
        QCoreApplication::processEvents();
    }

    QStringList toasts;
};

}  // namespace kelvaro::test
