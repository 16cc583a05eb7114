// The synchronisation screen over the real worker and the stand-in: its states, its failure
// with a retry, and the store handed over and taken back.

#include <QDir>
#include <QFile>
#include <QTest>

#include "common/app_folders.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"
#include "features/initial_sync/initial_sync_page.h"
#include "run_task.h"
#include "sync_fixture.h"
#include "kit_host_edit.h"

namespace kelvaro::test {
namespace {

using namespace kelvaro::initial_sync;

// One filled circle of the colour, so the scenes show something in a screenshot.
void writeLottie(const QString &name, const char *rgb) {
    QDir().mkpath(assetsFolder() + QStringLiteral("/lottie"));
    QFile file(assetsFolder() + QStringLiteral("/lottie/") + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(R"({"v":"5.5.2","fr":30,"ip":0,"op":30,"w":100,"h":100,"nm":"x","ddd":0,"assets":[],
        "layers":[{"ddd":0,"ind":1,"ty":4,"nm":"s","sr":1,"ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},
        "p":{"a":0,"k":[50,50,0]},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},"ao":0,
        "shapes":[{"ty":"el","p":{"a":0,"k":[0,0]},"s":{"a":0,"k":[60,60]},"nm":"e"},
        {"ty":"fl","c":{"a":0,"k":[)") +
               rgb + R"(,1]},"o":{"a":0,"k":100},"nm":"f"}],"ip":0,"op":30,"st":0,"bm":0}]})");
}

class SyncScreenTest : public SyncStoreTest {
protected:
    void SetUp() override {
        SyncStoreTest::SetUp();
        QApplication::setLayoutDirection(Qt::RightToLeft);
        writeLottie("anim_cloud.json", "0.56,0.74,0.95");
        writeLottie("anim_after_rain.json", "0.3,0.69,0.31");
    }

    SyncScreenServices services() {
        SyncScreenServices s;
        s.localStore = local.get();
        s.baseAddress = serviceBaseUrl(scope);
        s.settingsReloaded = [this](const Settings &) { ++settingsReloads; };
        s.openHomeDesk = [this] { ++homeOpened; };
        s.doorDelay = std::chrono::milliseconds(20);
        s.finishDelay = std::chrono::milliseconds(20);
        return s;
    }

    // Every state the page's controller publishes, in order.
    void record(SyncProgressHolder &c) {
        QObject::connect(&c, &StateHolderBase::stateChanged, [this, &c] { seen.push_back(c.state()); });
    }
    std::vector<SyncStage> stages() const {
        std::vector<SyncStage> out;
        for (const SyncProgressState &s : seen) {
            if (out.empty() || out.back() != s.stage) out.push_back(s.stage);
        }
        return out;
    }
    static bool save(QWidget *w, const QString &name) {
        const QString folder = QStringLiteral(KELVARO_SYNC_SHOTS);
        QDir().mkpath(folder);
        return w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    std::vector<SyncProgressState> seen;
    int settingsReloads = 0;
    int homeOpened = 0;
};

TEST(SyncProgressText, RoundsHalvesAwayFromZero) {
    const std::vector<std::pair<std::optional<double>, QString>> cases = {
        {std::nullopt, "0%"}, {0.0, "0%"},    {0.4, "0%"},     {2.5, "3%"},
        {99.5, "100%"},       {49.95, "50%"}, {130.2, "130%"},
    };
    for (const auto &[value, text] : cases) EXPECT_EQ(progressText(value), text);
}

TEST_F(SyncScreenTest, RunsFromTheDoorToTheStartButton) {
    configure({{"counts", {{"contact", 1001}}}});
    auto page = std::make_unique<InitialSyncPage>(services());
    record(page->controller());
    page->resize(1000, 800);
    page->show();
    // The page asked for the run at once: the door is opening.
    EXPECT_EQ(page->controller().state().stage, SyncStage::openDoor);
    EXPECT_TRUE(page->door()->isVisible());
    EXPECT_EQ(page->progressLabel()->fullText(), "0%");

    ASSERT_TRUE(waitUntil([&] { return page->controller().state().stage == SyncStage::end; },
                          std::chrono::seconds(60)));
    EXPECT_EQ(stages(), (std::vector<SyncStage>{SyncStage::loading, SyncStage::finishRain, SyncStage::end}));
    // Progress arrives only while loading, in the order the worker sent it.
    std::vector<double> progress;
    std::optional<double> last;
    for (const SyncProgressState &s : seen) {
        if (s.progress != last) {
            EXPECT_EQ(s.stage, SyncStage::loading);
            if (s.progress && (progress.empty() || progress.back() != *s.progress))
                progress.push_back(*s.progress);
        }
        last = s.progress;
    }
    EXPECT_EQ(progress, (std::vector<double>{0.0, 500 * 100.0 / 1001, 1000 * 100.0 / 1001, 100.0}));

    ASSERT_TRUE(local->isOpen());
    EXPECT_EQ(box<Contact>().count(), 1001u);
    EXPECT_EQ(owner().syncData, std::optional<bool>(true));
    EXPECT_EQ(settingsReloads, 1);
    EXPECT_TRUE(page->afterRainView()->isVisible());
    EXPECT_FALSE(page->door()->isVisible());
    EXPECT_TRUE(waitUntil([&] { return page->startButtonOpacity() >= 1.0; }));
    EXPECT_TRUE(save(page.get(), "sync_end"));

    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    EXPECT_EQ(homeOpened, 1);
}

TEST_F(SyncScreenTest, AFailedRunShowsItsMessageAndARetryThatCompletes) {
    configure({{"counts", {{"contact", 600}, {"district", 2}}},
               {"fail", {{"kind", "district"}, {"page", 1}, {"error", "سرور در دسترس نیست"}}}});
    auto page = std::make_unique<InitialSyncPage>(services());
    record(page->controller());
    page->resize(1000, 800);
    page->show();
    kelvaro::test::useToastHost(page.get());

    ASSERT_TRUE(waitUntil([&] { return page->controller().state().stage == SyncStage::failed; },
                          std::chrono::seconds(60)));
    EXPECT_EQ(page->controller().state().errorMessage, std::optional<QString>("سرور در دسترس نیست"));
    // The interface has its store back, and the account is still to be synchronised.
    ASSERT_TRUE(local->isOpen());
    EXPECT_NE(owner().syncData, std::optional<bool>(true));
    EXPECT_TRUE(page->errorLabel()->isVisible());
    EXPECT_EQ(page->errorLabel()->fullText(), "سرور در دسترس نیست");
    EXPECT_TRUE(page->retryButton()->isVisible());
    EXPECT_FALSE(page->waitLabel()->isVisible());
    EXPECT_FALSE(page->controller().isRunning() && !local->isOpen());
    EXPECT_TRUE(save(page.get(), "sync_failed"));

    configure({{"counts", {{"contact", 600}, {"district", 2}}}});
    QTest::mouseClick(page->retryButton(), Qt::LeftButton);
    EXPECT_EQ(page->controller().state().stage, SyncStage::loading);
    EXPECT_FALSE(page->controller().state().errorMessage.has_value());
    ASSERT_TRUE(waitUntil([&] { return page->controller().state().stage == SyncStage::end; },
                          std::chrono::seconds(60)));
    EXPECT_EQ(stages(), (std::vector<SyncStage>{SyncStage::loading, SyncStage::failed, SyncStage::loading,
                                                SyncStage::finishRain, SyncStage::end}));
    EXPECT_EQ(box<Contact>().count(), 600u);
    EXPECT_EQ(box<District>().count(), 2u);
    EXPECT_EQ(owner().syncData, std::optional<bool>(true));
    kelvaro::test::useToastHost(nullptr);
}

TEST_F(SyncScreenTest, TheControllerStartsAtTheClosedDoorAndOnlyMovesWhenAsked) {
    SyncProgressHolder controller(services());
    record(controller);
    EXPECT_EQ(controller.state().stage, SyncStage::opened);
    EXPECT_FALSE(controller.state().progress.has_value());
    // A retry outside a failure and progress before the run change no stage.
    controller.add(SyncRetryRequested{});
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(local->isOpen());
}

TEST_F(SyncScreenTest, ClosingThePageMidRunGivesTheStoreBack) {
    configure({{"counts", {{"contact", 10}}}});
    serviceControl(scope, "POST", "/__control", Json{{"path", "/v1/initial/contact"}, {"delayMs", 1500}});
    auto page = std::make_unique<InitialSyncPage>(services());
    page->show();
    ASSERT_TRUE(
        waitUntil([&] { return !requestsTo("/v1/initial/contact").empty(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(local->isOpen());
    page.reset();
    ASSERT_TRUE(local->isOpen());
    EXPECT_NE(owner().syncData, std::optional<bool>(true));
    // The worker stopped after the page it was waiting for.
    EXPECT_TRUE(requestsTo("/v1/initial/district").empty());
}

TEST_F(SyncScreenTest, Screenshots) {
    configure({{"counts", {{"contact", 10}}}});
    serviceControl(scope, "POST", "/__control", Json{{"path", "/v1/initial/note"}, {"delayMs", 3000}});
    auto page = std::make_unique<InitialSyncPage>(services());
    page->resize(1000, 800);
    page->show();
    EXPECT_TRUE(save(page.get(), "sync_opened"));
    ASSERT_TRUE(waitUntil([&] { return page->controller().state().stage == SyncStage::loading; }));
    page->controller().add(SyncProgressed{37.5});
    EXPECT_EQ(page->progressLabel()->fullText(), "38%");
    EXPECT_TRUE(save(page.get(), "sync_loading"));
}

}  // namespace
}  // namespace kelvaro::test
