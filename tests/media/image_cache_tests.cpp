// The cached image loader against the stand-in's file server over loopback: a picture is
// fetched once and then answered from the cache, a cut or failed fetch leaves no file, and a
// cache name that would leave the folder is refused.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QTimer>

#include "common/image_loader.h"
#include "common/media_cache.h"
#include "media_fixture.h"
#include "network/downloads/image_cache.h"
#include "run_task.h"
#include "test_env.h"

using namespace kelvaro;
using namespace kelvaro::test;
using kelvaro::downloads::CachedImageLoader;
using kelvaro::downloads::fetchImageToCache;
using kelvaro::downloads::ImageFetch;

namespace {

// Encodes a plain 40 by 30 picture in memory. Tests call it again to compare with the cached file,
// so the same image must encode to the same bytes each time.
QByteArray pngBytes() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 20));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

// Each test gets new served and cache folders with a random suffix, so a listing of the cache
// shows only what that test put there.
class ImageCache : public ::testing::Test {
protected:
    void SetUp() override {
        scope = uniqueScope();
        served = freshMediaFolder(QStringLiteral("served-pictures"));
        cache = freshMediaFolder(QStringLiteral("cacheimage"));
        setFiles(Json::object());
        writeBytes(served + QStringLiteral("/house.png"), pngBytes());
    }

    void setFiles(Json extra) {
        // The folder is added on each call, so a test that passes only its own settings still
        // names this fixture's folder.
        extra["folder"] = served.toStdString();
        serviceControl(scope, QStringLiteral("POST"), QStringLiteral("/__state"),
                       Json{{"data", {{"updates", extra}}}});
    }

    QString link(const QString &name) const { return serviceBaseUrl(scope) + QStringLiteral("files/") + name; }

    int gets(const QString &name) {
        int n = 0;
        const std::string path = "/files/" + name.toStdString();
        for (const Json &r : serviceRequests(scope))
            if (r["path"] == path && r["method"] == "GET") ++n;
        return n;
    }

    // Waits for `count` answers of the loader.
    std::vector<QString> await(const std::shared_ptr<std::vector<QString>> &answers, std::size_t count) {
        // The answers arrive through the Qt event loop, so it has to run here. After 20 seconds
        // the vector is returned as it is, perhaps too short, which is why tests assert the size
        // before they index it.
        QElapsedTimer clock;
        clock.start();
        while (answers->size() < count && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return *answers;
    }

    // Hidden files are listed too, so a leftover temporary file with a dot name would also show
    // up.
    QStringList cacheEntries() const {
        return QDir(cache).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString scope, served, cache;
    QNetworkAccessManager nam;
};

TEST_F(ImageCache, FetchesOnceThenAnswersFromTheCache) {
    CachedImageLoader images(nam, cache);
    const ImageLoader load = images.loader();
    const QString address = link(QStringLiteral("house.png"));
    auto answers = std::make_shared<std::vector<QString>>();
    QObject widget;
    // Two tiles ask at once: one fetch serves both.
    load(address, &widget, [answers](const QString &p) { answers->push_back(p); });
    load(address, &widget, [answers](const QString &p) { answers->push_back(p); });
    // The event loop has not run since the two calls, so an answer here could only have been given
    // synchronously.
    EXPECT_TRUE(answers->empty()) << "answered inside the call";
    auto got = await(answers, 2);
    ASSERT_EQ(got.size(), 2u);
    const QString expected = cache + QLatin1Char('/') + imageCacheName(address);
    EXPECT_EQ(got[0], expected);
    EXPECT_EQ(got[1], expected);
    EXPECT_EQ(readBytes(expected), pngBytes());
    EXPECT_FALSE(QImage(expected).isNull());
    EXPECT_EQ(gets(QStringLiteral("house.png")), 1);

    // Later requests come from the file, even a new loader's.
    CachedImageLoader again(nam, cache);
    // A separate loader object on the same folder. It adds to the same vector, so its answer is
    // the third.
    again.load(address, nullptr, [answers](const QString &p) { answers->push_back(p); });
    got = await(answers, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], expected);
    EXPECT_EQ(gets(QStringLiteral("house.png")), 1);
    EXPECT_EQ(cacheEntries(), QStringList{imageCacheName(address)});
}

TEST_F(ImageCache, FailedFetchesLeaveNoFile) {
    // The extra 20000 bytes make the file much longer than the 100 bytes set as the cut, so the
    // fetch ends well short of the whole.
    writeBytes(served + QStringLiteral("/cut.png"), pngBytes() + QByteArray(20000, 'x'));
    setFiles(Json{{"cut", {{"cut.png", {{"after", 100}, {"times", 5}}}}}});
    struct Case {
        const char *what;
        QString address;
    };
    // The cases must all end alike, with one empty answer and an empty cache folder, whether the
    // body, the status, the connection or the address itself is at fault.
    const std::vector<Case> cases = {
        {"cut body", link(QStringLiteral("cut.png"))},
        {"404", link(QStringLiteral("missing.png"))},
        {"no server", QStringLiteral("http://127.0.0.1:1/none.png")},
        {"not a web address", served + QStringLiteral("/house.png")},
        {"file scheme", QStringLiteral("file://") + served + QStringLiteral("/house.png")},
        {"empty", QString()},
    };
    // One loader serves all the cases and the retry below, so the last fetch goes through an
    // object that has already seen cut.png fail.
    CachedImageLoader images(nam, cache);
    for (const Case &c : cases) {
        auto answers = std::make_shared<std::vector<QString>>();
        images.load(c.address, nullptr, [answers](const QString &p) { answers->push_back(p); });
        const auto got = await(answers, 1);
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0], QString()) << c.what;
        EXPECT_TRUE(cacheEntries().isEmpty()) << c.what << ": " << cacheEntries().join(',').toStdString();
    }
    // A failure is not remembered: once the server serves the whole file, it is fetched.
    setFiles(Json::object());
    auto answers = std::make_shared<std::vector<QString>>();
    images.load(link(QStringLiteral("cut.png")), nullptr, [answers](const QString &p) { answers->push_back(p); });
    const auto got = await(answers, 1);
    ASSERT_EQ(got.size(), 1u);
    // An empty answer would fail here as well, because readBytes gives no bytes for it while the
    // served file has some.
    EXPECT_EQ(readBytes(got[0]), readBytes(served + QStringLiteral("/cut.png")));
}

