#pragma once
// The poster designer: one poster of the chosen design filled from the file and the account,
// the layer and content switches, the colour row and the save button. What it holds lives only
// while it is shown.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "common/image_loader.h"
#include "features/instagram/instagram_template_holder.h"
#include "features/instagram/poster_designs.h"
#include "features/instagram/poster_save.h"
#include "platform/window_manager.h"

class QScrollArea;
class QHBoxLayout;
class QVBoxLayout;

namespace kelvaro {
class AppButton;
class CheckTile;
class ColorDot;
}  // namespace kelvaro

namespace kelvaro::instagram {

inline const QString kSavePostersText = QStringLiteral("ذخیره تصاویر");

// What the designer is given besides the screen's state; tests replace the system's parts.
struct PosterDesignerServices {
    ImageLoader images;
    std::function<QString(QWidget *parent)> pickImageFile;
    std::function<bool()> isMaximized;
    std::function<void()> maximize;
    std::function<QString()> documentsFolder;
    std::function<QString()> downloadsFolder;
    // The Jalali year ages count from; none: this year.
    std::optional<int> jalaliYear;
};

class PosterDesigner : public QWidget, public platform::WindowListener {
    Q_OBJECT
public:
    // `width` is the page's logical width and `sideMargin` the screen's margin d.
    PosterDesigner(const InstagramTemplateState &state, int width, int sideMargin, PosterDesignerServices services,
                   QWidget *parent = nullptr);
    ~PosterDesigner() override;

    // A new window width: the poster is laid out again; nothing it holds changes.
    void setWidth(int width, int sideMargin);
    double posterWidth() const { return posterWidth_; }

    const PosterData &data() const { return data_; }
    QWidget *poster() const { return poster_; }
    // The layer row (0) and the content row (1), three tiles each, in reading order.
    CheckTile *tile(int row, int index) const;
    ColorDot *swatchDot(int index) const;
    AppButton *saveButton() const { return save_; }
    std::shared_ptr<PosterDesignerState> saveState() const { return saving_; }

    void setSwatch(int index);
    // The poster's own controls run these on a tap.
    QCoro::Task<> pickBackground();
    QCoro::Task<> pickLogo();
    QCoro::Task<std::optional<QString>> save();

    void onWindowEvent(QEvent::Type type) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuildPoster();
    void listenToWindow(bool on);

    PosterData data_;
    PosterDesignerServices services_;
    std::shared_ptr<PosterDesignerState> saving_;
    double posterWidth_ = 0;
    QScrollArea *scroll_ = nullptr;
    QWidget *content_ = nullptr;
    QWidget *posterSlot_ = nullptr;
    QHBoxLayout *posterLayout_ = nullptr;
    QPointer<QWidget> poster_;
    std::vector<CheckTile *> tiles_;
    std::vector<ColorDot *> dots_;
    AppButton *save_ = nullptr;
    QPointer<platform::WindowManager> listening_;
};

}  // namespace kelvaro::instagram
