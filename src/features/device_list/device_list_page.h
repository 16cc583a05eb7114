#pragma once
// The devices page: the devices an account is signed in on, each signed out on request.
// Route device_list with the query text "{}" (own devices) or {"user_id": <local id>}.

#include <QWidget>
#include <memory>

#include "features/device_list/device_list_holder.h"

class QVBoxLayout;

namespace kelvaro {
class PageScaffold;
class SheetRoute;
}  // namespace kelvaro

namespace kelvaro::device_list {

inline const QString kLogoutMessageMine =
    QStringLiteral("در صورت تایید حساب شما از روی دستگاه مورد نظر خارج می شود!");
inline const QString kLogoutMessageMember =
    QStringLiteral("در صورت تایید حساب کاربر از روی دستگاه مورد نظر خارج می شود!");

// "دستگاه های " followed by "من", or by the owner's full name.
QString deviceListTitle(const DeviceListState &state);

struct PlatformBadge {
    QString icon;  // laptop, android, appleIos, account
    QColor colour;
};
PlatformBadge platformBadgeOf(const std::optional<std::int64_t> &platform);

class DeviceCard : public QWidget {
    Q_OBJECT
public:
    DeviceCard(const DeviceSession &device, int index, QWidget *parent = nullptr);
    int index() const { return index_; }

signals:
    // Right click or double click: the sign-out question (a plain tap does nothing).
    void logoutRequested(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int index_;
};

class DeviceListPage : public QWidget {
    Q_OBJECT
public:
    DeviceListPage(std::unique_ptr<DeviceListHolder> holder, QString query, QWidget *parent = nullptr);
    ~DeviceListPage() override;

    DeviceListHolder &holder() const { return *holder_; }
    QString title() const;
    QList<DeviceCard *> cards() const;

    SheetRoute *showDeviceLogoutDialog(int index);

private:
    void render();

    std::unique_ptr<DeviceListHolder> holder_;
    PageScaffold *scaffold_ = nullptr;
    QWidget *list_ = nullptr;
    QVBoxLayout *listLayout_ = nullptr;
};

DeviceListPage *createDeviceListPage(ApiClient &client, sync::LocalStore &local, QString query,
                                     QWidget *parent = nullptr);

}  // namespace kelvaro::device_list
