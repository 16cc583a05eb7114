#pragma once

#include <QByteArray>
#include <memory>
#include <optional>

#include "features/image_cropper/crop_editor.h"

namespace kelvaro::image_cropper {

enum class CropperStatus { open, select };

struct ImageCropperState {
    CropperStatus status = CropperStatus::open;
    std::optional<QByteArray> imageBytes;
    // Shared by the states that follow a load; a new one with each load.
    std::shared_ptr<CropEditorHandle> editorHandle;
    std::optional<CropOverlayStyle> overlayStyle;
};

}  // namespace kelvaro::image_cropper
