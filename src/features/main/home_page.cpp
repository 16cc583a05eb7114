/*
 * Hosts the wall inside the night-mode reveal and turns changes of the holder's status into what
 * opens over it, the lock or the cabinet access sheet. The sheet's result goes back to the holder
 * as an event. The page owns the holder and the wall borrows it, which fixes the order of
 * destruction.
 */
#include "features/main/home_page.h"

#include "common/widgets/night_mode_reveal.h"
#include "common/widgets/palette.h"
#include "data/sync/store_access.h"

namespace kelvaro::main {

HomePage::HomePage(HomeServices services, binders::BindersServices binderServices, HomePageHooks hooks,
                   bool openDoor, QWidget *parent)
    : QWidget(parent), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("homePage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::pageBackground);
    setPalette(pal);
    holder_ = std::make_unique<HomeHolder>(std::move(services), openDoor);
    reveal_ = new NightModeReveal(this);
    wall_ = new HomeWall(holder_.get(), std::move(binderServices), hooks_.wall, reveal_);
    reveal_->setContent(wall_);
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &HomePage::render);
}

HomePage::~HomePage() {
    // The slot views look at the holder while they go; it closes first and goes last.
    if (holder_) holder_->closeController();
    // Left to Qt, the wall would go in the QWidget destructor, after the holder_ member is
    // destroyed.
    delete wall_;
    wall_ = nullptr;
}

void HomePage::resizeEvent(QResizeEvent *) {
    reveal_->setGeometry(rect());
}

void HomePage::render() {
    const HomeState &s = holder_->state();
    const HomeStatus before = shown_;
    shown_ = s.status;
    // Other state changes, such as a new count, arrive here too and must not open the lock or
    // sheet a second time.
    if (s.status == before) return;
    if (s.status == HomeStatus::lock && s.lockSettings && hooks_.showLock) {
        hooks_.showLock(this, *s.lockSettings);
    } else if (s.status == HomeStatus::shelvesAccess) {
        const int index = s.accessSlotIndex;
        if (index < 0 || index >= int(s.shelfSlots.size())) return;
        // The sheet's callback may run after the page has gone, so it holds the holder weakly.
        QPointer<HomeHolder> holder(holder_.get());
        std::optional<db::User> account;
        if (s.account) account = s.account->account;
        showCabinetAccessSheet(s.shelfSlots[std::size_t(index)].shelf, account, holder_->localStore(), this,
                               [holder](const CabinetAccessChanged &change) {
                                   if (holder) holder->add(change);
                               });
        // The next request opens the sheet again.
        holder_->add(HomeStatusCleared{});
    }
}

}  // namespace kelvaro::main
