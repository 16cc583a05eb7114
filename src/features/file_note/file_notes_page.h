#pragma once
// The page of the route file_note: a file's notes thread in the shared thread view, the file
// beside it on wide windows, the tinted wallpaper behind it, the empty animation, and the ten
// chat colours. Every gesture goes to the page's FileNotesStateHolder.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "common/media/audio_recorder.h"
#include "common/media/viewer_media.h"
#include "common/widgets/chat/message_thread_view.h"
#include "features/file_note/file_notes_holder.h"
#include "features/shared/thread/thread_page_core.h"

class QVariantAnimation;

namespace kelvaro {
class ColorDot;
class LottieView;
class PageScaffold;
namespace file_views {
class FileView;
}
}  // namespace kelvaro

namespace kelvaro::file_note {

inline const QString kFileNotesTitle = QStringLiteral("یادداشت های فایل");
inline constexpr int kSidePanelFrom = 1000;
inline constexpr int kWallpaperScale = 2;
inline const QString kNotesWallpaper = QStringLiteral("img_wall_19");

using FileNotesPageHooks = ThreadPageHooks;

// A side panel shows beside the thread only on windows wider than this.
bool showsFileSidePanel(int windowWidth);
// The horizontal padding on each side of a palette swatch: a tenth of the thread's width each.
double paletteSwatchPadding(int windowWidth);
// The header strip over the side panel's file.
QColor sidePanelHeaderColour(std::int64_t label);

// The file beside the thread: the file view under a header strip with the label ribbon and code.
class FileSidePanel : public QWidget {
    Q_OBJECT
public:
    FileSidePanel(sync::LocalStore &local, media::ViewerMedia media, QWidget *parent = nullptr);
    void setFile(const sync::AccountScope &scope, const db::FileItem &item);
    file_views::FileView *fileView() const { return view_; }
    QString codeText() const { return code_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    sync::LocalStore &local_;
    media::ViewerMedia media_;
    file_views::FileView *view_ = nullptr;
    std::int64_t label_ = 0;
    QString code_;
    std::optional<db::Id> shownId_;
};

// The row of ten colour swatches.
class ChatColorPalette : public QWidget {
    Q_OBJECT
public:
    explicit ChatColorPalette(std::function<void(int index)> onChosen, QWidget *parent = nullptr);
    void setChosen(std::int64_t index);
    void setThreadWidth(int windowWidth);
    QList<ColorDot *> swatches() const { return dots_; }
    double padding() const { return padding_; }

private:
    QList<ColorDot *> dots_;
    double padding_ = 0;
};

class FileNotesPage : public thread::ThreadPageBase<FileNotesStateHolder, FileNotesServices> {
    Q_OBJECT
public:
    FileNotesPage(FileNotesServices services, const QString &query, FileNotesPageHooks hooks = {},
                  QWidget *parent = nullptr);

    FileSidePanel *sidePanel() const { return side_; }
    ChatColorPalette *palette() const { return palette_; }
    LottieView *emptyAnimation() const { return empty_; }
    QWidget *threadArea() const { return area_; }
    QString titleText() const;
    // Where the palette's top stands in the thread area now.
    int paletteTop() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void placeOverlays();
    MessageThreadOptions threadOptions();

    PageScaffold *scaffold_ = nullptr;
    QWidget *body_ = nullptr;
    FileSidePanel *side_ = nullptr;
    QWidget *area_ = nullptr;
    LottieView *empty_ = nullptr;
    ChatColorPalette *palette_ = nullptr;
    QVariantAnimation *slide_;
    bool paletteShown_ = false;
    double paletteOffset_ = -100;
};

}  // namespace kelvaro::file_note
