#pragma once
// A shown window for the viewers, pictures written into the picture cache, and media set-ups
// whose loader reads that cache.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

#include "common/media/viewer_media.h"

namespace kelvaro::test {

// A picture of the colour at imageCachePath(address), as the picture cache keeps it.
void cachePicture(const QString &address, const QColor &colour, QSize size = QSize(400, 300));
// Reads the picture cache only; a picture that is not there comes back as "".
ImageLoader cacheOnlyLoader();

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Saves a grab of the window under the shots folder.
    void shot(const QString &name) const;

    std::unique_ptr<QWidget> window;
    media::ViewerMedia media;
    std::vector<std::pair<QString, QString>> shared;
};

}  // namespace kelvaro::test
