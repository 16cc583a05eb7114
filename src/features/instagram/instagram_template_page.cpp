/*
 * Shows the gallery of post designs or the designer of the chosen one inside a framed page, and
 * swaps between them as the state holder reports changes. Taps on a tile and the back action only
 * add events to the holder; stateChanged leads to onState, which sets the title and calls
 * showContent to replace the single content widget. The widget that leaves is photographed first
 * and fades out over the new one. applyWidth then shares the side margins between the page and the
 * designer, here and on each resize. The frame has to exist before the first onState, because that
 * call writes into its header bar.
 */
#include "features/instagram/instagram_template_page.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/chrome.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"

namespace kelvaro::instagram {

namespace {

constexpr int kContentWidth = 700;
constexpr int kFadeMs = 200;

// A design's tile: the card, its picture (contained) and its label.
class TemplateTile : public Tappable {
public:
    // The stretch pushes the label to the bottom of the tile. The picture is not in the layout:
    // paintEvent draws it in the space above the label, so the label's position decides how large
    // the picture gets.
    TemplateTile(int number, QWidget *parent) : Tappable(parent), number_(number) {
        setObjectName(QStringLiteral("templateTile"));
        picture_ = themedAssetImage(posterDesignPictureName(number), false);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(5, 10, 5, 10);
        column->setSpacing(10);
        column->addStretch(1);
        TextOptions label;
        label.alignment = Qt::AlignCenter;
        label_ = new AppText(posterDesignLabel(number), label, this);
        column->addWidget(label_);
    }
    int number() const { return number_; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF card = QRectF(rect()).adjusted(3, 3, -3, -3);
        QPainterPath shape;
        shape.addRoundedRect(card, 5, 5);
        paintShadow(p, shape, 2);
        p.fillPath(shape, AppColors::surface);
        // Without a picture the tile is still a card with its label and can still be tapped.
        if (picture_.isNull()) return;
        // The picture takes what the label leaves, contained and centred.
        const QRectF free(card.left() + 5, card.top() + 10, card.width() - 10,
                          label_->geometry().top() - 10 - (card.top() + 10));
        // A tile too small to leave room above the label gives a zero or negative size here, which
        // must not reach the scaling below.
        if (free.width() <= 0 || free.height() <= 0) return;
        const QSizeF shown = QSizeF(picture_.size()).scaled(free.size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRectF(free.center() - QPointF(shown.width() / 2, shown.height() / 2), shown), picture_,
                     QRectF(picture_.rect()));
    }

private:
    int number_;
    QPixmap picture_;
    AppText *label_;
};

// The picture of what was shown, fading out over what is shown now.
void crossFade(QWidget *over, const QPixmap &before) {
    // Nothing to fade on the first content, or when the old content was not visible: showContent
    // then hands over a null pixmap.
    if (before.isNull() || over == nullptr) return;
    auto *cover = new QLabel(over);
    cover->setObjectName(QStringLiteral("crossFade"));
    // The cover lies over the new content for the whole fade, so clicks have to pass through it.
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover->setPixmap(before);
    cover->setGeometry(0, 0, before.width(), before.height());
    auto *effect = new QGraphicsOpacityEffect(cover);
    cover->setGraphicsEffect(effect);
    cover->show();
    cover->raise();
    // The effect and the animation both belong to the cover, so deleting the cover at the end
    // frees all three. If the page goes first, the cover goes with its parent and the animation
    // stops.
    auto *fade = new QPropertyAnimation(effect, "opacity", cover);
    fade->setDuration(kFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QObject::connect(fade, &QPropertyAnimation::finished, cover, &QObject::deleteLater);
    fade->start();
}

}  // namespace

// Everything except selectTemplate is titled with the design number. onState handles the open
// status before calling this, so the initial -1 doesn't show up in a title while loading.
QString instagramPageTitle(const InstagramTemplateState &state) {
    if (state.status == InstagramStatus::selectTemplate) return kChooseTemplateTitle;
    return QStringLiteral("قالب ") + QString::number(state.templateNumber);
}

// A page 1000 wide gives (1000 - 700) / 2 = 150 on each side; at 700 or less the content takes the
// full width.
int instagramSideMargin(int width) {
    return width > kContentWidth ? (width - kContentWidth) / 2 : 0;
}

TemplateGallery::TemplateGallery(std::function<void(int)> onChoose, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("templateGallery"));
    setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The loops create the tiles as 1, 2 and then 3, 4. tile() relies on this order, since it
    // finds design n at index n - 1. The right to left direction set above puts the first of each
    // pair at the right.
    for (int first : {1, 3}) {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        for (int number : {first, first + 1}) {
            auto *tile = new TemplateTile(number, this);
            tile->setFixedHeight(250);
            tile->onTap = [onChoose, number] {
                if (onChoose) onChoose(number);
            };
            tiles_.push_back(tile);
            row->addWidget(tile, 1);
        }
        column->addLayout(row);
    }
    column->addStretch(1);
}

Tappable *TemplateGallery::tile(int number) const {
    // The lower bound is tested before the cast, so zero and negative numbers return null instead
    // of wrapping to a large index.
    return number >= 1 && size_t(number) <= tiles_.size() ? tiles_[size_t(number - 1)] : nullptr;
}

InstagramTemplatePage::InstagramTemplatePage(sync::LocalStore &local, QString query, PosterDesignerServices services,
                                             QWidget *parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("instagramTemplatePage"));
    area_ = new QWidget;
    area_->setLayoutDirection(Qt::RightToLeft);
    area_->setAutoFillBackground(true);
    QPalette pal = area_->palette();
    pal.setColor(QPalette::Window, AppColors::pageBackground);
    area_->setPalette(pal);
    areaLayout_ = new QVBoxLayout(area_);
    areaLayout_->setContentsMargins(0, 0, 0, 0);
    body_ = new QWidget(area_);
    body_->setObjectName(QStringLiteral("instagramBody"));
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    areaLayout_->addWidget(body_);

