/*
 * Loads the picked picture into a new editor handle and, on a crop request, awaits the finished
 * JPEG and delivers it as the page's result. A file that cannot be opened or read leaves the state
 * as it was.
 */
#include "features/image_cropper/image_cropper_holder.h"

#include <QFile>
#include <QPointer>

namespace kelvaro::image_cropper {

ImageCropperStateHolder::ImageCropperStateHolder(PageResultCallback deliver, QObject *parent)
    : StateHolder(ImageCropperState{}, parent), deliver_(std::move(deliver)) {}

void ImageCropperStateHolder::handle(const CropperImageRequested &e) {
    QFile file(e.path);
    if (e.path.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return;
    // The handle has no parent; the shared pointers own it. deleteLater puts its end off to the
    // event loop, so the last reference may go while one of its signals is still being handled.
    auto handle = std::shared_ptr<CropEditorHandle>(new CropEditorHandle(CropEditorSettings{}),
                                                    [](CropEditorHandle *h) { h->deleteLater(); });
    handle->load(bytes);
    ImageCropperState next = state();
    next.imageBytes = std::move(bytes);
    next.editorHandle = std::move(handle);
    next.overlayStyle = CropOverlayStyle{};
    emitState(next);
}

QCoro::Task<> ImageCropperStateHolder::handle(const CropRequested &) {
    if (busy_ || state().status == CropperStatus::select) co_return;
    // Without a shown picture there is no frame to crop to yet; an undecodable one still
    // goes on, to end the page with nothing.
    const std::shared_ptr<CropEditorHandle> editor = state().editorHandle;
    if (!editor || editor->pictureStatus() == CropPictureStatus::loading) co_return;
    // Set before the first suspension, so a second request during the crop stops at the check
    // above.
    busy_ = true;
    CropRequest request = editor->cropRequest();
    QPointer<StateHolderBase> alive(this);
    QCoro::Task<std::optional<QByteArray>> crop = cropImageBytes(std::move(request));
    std::optional<QByteArray> result = co_await std::move(crop);
    // The holder may be gone after the wait, so this must come before any use of its members.
    if (!alive || isClosed()) co_return;
    ImageCropperState next = state();
    next.status = CropperStatus::select;
    emitState(next);
    if (deliver_) deliver_(result ? QVariant(*result) : QVariant());
    busy_ = false;
}

}  // namespace kelvaro::image_cropper
