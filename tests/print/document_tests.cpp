// The sheet as a real PDF, read back with poppler-utils: one page of each format, the faces
// embedded (the application's own before the fallback) and a picture of the page.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "features/print/print_document.h"
#include "print_fixture.h"

namespace kelvaro::test {
namespace {

// Gives the program's standard output. A program that cannot start, runs past 60 seconds or exits
// with an error gives "failed: <program>" instead, so a caller that looks for expected text fails
// and its message names the tool.
QString run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("failed: ") + program;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives the path written, or an empty string when the file cannot be opened. The file is closed as
// the function returns, so the bytes are on disk before a poppler tool opens the path.
QString writePdf(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    return path;
}

class PrintDocumentTest : public PrintTest {
protected:
    // Stores f-1, loads it and gives a copy of the state, which later changes to the assets or to
    // another holder do not touch. The holder stays in the fixture until the test ends.
    FilePrintState loadedState() {
        storedFile(QStringLiteral("f-1"));
        controller = loaded(QStringLiteral("f-1"));
        return controller->state();
    }
    // Deleted with its contents when the test ends.
    QTemporaryDir out;
    std::unique_ptr<FilePrintHolder> controller;
};

TEST_F(PrintDocumentTest, OnePageOfEachFormatWithItsSize) {
    const FilePrintState s = loadedState();
    // Qt's PDF writer gives its pages whole points.
    const QString sizes[] = {QStringLiteral("420 x 595 pts (A5)"), QStringLiteral("595 x 842 pts (A4)"),
                             QStringLiteral("612 x 792 pts (letter)")};
    // The expected sizes are matched to the formats by position, so the count has to hold before
    // the loop indexes both. The whole points come from rounding: A5 is 148 mm wide, 148 / 25.4 ×
    // 72 = 419.5, printed as 420.
    ASSERT_EQ(printPageFormats().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto &format = printPageFormats()[i];
        const QByteArray pdf = buildPrintDocument(format, s, printFontFiles());
        ASSERT_TRUE(pdf.startsWith("%PDF"));
        const QString info = run(QStringLiteral("pdfinfo"), {writePdf(out, format.name + ".pdf", pdf)});
        // The line break in the pattern keeps a count such as 10 or 12 from passing as 1.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(sizes[i])) << info.toStdString();
    }
}

TEST_F(PrintDocumentTest, TheFallbackFaceIsEmbeddedAndThePageReadsRightToLeft) {
    const FilePrintState s = loadedState();
    const PrintFonts fonts = printFontFiles();
    // Holds only while no assets/font folder with both faces lies beside the test program, which
    // is why the tests that create assets remove them again.
    EXPECT_EQ(fonts.regular, kPrintFallbackRegular);
    const QString path =
        writePdf(out, QStringLiteral("sheet.pdf"), buildPrintDocument(printPageFormats()[0], s, fonts));
    const QString faces = run(QStringLiteral("pdffonts"), {path});
    // value(0) gives an empty string when no line matches, so a missing face ends in the assertion
    // below with the whole listing as its message.
    const QString sansLine = faces.split(QLatin1Char('\n')).filter(QStringLiteral("NotoSansArabic")).value(0);
    ASSERT_FALSE(sansLine.isEmpty()) << faces.toStdString();
    EXPECT_TRUE(sansLine.contains(QStringLiteral(" yes "))) << faces.toStdString();
    EXPECT_FALSE(faces.contains(QStringLiteral("Bold")));

    // The header is real text.
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("A-12"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1201")));

    // A picture of the page, kept when asked for.
    const QString shots = qEnvironmentVariable("KELVARO_PRINT_SHOTS");
    // With no folder asked for, the picture goes to the temporary folder and disappears with it.
    const QString prefix = (shots.isEmpty() ? out.path() : shots) + QStringLiteral("/sheet-a5");
    if (!shots.isEmpty()) QDir().mkpath(shots);
    // -singlefile leaves the page number out of the name, so the picture is exactly prefix +
    // ".png", the name checked next. At 150 dpi the 420 points of an A5 page become 420 / 72 × 150
    // = 875 pixels.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                     QStringLiteral("-singlefile"), path, prefix});
    EXPECT_TRUE(QFileInfo::exists(prefix + QStringLiteral(".png")));
}

TEST_F(PrintDocumentTest, TheApplicationsOwnFacesComeBeforeTheFallback) {
    const QString fontDir = QCoreApplication::applicationDirPath() + QStringLiteral("/assets/font");
    ASSERT_TRUE(QDir().mkpath(fontDir));
    // Runs on every way out, including a failed ASSERT, which returns from the test early. Faces
    // left behind would make later tests find them instead of the fallback. The whole assets
    // folder beside the program is removed, so nothing else may be kept there.
    struct Cleanup {
        QString dir;
        ~Cleanup() { QDir(dir).removeRecursively(); }
    } cleanup{QCoreApplication::applicationDirPath() + QStringLiteral("/assets")};
    const QString naskh = QStringLiteral("/usr/share/fonts/truetype/noto/NotoNaskhArabic-");
    // QFile::copy does not overwrite, so a face left from an earlier run fails here instead of
    // being used unnoticed.
    ASSERT_TRUE(QFile::copy(naskh + "Regular.ttf", fontDir + "/YekanBakhFaNum_Regular.ttf"));
    // One face alone is not a theme: the fallback stays.
    EXPECT_EQ(printFontFiles().regular, kPrintFallbackRegular);
    ASSERT_TRUE(QFile::copy(naskh + "Bold.ttf", fontDir + "/YekanBakhFaNum_Bold.ttf"));
    // Asked again after the second copy: the answer changes within one run, so the files are
    // looked up on each call.
    const PrintFonts fonts = printFontFiles();
    EXPECT_EQ(fonts.regular, fontDir + "/YekanBakhFaNum_Regular.ttf");
    EXPECT_EQ(fonts.bold, fontDir + "/YekanBakhFaNum_Bold.ttf");

    const FilePrintState s = loadedState();
    const QString path =
        writePdf(out, QStringLiteral("own.pdf"), buildPrintDocument(printPageFormats()[0], s, fonts));
    const QString faces = run(QStringLiteral("pdffonts"), {path});
    EXPECT_TRUE(faces.contains(QStringLiteral("NotoNaskhArabic"))) << faces.toStdString();
    EXPECT_FALSE(faces.contains(QStringLiteral("NotoSansArabic"))) << faces.toStdString();
}

TEST_F(PrintDocumentTest, TheLogoComesFromTheOwnAssetsAndAMissingOneLeavesNoPicture) {
    // Loaded before any logo file exists. The state carries the logo from loading, so this copy
    // stays without one when the file is written below.
    const FilePrintState without = loadedState();
    EXPECT_TRUE(without.logo.isEmpty());
    const QString bare = writePdf(out, QStringLiteral("bare.pdf"),
                                  buildPrintDocument(printPageFormats()[0], without, printFontFiles()));
    // pdfimages -list prints two heading lines before its entries, so 3 lines mean 1 picture. The
    // single line of a failed run gives -1, which matches neither expected count.
    const auto imageLines = [](const QString &listing) {
        return listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() - 2;
    };
    EXPECT_EQ(imageLines(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), bare})), 0);

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/assets/image/general");
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Cleanup {
        QString dir;
        ~Cleanup() { QDir(dir).removeRecursively(); }
    } cleanup{QCoreApplication::applicationDirPath() + QStringLiteral("/assets")};
    // A format without an alpha channel, so the picture needs no separate mask, which pdfimages
    // would list as an entry of its own.
    QImage logo(500, 110, QImage::Format_RGB32);
    logo.fill(QColor(0x0D, 0x47, 0xA1));
    ASSERT_TRUE(logo.save(folder + QStringLiteral("/img_logo_type.png")));
    // A new holder is needed because the logo is read while loading.
    auto c = loaded(QStringLiteral("f-1"));
    ASSERT_FALSE(c->state().logo.isEmpty());
    const QString with = writePdf(out, QStringLiteral("logo.pdf"),
                                  buildPrintDocument(printPageFormats()[0], c->state(), printFontFiles()));
    EXPECT_EQ(imageLines(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), with})), 1);
}

}  // namespace
}  // namespace kelvaro::test
