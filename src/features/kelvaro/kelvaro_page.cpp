/*
 * Shows one cabinet from its holder's state and turns the user's actions into holder events. The
 * buttons change no widget themselves: they add an event, and when stateChanged arrives render()
 * reads the state again, sets the header and brings either the binder wall or the colour wall to
 * the front. The header's back button, Escape and the navigator's exit guard share backAction(),
 * so a running mode ends before the page can be left. The holder must outlive the walls, which
 * keep a plain pointer to it.
 */
#include "features/kelvaro/kelvaro_page.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/palette.h"
#include "features/shared/binders/cabinet_wall.h"

namespace kelvaro::kelvaro_page {

using namespace kelvaro::binders;

// Values outside 0 to 2 also restart the cycle: both 7 and -1 give 0.
int nextTileSize(int size) {
    return size >= 2 || size < 0 ? 0 : size + 1;
}

KelvaroPage::KelvaroPage(BindersServices services, db::Id shelfId, QWidget *parent)
    : QWidget(parent),
      holder_(std::make_unique<BindersHolder>(std::move(services), pageFirstState(shelfId))) {
    setObjectName(QStringLiteral("kelvaroPage"));
    setLayoutDirection(Qt::RightToLeft);
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    size_ = new ChromeIconButton(AppIcon::dotsGrid, 22, Qt::white, [this] { sizeAction(); });
    size_->setObjectName(QStringLiteral("kelvaroSize"));
    HeaderBarOptions bar;
    bar.actionIcon = AppIcon::wardrobe;
    bar.showAction = true;
    // The wardrobe turns into a check mark while binders are recoloured or reordered; it ends that.
    bar.onAction = [this] {
        const BindersStatus s = holder_->state().status;
        if (s == BindersStatus::color || s == BindersStatus::reorder) holder_->add(BindersModeEnded{});
    };
    bar.moreActions = {size_};
    bar.barColour = holder_->state().bannerColor;
    bar.canGoBack = true;
    bar.onBack = [this] {
        if (backAction()) closeHostingPage(this);
    };
    header_ = new HeaderBar(std::move(bar), this);
    header_->setObjectName(QStringLiteral("kelvaroHeader"));
    title_ = header_->titleView();
    title_->setObjectName(QStringLiteral("kelvaroTitle"));
    back_ = header_->backButton();
    back_->setObjectName(QStringLiteral("kelvaroBack"));
    mode_ = header_->actionButton();
    mode_->setObjectName(QStringLiteral("kelvaroMode"));
    column->addWidget(header_);

    body_ = new QWidget(this);
    auto *stack = new QStackedLayout(body_);
    stack->setStackingMode(QStackedLayout::StackOne);
    wall_ = new CabinetWall(holder_.get(), body_);
    colorWall_ = new ColorWall(
        [this](int colour) {
            if (holder_) holder_->add(BinderRecolored{colour});
        },
        body_);
    stack->addWidget(wall_);
    stack->addWidget(colorWall_);
    column->addWidget(body_, 1);

    // One animation serves both directions; it drives whichever effect fade_ points to, and that
    // is the wall coming in.
    switch_ = new QVariantAnimation(this);
    switch_->setDuration(200);
    switch_->setStartValue(0.0);
    switch_->setEndValue(1.0);
    connect(switch_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (fade_) fade_->setOpacity(v.toDouble());
    });
    connect(switch_, &QVariantAnimation::finished, this, [this] {
        // The effect goes once the body stands: the walls paint faster without it.
        QWidget *shown = static_cast<QStackedLayout *>(body_->layout())->currentWidget();
        if (shown) shown->setGraphicsEffect(nullptr);
        fade_ = nullptr;
    });

    // Connected before the start event, so no change it causes is missed. The direct render()
    // draws the holder's first state, for which no signal comes.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &KelvaroPage::render);
    render();
    holder_->add(BindersStarted{});
}

KelvaroPage::~KelvaroPage() {
    // The tiles look at the holder while they go; it closes first and goes last.
    if (holder_) holder_->closeController();
    // Left to QWidget, the children would be deleted after the members, so the walls would still
    // be there when holder_ is already gone.
    delete body_;
    body_ = nullptr;
}

QString KelvaroPage::title() const {
    switch (holder_->state().status) {
        case BindersStatus::color:
            return kColourModeTitle;
        case BindersStatus::reorder:
            return kReorderModeTitle;
        default:
            return holder_->state().title;
    }
}

// Follows what render() last put in front, so it turns true as the fade begins, not when it ends.
bool KelvaroPage::showingColorWall() const {
    return colourShown_;
}

void KelvaroPage::render() {
    const BindersState &s = holder_->state();
    // After the frame, the desktop page is labelled as this cabinet, while the wall is in front.
    if (inDesktopMode() && !s.title.isEmpty()) {
        QPointer<KelvaroPage> self(this);
        // The state is read again when the timer fires, so several renders in one turn all label
        // the page with the latest title. A page hidden by then leaves the label alone.
        QTimer::singleShot(0, this, [self] {
            if (!self || !self->isVisible() || !self->holder_) return;
            const BindersState &now = self->holder_->state();
            relabelHostingPage(self, now.title, QString::number(now.shelfType), QStringLiteral("shelf"));
        });
    }
    header_->setBarColour(s.bannerColor);
    title_->setFullText(title());
    const bool mode = s.status == BindersStatus::color || s.status == BindersStatus::reorder;
    mode_->setIcon(mode ? AppIcon::check : AppIcon::wardrobe);
    const bool colour = s.status == BindersStatus::color;
    // Fades only when the wall really changes; other state changes, such as a new title, leave the
    // animation alone.
    if (colour != colourShown_) {
        colourShown_ = colour;
        auto *stack = static_cast<QStackedLayout *>(body_->layout());
        QWidget *next = colour ? static_cast<QWidget *>(colorWall_) : static_cast<QWidget *>(wall_);
        // The widget owns its effect and deletes an earlier one when a new one is set. Opacity is
        // 0 before the wall comes to the front, otherwise it would flash at full strength for a
        // frame.
        fade_ = new QGraphicsOpacityEffect(next);
        fade_->setOpacity(0);
        next->setGraphicsEffect(fade_);
        stack->setCurrentWidget(next);
        // Stopping part of the way does not emit finished, so the fade_ just set is not cleared by
        // the run it replaces.
        switch_->stop();
        switch_->start();
    }
}

// False means the step was used up by ending a mode and the caller must stay on the page; a second
// back step then finds no mode and gets true.
bool KelvaroPage::backAction() {
    const BindersStatus s = holder_->state().status;
    if (s == BindersStatus::color || s == BindersStatus::reorder) {
        holder_->add(BindersModeEnded{});
        return false;
    }
    return true;
}

// The size lives in the holder's state: at 2 the button sends 0.
void KelvaroPage::sizeAction() {
    holder_->add(BinderTileSizeChosen{nextTileSize(holder_->state().tileSize)});
}

void KelvaroPage::refreshRequested() {
    holder_->add(BindersReloadRequested{});
}

void KelvaroPage::keyPressEvent(QKeyEvent *event) {
    // Accepted in both cases, so the key does not travel on to a parent widget while a mode is
    // merely being ended.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (backAction()) closeHostingPage(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kelvaro::kelvaro_page
