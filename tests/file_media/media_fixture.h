#pragma once
// Media uploads against the stand-in service: a hub signed in to a scope of its own, a shared
// media service, picture and video files in a temporary folder, and the scope's upload log.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "common/widgets/modal_route.h"
#include "common/widgets/palette.h"
#include "network/api_hub.h"
#include "network/media_upload.h"
#include "run_task.h"
#include "test_env.h"

namespace kelvaro::test {

class MediaUploadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QApplication::setLayoutDirection(Qt::RightToLeft);
        setNightMode(false);
        initApiClient(
            hub, [] {}, [] {}, [] {}, [] {}, [](const QString &, const QString &) {}, [] { return true; }, {},
            serviceBaseUrl(scope));
        hub.showMessage = [this](const QString &text) { shown << text; };
        serviceControl(scope, "POST", "/__state",
                       Json{{"tokens", Json::array({{{"access_token", "a1"}, {"refresh_token", "r1"}}})}});
        media = std::make_shared<MediaUploader>(hub, [] { return std::optional<SessionTokens>(SessionTokens{"a1", "r1"}); });
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A real JPEG (or PNG) of one colour.
    QString picture(const QString &name, QColor colour = QColor(0x21, 0x96, 0xF3), QSize size = {320, 240}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(name);
        // QImage picks the format from the name's ending, so "a.jpg" becomes a JPEG and "b.png" a
        // PNG.
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QString rawFile(const QString &name, const QByteArray &bytes) {
        const QString path = folder.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The path is returned as f goes out of scope, which closes the file, so the bytes are on
        // disk before the caller uses it.
        return path;
    }
    QString video(const QString &name, int kib = 64) {
        return rawFile(name, QByteArray(kib * 1024, 'v'));
    }

    void setServiceData(const Json &data) {
        serviceControl(scope, "POST", "/__state", Json{{"data", data}});
    }
    Json requestsTo(const std::string &prefix) {
        Json out = Json::array();
        for (const Json &r : serviceRequests(scope)) {
            // rfind with position 0 can match at the start alone, which makes this a prefix test:
            // "/v1/upload/start" is found by "/v1/upload" but not by "/start".
            if (r["path"].get<std::string>().rfind(prefix, 0) == 0) out.push_back(r);
        }
        return out;
    }
    // The start and finish requests in arrival order, as "start:<mime>" and "finish".
    std::vector<std::string> uploadSteps() {
        std::vector<std::string> steps;
        for (const Json &r : serviceRequests(scope)) {
            const std::string p = r["path"].get<std::string>();
            if (p == "/v1/upload/start") {
                const Json &mime = r["body"]["mime"];
                steps.push_back("start:" + (mime.is_string() ? mime.get<std::string>() : std::string("null")));
            } else if (p == "/v1/upload/finish") {
                steps.push_back("finish");
            }
        }
        return steps;
    }
    Json stats() { return serviceControl(scope, "GET", "/upload-stats"); }
    std::string location(int serial) const {
        return "https://files.kelvaro.test/files/" + scope.toStdString() + "/upload-" + std::to_string(serial);
    }

    // GoogleTest builds a new fixture object for each test, so the request log and the upload
    // numbers start afresh with the scope.
    QString scope = uniqueScope();
    QTemporaryDir folder;
    ApiHub hub;
    QStringList shown;
    // Declared after hub, so it is destroyed before the hub it was built with.
    std::shared_ptr<MediaUploader> media;
};

}  // namespace kelvaro::test
