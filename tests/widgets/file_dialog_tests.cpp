// The open-file dialog of the picture and video pickers: where it starts, its Persian texts and
// its file types reading left to right in the right-to-left window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGlyphRun>
#include <QPointer>
#include <QStandardPaths>
#include <QTextLayout>
#include <QWidget>

#include "common/widgets/file_pickers.h"

using namespace kelvaro;

namespace {

// Where the character at `index` is drawn on a right-to-left line.
qreal drawnAt(const QString &text, int index) {
    QTextLayout layout(text);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(2000);
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns(index, 1);
    return runs.isEmpty() ? -1 : runs.first().boundingRect().left();
}

TEST(FileDialog, StartsInPicturesInPersianWithItsTypesLeftToRight) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ASSERT_FALSE(pictures.isEmpty());
    ASSERT_TRUE(QDir().mkpath(pictures));
    EXPECT_EQ(picturesFolder(), pictures);

    const QString filter =
        fileTypeFilter(QStringLiteral("تصویر و ویدئو"), {QStringLiteral("jpg"), QStringLiteral("png")});
    QWidget parent;
    QPointer<QFileDialog> dialog =
        openFilesDialog(&parent, QStringLiteral("انتخاب تصویر و ویدئو"), filter, [](const QStringList &) {});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(pictures).absolutePath())
        << "not the program's working folder";
    // The dialog takes the patterns as they are.
    EXPECT_EQ(dialog->nameFilters(), QStringList{filter});
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("باز کردن"));
    EXPECT_EQ(dialog->labelText(QFileDialog::LookIn), QStringLiteral("جستجو در:"));
    dialog->reject();
    // Qt's other texts (headers, tool tips, menus) in Persian too.
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Name"), QStringLiteral("نام"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Create New Folder"), QStringLiteral("ساخت پوشه تازه"));

    // On a right-to-left line "(" stays left of "*.jpg" and ")" right of "*.png", not mirrored.
    const int open = int(filter.indexOf(QLatin1Char('(')));
    const int close = int(filter.indexOf(QLatin1Char(')')));
    const int jpg = int(filter.indexOf(QStringLiteral("jpg")));
    EXPECT_LT(drawnAt(filter, open), drawnAt(filter, jpg));
    EXPECT_LT(drawnAt(filter, jpg), drawnAt(filter, close));
}

}  // namespace
