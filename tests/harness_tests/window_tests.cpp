// The main window opens right to left with a font that has the Persian letters.

#include "app/main_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

TEST(MainWindow, RightToLeftMinimumSizeAndPersianGlyphs) {
    kelvaro::applyApplicationLook();
    kelvaro::MainWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kelvaro"));
    EXPECT_EQ(window.minimumSize(), QSize(800, 600));
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    window.resize(800, 600);
    window.show();

    auto *title = window.findChild<QLabel *>(QStringLiteral("welcomeTitle"));
    // Stops here if the label is missing, as the lines below use the pointer.
    ASSERT_NE(title, nullptr);
    const QFontMetrics metrics(title->font());
    for (const QChar c : title->text()) {
        // Spaces and the Arabic comma (U+060C) are left out; every other character needs a glyph
        // in the label's own font.
        if (!c.isSpace() && c != QChar(0x060C)) {
            EXPECT_TRUE(metrics.inFont(c)) << "no glyph for U+" << std::hex << int(c.unicode());
        }
    }
    // Something was drawn where the text stands.
    const QImage shot = title->grab().toImage();
    // The corner pixel is taken as the background, and pixels that differ from it are counted. A
    // blank label gives 0; asking for more than 100 keeps a few stray pixels from passing as text.
    const QRgb background = shot.pixel(0, 0);
    int inked = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            inked += shot.pixel(x, y) != background ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 100);
}
