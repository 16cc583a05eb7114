#pragma once

#include <QString>

namespace kelvaro::image_cropper {

struct CropperImageRequested {
    QString path;
};

// From the check mark and from the crop button alike.
struct CropRequested {};

}  // namespace kelvaro::image_cropper
