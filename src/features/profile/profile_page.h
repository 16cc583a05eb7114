#pragma once
// The my-profile page ("مشخصات من"), also the registration form of a new independent account.
// The page renders the editor's state and turns gestures into its events.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "common/widgets/input_kinds.h"
#include "features/profile/profile_editor_holder.h"

class QPainter;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace kelvaro {
class AppTextField;
class LocationPreviewMap;
class AppButton;
class SheetRoute;
class AppText;
}  // namespace kelvaro

namespace kelvaro::profile {

inline const QString kProfileTitle = QStringLiteral("مشخصات من");

// The e-mail's confirmation state as the account's email_verified number gives it.
enum class EmailVerificationStatus { notRequested, pending, verified };
std::optional<EmailVerificationStatus> emailVerificationStatusOf(const std::optional<std::int64_t> &value);
bool isValidEmail(const QString &email);

// Where a tapped field scrolls the form: none while the form is scrolled by 100 or less;
// otherwise the position that puts the field's top at 0.3 of the viewport's height.
std::optional<int> profileScrollTarget(int scrolled, int fieldTop, int viewportHeight);

// What the page asks of the application: pages it opens and the file it picks.
struct ProfilePageHooks {
    // Opens the map page with its query JSON; the callback gets the chosen point.
    std::function<void(const QString &queryJson, std::function<void(MapPoint)> onPoint)> openMap;
    // Opens the image cropper for the file; the callback gets the cropped bytes. Without it
    // the picked file's bytes are used as they are.
    std::function<void(const QString &path, std::function<void(QByteArray)> onCropped)> openCropper;
    // The file picker; none or empty when nothing was chosen.
    std::function<QString()> pickImageFile;
    // Leaves the page (after a save, or the back action); default: the hosting pane closes.
    std::function<void()> closePage;
};

class ProfileAvatar;

class ProfilePage : public QWidget {
    Q_OBJECT
public:
    // The editor belongs to the page; it is sent ProfileLoadRequested at once.
    ProfilePage(std::unique_ptr<ProfileEditorHolder> editor, ProfilePageHooks hooks = {},
                QWidget *parent = nullptr);
    ~ProfilePage() override;

    ProfileEditorHolder &editor() const { return *editor_; }
    AppTextField *field(const QString &name) const;
    QWidget *emailSuffix() const { return emailSuffix_; }
    QWidget *cityBox() const { return cityBox_; }
    QWidget *mapSection() const { return mapSection_; }
    LocationPreviewMap *mapPreview() const { return mapPreview_; }
    ProfileAvatar *avatar() const { return avatar_; }
    bool emailEdited() const { return emailEdited_; }

    // The gestures, for the views and for hosts that drive the page.
    void submitProfileForm();
    void backAction();
    void sendEmailVerification();
    void tapAvatarBadge();
    // The picture's menu in the wide bottom sheet: "انتخاب تصویر" (0) and "حذف تصویر" (2).
    SheetRoute *openAvatarMenu();
    void chooseCity();
    void openMapPicker();
    // After the next frame and 50 ms, brings the tapped field into view over 300 ms.
    void scrollFieldIntoView(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void avatarMenuChosen(int index);
    void buildForm();
    void addField(const QString &label, const QString &name, KeyboardKind keyboard, bool independentOnly,
                  int topMargin = 10);
    void fieldEdited(const QString &name, const QString &text);
    void emailEditedTo(const QString &text);
    void rebuildEmailSuffix();
    void captureInitialEmail();
    QString fieldValue(const QString &name) const;
    db::PersonalInfo &details();
    bool independent() const;
    void pickProfileImage();
    void close();
    // Builds the preview for a new controller; for the same one only its marker moves.
    void showMapPreview(const std::shared_ptr<MapController> &controller, const MapPoint &point);

    std::unique_ptr<ProfileEditorHolder> editor_;
    ProfilePageHooks hooks_;
    QScrollArea *scroll_ = nullptr;
    QWidget *column_ = nullptr;
    QVBoxLayout *form_ = nullptr;
    ProfileAvatar *avatar_ = nullptr;
    std::map<QString, AppTextField *> fields_;
    std::map<QString, bool> independentOnly_;
    QWidget *emailSuffix_ = nullptr;
    QHBoxLayout *emailSuffixLayout_ = nullptr;
    QWidget *cityBox_ = nullptr;
    AppText *cityTitle_ = nullptr;
    QWidget *mapSection_ = nullptr;
    QWidget *mapPreviewHost_ = nullptr;
    LocationPreviewMap *mapPreview_ = nullptr;  // a child of mapPreviewHost_
    bool emailEdited_ = false;
    std::optional<QString> initialEmail_;
    std::optional<std::int64_t> initialEmailState_;
    bool captured_ = false;
    int seenConfirmations_ = 0;
    int seenMapStarts_ = 0;
    bool rendering_ = false;
    bool closed_ = false;
};

// The 120 × 120 picture with its upload ring and status badge.
class ProfileAvatar : public QWidget {
    Q_OBJECT
public:
    explicit ProfileAvatar(QWidget *parent = nullptr);
    void setState(const ProfileEditorState &state);
    ProfileEditorStatus status() const { return status_; }
    // The upload ring and the status badge, drawn above the picture.
    void paintOverlay(QPainter &painter) const;

signals:
    void badgeTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ProfileEditorStatus status_ = ProfileEditorStatus::open;
    QPixmap picked_;
    QString imageUrl_;
    QWidget *picture_ = nullptr;
    QWidget *overlay_ = nullptr;
    qint64 sent_ = 0;
    qint64 total_ = 1;
};

// The page over the application's services.
ProfilePage *createProfilePage(ApiHub &hub, sync::LocalStore &local, ProfilePageHooks hooks = {},
                               QWidget *parent = nullptr);

}  // namespace kelvaro::profile