    PageScaffoldOptions frame;
    frame.title = QString();
    frame.actionIcon = AppIcon::chartAreaspline;
    frame.showAction = true;
    frame.onAction = [] {};
    frame.body = area_;
    frame.canGoBack = true;
    frame.onBack = [this] { goBack(); };
    scaffold_ = fillWithPageScaffold(this, std::move(frame));

    holder_ = std::make_unique<InstagramTemplateStateHolder>(local);
    // The call by hand right after connecting shows the loading view for the holder's initial
    // state. The query is added last, when the page is already able to show whatever state
    // follows.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { onState(); });
    onState();
    holder_->add(InstagramTemplateOpened{std::move(query)});
}

InstagramTemplatePage::~InstagramTemplatePage() {
    // Closed here while the page's members are all still alive; the child widgets are destroyed
    // later, by the QWidget base.
    if (holder_) holder_->close();
}

TemplateGallery *InstagramTemplatePage::gallery() const {
    // Null whenever other content is shown, and also when there is none, since qobject_cast passes
    // null through.
    return qobject_cast<TemplateGallery *>(content_.data());
}

PosterDesigner *InstagramTemplatePage::designer() const {
    return qobject_cast<PosterDesigner *>(content_.data());
}

void InstagramTemplatePage::goBack() {
    const InstagramTemplateState &s = holder_->state();
    // With a design open, back is just another choice, -1, sent along the same path as a tile tap.
    // The page itself stays.
    if (s.templateNumber >= 1) {
        holder_->add(PostTemplateChosen{-1});
        return;
    }
    // Repeated back actions while the page is closing would otherwise schedule the tab label and
    // close the host again.
    if (leaving_) return;
    leaving_ = true;
    // The hosting desktop page shows the file again once this screen is gone.
    if (inDesktopMode() && s.file) {
        if (auto *host = qobject_cast<DesktopTabHost *>(panelScopeOf(this))) {
            // The name and labels are copied because the page may be gone when the timer fires.
            // The timer is bound to the panel, and the QPointer is checked again inside, so a
            // panel that has been destroyed is left alone.
            QPointer<QObject> panel(&host->panel());
            const QString name = host->name();
            const QString title = QString::number(s.file->file.autoCode);
            const QString label = QString::number(s.file->file.label);
            QTimer::singleShot(0, panel.data(), [panel, name, title, label] {
                if (auto *p = qobject_cast<DesktopPagePanel *>(panel.data()))
                    labelHostTab(*p, name, title, label, QStringLiteral("file"));
            });
        }
    }
    closeHostingPage(this);
}

void InstagramTemplatePage::onState() {
    const InstagramTemplateState &s = holder_->state();
    if (s.status == InstagramStatus::open) {
        scaffold_->headerBar()->titleView()->setFullText(QString());
        showContent(Shown::loading);
        return;
    }
    scaffold_->headerBar()->titleView()->setFullText(instagramPageTitle(s));
    showContent(s.status == InstagramStatus::selectTemplate ? Shown::gallery : Shown::designer);
}

void InstagramTemplatePage::showContent(Shown kind) {
    // A designer always starts afresh; the gallery and the loading view stay when shown again.
    if (kind == shown_ && kind != Shown::designer) return;
    // The picture must be taken before the old content is hidden and removed from the layout.
    QPixmap before;
    if (content_ && content_->isVisible()) before = content_->grab();
    if (content_) {
        bodyLayout_->removeWidget(content_);
        content_->hide();
        // Deletion waits for the event loop because the change can begin with a tap on a tile of
        // this very content, whose handler may still be running.
        content_->deleteLater();
    }
    shown_ = kind;
    QWidget *next = nullptr;
    switch (kind) {
        case Shown::loading: {
            next = new QWidget(body_);
            auto *centre = new QVBoxLayout(next);
            centre->addWidget(new LoadingIndicator(IndicatorSize::normal, {}, 4, next), 0, Qt::AlignCenter);
            break;
        }
        case Shown::gallery:
            next = new TemplateGallery([this](int number) { holder_->add(PostTemplateChosen{number}); }, body_);
            break;
        case Shown::designer:
            // The designer gets the full page width together with the margin, and works out the
            // poster's width from the two.
            next = new PosterDesigner(holder_->state(), width(), instagramSideMargin(width()), services_, body_);
            break;
        case Shown::nothing: break;
    }
    // Set before applyWidth, which asks designer() and so reads content_ to decide where the
    // margins go.
    content_ = next;
    if (next) {
        bodyLayout_->addWidget(next);
        next->show();
    }
    applyWidth();
    // Comes last so that the cover is raised above the content just added.
    crossFade(body_, before);
}

void InstagramTemplatePage::applyWidth() {
    const int d = instagramSideMargin(width());
    // The designer keeps the margins inside its own scrolling area, so its scroll bar stands at
    // the page's edge rather than over the poster.
    const int outer = designer() ? 0 : d;
    areaLayout_->setContentsMargins(outer, 0, outer, 0);
    // Runs on every resize, but the designer returns early while its poster width stays the same.
    if (auto *designer = this->designer()) designer->setWidth(width(), d);
}

void InstagramTemplatePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    applyWidth();
}

}  // namespace kelvaro::instagram
