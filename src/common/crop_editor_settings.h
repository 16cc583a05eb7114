#pragma once
// The fixed settings the image cropper page opens its editor with.

namespace kelvaro {

struct CropEditorSettings {
    double maxZoom = 8;
    double frameInset = 20;
    double cornerMarkLength = 30;
    double cornerMarkThickness = 5;
    double frameLineWidth = 0.6;
    double grabMargin = 20;
    int recentreAnimationMs = 200;
    int recentreDelayMs = 400;
    double cropRatio = 1.0;
    // The frame starts as the largest square centred in the fitted image's rectangle.
    bool initialFrameIsImageRect = true;
    bool standardFramePainter = true;
    // The gesture area claims a pointer only where its content is hit.
    bool hitTestDefersToChild = true;
    double extraFactor = 1.0;
    bool extraSwitch = false;
};

}  // namespace kelvaro
