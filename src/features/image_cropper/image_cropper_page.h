#pragma once
// The page "انتخاب تصویر": the crop editor over the chosen picture, its tool bar, and the
// check mark that hands the finished picture to the opener and closes the page.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "common/page_result.h"
#include "features/image_cropper/image_cropper_holder.h"

namespace kelvaro {
class ChromeIconButton;
class PageScaffold;
}  // namespace kelvaro

namespace kelvaro::image_cropper {

inline const QString kImageCropperTitle = QStringLiteral("انتخاب تصویر");
inline constexpr int kCropToolBarHeight = 60;

struct ImageCropperPageHooks {
    // Default: the result slot of the page's route.
    PageResultCallback deliver;
    // Default: the hosting page closes.
    std::function<void()> close;
};

class ImageCropperPage : public QWidget {
    Q_OBJECT
public:
    // The holder is sent CropperImageRequested with the path at once.
    explicit ImageCropperPage(QString imagePath, ImageCropperPageHooks hooks = {}, QWidget *parent = nullptr);
    ~ImageCropperPage() override;

    QString imagePath() const { return imagePath_; }
    ImageCropperStateHolder &holder() const { return *holder_; }
    CropEditor *editor() const { return editor_; }
    PageScaffold *scaffold() const { return scaffold_; }
    // The tool bar's buttons, from the right: refresh, rotateRight, rotateLeft, flipHorizontal, crop.
    QList<ChromeIconButton *> toolButtons() const;

    void backAction();

private:
    void render();
    void close();

    QString imagePath_;
    ImageCropperPageHooks hooks_;
    std::unique_ptr<ImageCropperStateHolder> holder_;
    PageScaffold *scaffold_ = nullptr;
    CropEditor *editor_ = nullptr;
    QWidget *toolBar_ = nullptr;
    bool closing_ = false;
};

}  // namespace kelvaro::image_cropper
