#pragma once
// The image cropper's state holder: loads the chosen file and, on a crop request, makes the
// finished picture and hands it to the opener once.

#include <QCoro/QCoroTask>

#include "common/page_result.h"
#include "common/state_holder.h"
#include "features/image_cropper/image_cropper_events.h"
#include "features/image_cropper/image_cropper_state.h"

namespace kelvaro::image_cropper {

class ImageCropperStateHolder
    : public StateHolder<ImageCropperStateHolder, ImageCropperState, CropperImageRequested, CropRequested> {
public:
    // deliver: hands the result (JPEG bytes, or nothing) to the page's opener.
    explicit ImageCropperStateHolder(PageResultCallback deliver = {}, QObject *parent = nullptr);

    bool busy() const { return busy_; }

    void handle(const CropperImageRequested &e);
    QCoro::Task<> handle(const CropRequested &e);

private:
    PageResultCallback deliver_;
    bool busy_ = false;
};

}  // namespace kelvaro::image_cropper
