#pragma once
// The page of the route `main`: the home wall over the page's own HomeHolder. The shell's
// frame (header, drawer) goes around it; the page only turns the holder's statuses into what
// the desk shows in front of the wall (the lock, the users' access sheet).

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "features/main/home_wall.h"

namespace kelvaro {
class NightModeReveal;
}

namespace kelvaro::main {

struct HomePageHooks {
    WallHooks wall;
    // Puts the application lock in front of the desk (once: a lock already shown stays).
    std::function<void(QWidget *page, const db::Settings &settings)> showLock;
};

class HomePage : public QWidget {
    Q_OBJECT
public:
    HomePage(HomeServices services, binders::BindersServices binderServices, HomePageHooks hooks,
             bool openDoor, QWidget *parent = nullptr);
    ~HomePage() override;

    HomeHolder *holder() const { return holder_.get(); }
    HomeWall *wall() const { return wall_; }
    // The day/night reveal around the desk: its toggle action and the toggle it grows from.
    NightModeReveal *nightReveal() const { return reveal_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();

    std::unique_ptr<HomeHolder> holder_;
    HomePageHooks hooks_;
    NightModeReveal *reveal_;
    HomeWall *wall_;
    HomeStatus shown_ = HomeStatus::open;
};

}  // namespace kelvaro::main
