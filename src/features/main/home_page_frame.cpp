/*
 * Stacks the home page's body under a sliding door panel and puts the application lock and the
 * exit question in front of it. The door is made the first time setDoor gets a state other than
 * none, and is then reused, hidden and shown as the state changes. confirmExit keeps one question
 * at a time and closes the application only through the sheet's second button.
 */
#include "features/main/home_page_frame.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "common/widgets/app_sheet.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/chrome.h"

namespace kelvaro::main {

HomePageFrame::HomePageFrame(QWidget *body, QWidget *parent) : QWidget(parent), body_(body) {
    setObjectName(QStringLiteral("homePageFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (body_) {
        body_->setParent(this);
        layout->addWidget(body_);
    }
}

void HomePageFrame::setDoor(DoorState state) {
    if (state == doorState_) return;
    doorState_ = state;
    if (state == DoorState::none) {
        if (door_) door_->hide();
        return;
    }
    if (door_ == nullptr) {
        // Sized by the screen, so it slides all the way out whatever size the page has yet.
        const QScreen *screen = QGuiApplication::primaryScreen();
        // expandedTo takes the larger of each side: a 1920 by 1080 screen and a 2400 by 900 frame
        // give 2400 by 1080.
        const QSize screenSize = screen ? screen->size().expandedTo(size()) : size();
        door_ = new StartingDoorPanel(true, screenSize, this);
        door_->setObjectName(QStringLiteral("homeDoor"));
        door_->setImages(themedAssetImage(QStringLiteral("general/img_logo"), false).toImage(), QImage());
        door_->setGeometry(rect());
    }
    door_->show();
    door_->raise();
    if (state == DoorState::opening) door_->setClosed(false);
}

void HomePageFrame::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Only a door that reports itself closed follows the frame; a resize leaves an opening one
    // alone.
    if (door_ && door_->closed()) door_->setGeometry(rect());
}

bool HomePageFrame::showLock(const AppLockRequest &request) {
    return showAppLock(this, request);
}

SheetRoute *HomePageFrame::confirmExit() {
    // exitQuestion_ turns null by itself when the sheet is destroyed, so the next call asks again.
    if (exitQuestion_) return exitQuestion_;
    AppSheet sheet;
    sheet.title = kExitQuestionTitle;
    sheet.message = kExitQuestionText;
    sheet.confirmLabel = QStringLiteral("خیر");
    sheet.confirmIcon = AppIcon::none;
    sheet.secondLabel = QStringLiteral("بله");
    sheet.secondIcon = AppIcon::none;
    QPointer<HomePageFrame> self(this);
    sheet.onSecond = [self] {
        if (!self) return;
        // The frame is the timer's context: if it goes within the delay, nothing is closed.
        QTimer::singleShot(kExitDelayMs, self, [self] {
            if (!self) return;
            if (self->closeApplicationHook) {
                self->closeApplicationHook();
            } else {
                closeApplication();
            }
        });
    };
    exitQuestion_ = showAppSheet(std::move(sheet), this);
    if (exitQuestion_) exitQuestion_->setObjectName(QStringLiteral("homeExitQuestion"));
    return exitQuestion_;
}

}  // namespace kelvaro::main
