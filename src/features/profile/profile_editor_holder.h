#pragma once
// The state holder behind the my-profile page and the registration form.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/state_holder.h"
#include "common/widgets/map/map_controller.h"
#include "data/sync/account_service.h"
#include "network/api_hub.h"
#include "network/multipart_uploader.h"

namespace kelvaro::profile {

inline const QString kNameMissingToast = QStringLiteral("لطفا ابتدا نام خود را وارد نمایید");
inline const QString kCityMissingToast = QStringLiteral("لطفا ابتدا شهر خود را انتخاب نمایید");
inline const QString kEmailSentToast = QStringLiteral("ایمیل تأییدیه ارسال شد.");
inline const QString kUploadFailedToast = QStringLiteral("بارگذاری تصویر انجام نشد. لطفا دوباره تلاش کنید.");

inline constexpr double kDefaultMapLat = map_settings::kDefaultLat;
inline constexpr double kDefaultMapLng = map_settings::kDefaultLng;

struct MapPoint {
    double lat = kDefaultMapLat;
    double lng = kDefaultMapLng;
};
// Where the map picker opens: the account's point; else the first place found for its city's
// title; else the default point. Place-search failures give the default point.
QCoro::Task<MapPoint> profileMapStartPoint(db::User account);

enum class ProfileEditorStatus { open, normal, imageUploading, imageUploaded, close };

struct ProfileEditorState {
    ProfileEditorStatus status = ProfileEditorStatus::open;
    std::optional<sync::AccountScope> scope;
    std::optional<QByteArray> pickedImage;
    std::optional<qint64> uploadedBytes;  // read as 0
    std::optional<qint64> uploadTotal;    // read as 1
    // The camera of the page's map preview; the editor moves it, the preview follows.
    std::shared_ptr<MapController> mapController;
    // Counts the confirmation mails the service accepted; the page follows it.
    int emailRequestsConfirmed = 0;
    QString lastConfirmedEmail;
    // The stored cities for the city picker; none when they could not be read.
    std::optional<std::vector<db::City>> cityChoices;
    // Counts the map picker's openings whose start point is found; the page opens the map on each.
    int mapStartsFound = 0;
    MapPoint mapStart;

    qint64 uploaded() const { return uploadedBytes.value_or(0); }
    qint64 total() const { return uploadTotal.value_or(1); }
};

struct ProfileLoadRequested {};
struct ProfileCityChosen {
    db::City city;
};
struct ProfileMapPointChosen {
    double lat = 0;
    double lng = 0;
};
struct ProfileImagePicked {
    QByteArray bytes;
};
struct ProfileImageRemoveRequested {};
struct EmailVerificationRequested {
    QString email;
};
struct ProfileSaveRequested {};
struct CityPickerRequested {};
struct MapPickerRequested {};

// What the editor needs besides the account service.
struct ProfileEditorDeps {
    // Uploads a file as type 1; gives the uploaded file's reference or none.
    std::function<QCoro::Task<std::optional<QString>>(QString path, UploadCallbacks callbacks)> upload;
    std::function<void(const QString &text, bool error)> toast;
    std::chrono::milliseconds mapDelay{500};
    // Where the picture waits for its upload; the application's upload folder when empty.
    QString tempFolder;
};

class ProfileEditorHolder
    : public StateHolder<ProfileEditorHolder, ProfileEditorState, ProfileLoadRequested, ProfileCityChosen,
                         ProfileMapPointChosen, ProfileImagePicked, ProfileImageRemoveRequested,
                         EmailVerificationRequested, ProfileSaveRequested, CityPickerRequested,
                         MapPickerRequested> {
    Q_OBJECT
public:
    ProfileEditorHolder(sync::AccountService &service, ProfileEditorDeps deps, QObject *parent = nullptr);

    QCoro::Task<> handle(const ProfileLoadRequested &);
    void handle(const ProfileCityChosen &e);
    void handle(const ProfileMapPointChosen &e);
    QCoro::Task<> handle(const ProfileImagePicked &e);
    QCoro::Task<> handle(const ProfileImageRemoveRequested &);
    QCoro::Task<> handle(const EmailVerificationRequested &e);
    QCoro::Task<> handle(const ProfileSaveRequested &);
    void handle(const CityPickerRequested &);
    QCoro::Task<> handle(const MapPickerRequested &);

    sync::AccountService &service() const { return *service_; }
    // Keeps the service alive as long as the editor.
    void adoptService(std::unique_ptr<sync::AccountService> service) { ownedService_ = std::move(service); }

private:
    void toast(const QString &text, bool error = false);
    void uploadFailed(std::optional<QByteArray> previous);

    sync::AccountService *service_;
    std::unique_ptr<sync::AccountService> ownedService_;
    ProfileEditorDeps deps_;
};

// The uploads of the signed-in account through the media uploader (type 1).
ProfileEditorDeps defaultProfileEditorDeps(ApiHub &hub, sync::LocalStore &local);

}  // namespace kelvaro::profile
