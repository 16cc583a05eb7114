#pragma once
// The outer frame of the home page: the exit question on the back action, the door over the
// desk while it opens, and the application lock and the cabinet-access sheet when the desk's
// status asks for them. The sign-out reaction is the shell's (it serves every page).

#include <QPointer>
#include <QWidget>
#include <functional>

#include "common/navigation.h"

namespace kelvaro {
class SheetRoute;
class StartingDoorPanel;
}  // namespace kelvaro

namespace kelvaro::main {

inline const QString kExitQuestionTitle = QStringLiteral("خروج از برنامه");
inline const QString kExitQuestionText = QStringLiteral("آیا مطمئن هستید که میخواهید خارج شوید؟");
inline constexpr int kExitDelayMs = 100;

enum class DoorState { none, closed, opening };

class HomePageFrame : public QWidget {
    Q_OBJECT
public:
    explicit HomePageFrame(QWidget *body, QWidget *parent = nullptr);

    QWidget *body() const { return body_; }
    // With openDoor: closed while the desk's status is open, opening once it is door.
    void setDoor(DoorState state);
    StartingDoorPanel *door() const { return door_; }

    // The lock status: the application lock over the window (never a second one).
    bool showLock(const AppLockRequest &request);

    // The back action: the exit question; "بله" closes the application after 100 ms.
    SheetRoute *confirmExit();
    // Replaces the platform close in tests.
    std::function<void()> closeApplicationHook;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> body_;
    StartingDoorPanel *door_ = nullptr;
    DoorState doorState_ = DoorState::none;
    QPointer<SheetRoute> exitQuestion_;
};

}  // namespace kelvaro::main