// A picture the server does not have (the default profile picture of a service without one) is
// asked for once, however many lists show it and however often they are rebuilt.
TEST_F(ImageCache, AnAddressTheServerHasNoPictureForIsAskedForOnce) {
    CachedImageLoader images(nam, cache);
    const QString address = link(QStringLiteral("profile.webp"));
    auto answers = std::make_shared<std::vector<QString>>();
    // Each answer is awaited before the next request, so the requests never overlap. The single
    // GET counted below therefore comes from remembering the missing picture, not from joining
    // simultaneous requests.
    for (int i = 0; i < 3; ++i) {
        images.load(address, nullptr, [answers](const QString &p) { answers->push_back(p); });
        ASSERT_EQ(await(answers, std::size_t(i + 1)).size(), std::size_t(i + 1));
    }
    for (const QString &p : *answers) EXPECT_EQ(p, QString());
    EXPECT_EQ(gets(QStringLiteral("profile.webp")), 1);
}

TEST_F(ImageCache, RefusesNamesThatLeaveTheFolder) {
    // The place ../escaped would reach: for a cache folder work/cacheimage-1a2b3c4d it is
    // work/escaped. That name has no random suffix, so a file left there earlier is removed first.
    const QString outside = QFileInfo(cache).absolutePath() + QStringLiteral("/escaped");
    QFile::remove(outside);
    for (const QString &name : {QStringLiteral("../escaped"), QStringLiteral(".."), QStringLiteral("."),
                                QString(), QStringLiteral("a/b"), QStringLiteral("..\\escaped")}) {
        const ImageFetch r =
            runTask(fetchImageToCache(nam, QUrl(link(QStringLiteral("house.png"))), cache, name));
        EXPECT_FALSE(r.ok) << name.toStdString();
        EXPECT_FALSE(r.error.isEmpty()) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_TRUE(cacheEntries().isEmpty());
    // The picture exists on the server, so no GET means the name is refused before the network is
    // used.
    EXPECT_EQ(gets(QStringLiteral("house.png")), 0);
}

TEST_F(ImageCache, GoneContextHearsNothing) {
    CachedImageLoader images(nam, cache);
    auto answers = std::make_shared<std::vector<QString>>();
    auto *widget = new QObject;
    images.load(link(QStringLiteral("house.png")), widget, [answers](const QString &p) { answers->push_back(p); });
    delete widget;
    // Another request for the same address, whose answer marks the end of the fetch.
    images.load(link(QStringLiteral("house.png")), nullptr, [answers](const QString &p) { answers->push_back(p); });
    const auto got = await(answers, 1);
    // One more round of events lets an unwanted second answer arrive. The size is then read from
    // the shared vector, because got is a copy taken before this round.
    QCoreApplication::processEvents();
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_FALSE(got[0].isEmpty());
}

}  // namespace
