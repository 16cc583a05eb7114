/*
 * Builds the crop page around a state holder: most tool buttons act directly on the current editor
 * handle, while the check mark and the crop tool send the holder a crop request. State changes run
 * render(), which passes the state's handle to the editor or, once the status is select, closes
 * the page. Closing takes effect once; it shuts the holder at once and leaves the page itself to a
 * later turn of the event loop.
 */
#include "features/image_cropper/image_cropper_page.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "common/navigation.h"
#include "common/widgets/chrome.h"
#include "common/widgets/palette.h"

namespace kelvaro::image_cropper {

ImageCropperPage::ImageCropperPage(QString imagePath, ImageCropperPageHooks hooks, QWidget *parent)
    : QWidget(parent), imagePath_(std::move(imagePath)), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("imageCropperPage"));
    QPointer<ImageCropperPage> self(this);
    PageResultCallback deliver = hooks_.deliver;
    if (!deliver) {
        // The guarded pointer drops a result that arrives after the page is gone.
        deliver = [self](const QVariant &result) {
            if (self) deliverPageResult(self, result);
        };
    }
    holder_ = std::make_unique<ImageCropperStateHolder>(std::move(deliver));

    editor_ = new CropEditor;
    toolBar_ = new QWidget;
    toolBar_->setObjectName(QStringLiteral("cropToolBar"));
    toolBar_->setFixedHeight(kCropToolBarHeight);
    toolBar_->setAttribute(Qt::WA_StyledBackground);
    // The object name in the selector keeps this background off the buttons inside the bar.
    toolBar_->setStyleSheet(
        QStringLiteral("#cropToolBar { background: %1; }").arg(AppColors::systemBar.name()));
    toolBar_->setLayoutDirection(Qt::RightToLeft);
    auto *row = new QHBoxLayout(toolBar_);
    row->setContentsMargins(10, 0, 10, 0);
    // The handle is looked up at each press because a new load replaces it; while there is none,
    // the press does nothing.
    auto editorHandle = [this]() -> CropEditorHandle * { return editor_->handle(); };
    const std::pair<AppIcon, std::function<void()>> tools[] = {
        {AppIcon::refresh,
         [editorHandle] {
             if (auto *h = editorHandle()) h->reset();
         }},
        {AppIcon::rotateRight,
         [editorHandle] {
             if (auto *h = editorHandle()) h->rotate(-90);
         }},
        {AppIcon::rotateLeft,
         [editorHandle] {
             if (auto *h = editorHandle()) h->rotate(90);
         }},
        {AppIcon::flipHorizontal,
         [editorHandle] {
             if (auto *h = editorHandle()) h->flip();
         }},
        {AppIcon::crop, [this] { holder_->add(CropRequested{}); }},
    };
    // Five tools get six equal stretches, one before each button and one after the last, so they
    // spread evenly.
    for (const auto &[icon, action] : tools) {
        row->addStretch(1);
        row->addWidget(new ChromeIconButton(icon, 26, Qt::white, action));
    }
    row->addStretch(1);

    PageScaffoldOptions frame;
    frame.title = kImageCropperTitle;
    frame.actionIcon = AppIcon::check;
    frame.showAction = true;
    frame.onAction = [this] { holder_->add(CropRequested{}); };
    frame.onBack = [this] { backAction(); };
    frame.canGoBack = true;
    frame.body = editor_;
    frame.trailing = {toolBar_};
    scaffold_ = fillWithPageScaffold(this, std::move(frame));

    // Connected before the request goes out, so no state change of the load is missed.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { render(); });
    holder_->add(CropperImageRequested{imagePath_});
    render();
}

ImageCropperPage::~ImageCropperPage() {
    holder_->close();
}

QList<ChromeIconButton *> ImageCropperPage::toolButtons() const {
    return toolBar_->findChildren<ChromeIconButton *>(QString(), Qt::FindDirectChildrenOnly);
}

void ImageCropperPage::backAction() {
    // Leaving without a crop hands nothing over.
    close();
}

void ImageCropperPage::close() {
    // A back press and a select state can both lead here; the flag lets the close hook run only
    // once.
    if (closing_) return;
    closing_ = true;
    holder_->close();
    // After this turn: the result, when there is one, reaches the slot before the page goes.
    QPointer<ImageCropperPage> self(this);
    std::function<void()> closePage = hooks_.close;
    // With the page as context, the timer dies with it.
    QTimer::singleShot(0, this, [self, closePage] {
        if (!self) return;
        if (closePage) {
            closePage();
        } else {
            closeHostingPage(self);
        }
    });
}

void ImageCropperPage::render() {
    const ImageCropperState &s = holder_->state();
    if (s.status == CropperStatus::select) {
        close();
        return;
    }
    // Before a load the handle is null, and a missing overlay style becomes a default one.
    editor_->setHandle(s.editorHandle.get(), s.overlayStyle.value_or(CropOverlayStyle{}));
}

}  // namespace kelvaro::image_cropper
