// The reachability test over the platform's connection kinds and a bounded name lookup.

#include <gtest/gtest.h>

#include "platform/reachability.h"
#include "platform/shell_links.h"
#include "run_task.h"

using namespace kelvaro::platform;
using namespace kelvaro::test;

TEST(Reachability, AnswersFromConnectionKindsAndTheLookup) {
    const auto noConnection = [] { return QList<ConnectionKind>{ConnectionKind::none}; };
    const auto wired = [] { return QList<ConnectionKind>{ConnectionKind::ethernet}; };
    EXPECT_FALSE(runTask(isServiceReachable(noConnection, QStringLiteral("127.0.0.1"))));
    EXPECT_TRUE(runTask(isServiceReachable(wired, QStringLiteral("127.0.0.1"))));
    EXPECT_TRUE(runTask(isServiceReachable(wired, QStringLiteral("localhost"))));
    // The .invalid domain is reserved and never resolves, so this lookup fails on any network. The
    // null name below must also give false.
    EXPECT_FALSE(runTask(isServiceReachable(wired, QStringLiteral("no-such-host.invalid"))));
    EXPECT_FALSE(runTask(isServiceReachable(wired, QString())));
}

TEST(Reachability, DomainNameSettingFollowsTheEnvironment) {
    qputenv("KELVARO_SERVICE_DOMAIN_NAME", "service.example.org");
    EXPECT_EQ(serviceDomainName(), QStringLiteral("service.example.org"));
    // Environment variables are process-wide. Removing this one first means the next answer can
    // come only from the URL, whose scheme, port 8443 and path are dropped.
    qunsetenv("KELVARO_SERVICE_DOMAIN_NAME");
    qputenv("KELVARO_SERVICE_URL", "https://api.example.com:8443/");
    EXPECT_EQ(serviceDomainName(), QStringLiteral("api.example.com"));
    qunsetenv("KELVARO_SERVICE_URL");
}

TEST(ShellLinks, OnlyWebLinksAreOpened) {
    struct Case {
        const char *link;
        bool web;
    };
    const Case cases[] = {
        {"https://kelvaro.ir/download", true},
        {"HTTP://kelvaro.ir/", true},
        {"file:///usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"smb://host/share", false},
        {"/usr/bin/xterm", false},
        {"https:///nohost", false},
        {"", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isWebLink(QUrl(QString::fromLatin1(c.link))), c.web) << c.link;
    }
    // Refused before anything is handed to the system.
    EXPECT_FALSE(openUrlText(QStringLiteral("file:///etc/passwd")));
}
