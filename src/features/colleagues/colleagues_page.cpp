#include "features/colleagues/colleagues_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/config.h"
#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/small_controls.h"
#include "data/sync/public_listing.h"
#include "platform/shell_links.h"

namespace kelvaro::colleagues {

namespace {

constexpr int kRowPitch = kColleagueCardHeight + 2 * kColleagueCardGap;
// Cards this far outside the visible part are built already, so a scroll shows no gap.
constexpr int kBuildAhead = kRowPitch;
// Room under the last card, so the map button never has to cover it.
constexpr int kListFooter = 80;

int contentHeight(int rows) {
    return rows == 0 ? 0 : rows * kRowPitch + kListFooter;
}

bool sameColleagues(const std::vector<NearbyColleague> &a, const std::vector<NearbyColleague> &b,
                    std::size_t count) {
    return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(count), b.begin());
}

}  // namespace

int colleaguesSideSpace(int width) {
    return std::max(kColleaguesNarrowSide, (width - kColleaguesMaxWidth) / 2);
}

NearbyColleagueCard::NearbyColleagueCard(const NearbyColleague &colleague, QWidget *parent)
    : QWidget(parent), colleague_(colleague) {
    setObjectName(QStringLiteral("colleagueCard"));
    setCursor(tappable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);

    ProfilePictureOptions picture;
    picture.pictureUrl = colleague_.profile_image.value_or(QString());
    picture.width = 90;
    picture.height = 90;
    picture.fit = BoxFit::cover;
    picture.filterQuality = Qt::SmoothTransformation;
    picture.shape = PictureShape::circle;
    picture.placeholderIcon = AppIcon::accountCircle;
    picture.iconSize = 90;
    picture.iconColour = AppColors::blueGrey600;
    row->addWidget(new ProfilePicture(picture, this), 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addStretch(1);
    TextOptions business;
    business.size = 18;
    business.bold = true;
    business.maxLines = 1;
    business.ellipsis = true;
    business.key = QStringLiteral("business");
    column->addWidget(new AppText(colleague_.business_name.value_or(QString()), business, this));
    TextOptions name;
    name.size = 15;
    name.maxLines = 1;
    name.ellipsis = true;
    name.key = QStringLiteral("name");
    column->addWidget(new AppText(colleague_.name_family.value_or(QString()), name, this));
    TextOptions address;
    address.size = 13;
    address.maxLines = 2;
    address.ellipsis = true;
    address.colour = AppColors::secondaryText;
    address.key = QStringLiteral("address");
    column->addWidget(new AppText(colleague_.address.value_or(QString()), address, this));
    column->addStretch(1);
    row->addLayout(column, 1);

    auto *end = new QVBoxLayout;
    end->setSpacing(6);
    end->addStretch(1);
    if (colleague_.channel) {
        auto *icon = new IconView(AppIcon::televisionClassic, 26, AppColors::accentText, this);
        icon->setObjectName(QStringLiteral("channelIcon"));
        end->addWidget(icon, 0, Qt::AlignHCenter);
    }
    TextOptions distance;
    distance.size = 13;
    distance.colour = AppColors::secondaryText;
    distance.key = QStringLiteral("distance");
    end->addWidget(new AppText(distanceText(), distance, this), 0, Qt::AlignHCenter);
    end->addStretch(1);
    row->addLayout(end);
}

QString NearbyColleagueCard::distanceText() const {
    return nearbyDistanceText(colleague_.distance);
}

void NearbyColleagueCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 0, -1, -2);
    QPainterPath shadow;
    shadow.addRoundedRect(r.translated(0, 2), 12, 12);
    p.fillPath(shadow, kit_colors::shadow);
    QPainterPath card;
    card.addRoundedRect(r, 12, 12);
    p.fillPath(card, AppColors::surface);
}

void NearbyColleagueCard::mousePressEvent(QMouseEvent *event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void NearbyColleagueCard::mouseReleaseEvent(QMouseEvent *event) {
    const bool inside = rect().contains(event->position().toPoint());
    if (pressed_ && inside && event->button() == Qt::LeftButton && tappable()) emit tapped();
    pressed_ = false;
    event->accept();
}

ColleaguesPage::ColleaguesPage(std::unique_ptr<NearbyColleaguesHolder> holder, QWidget *parent)
    : QWidget(parent), holder_(std::move(holder)) {
    setObjectName(QStringLiteral("colleaguesPage"));
    setLayoutDirection(Qt::RightToLeft);

    body_ = new QWidget;
    body_->setStyleSheet(scrollListStyle());
    body_->installEventFilter(this);
    area_ = new QScrollArea(body_);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setWidgetResizable(false);
    // The bar floats over the free edge, so the cards keep the whole width to centre in.
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->viewport()->setAutoFillBackground(false);
    area_->viewport()->installEventFilter(this);
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    area_->setWidget(content_);
    overlayBar_ = new QScrollBar(Qt::Vertical, body_);
    overlayBar_->setObjectName(QStringLiteral("colleaguesScrollBar"));
    QScrollBar *inner = area_->verticalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, overlayBar_, [this](int min, int max) {
        overlayBar_->setRange(min, max);
        overlayBar_->setPageStep(area_->verticalScrollBar()->pageStep());
        overlayBar_->setVisible(max > min);
    });
    connect(inner, &QScrollBar::valueChanged, overlayBar_, &QScrollBar::setValue);
    connect(overlayBar_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    connect(inner, &QScrollBar::valueChanged, this, [this](int value) {
        buildVisibleCards();
        if (boundScroll_ && !resettingScroll_)
            boundScroll_->setPosition(value, area_->verticalScrollBar()->maximum());
    });
    overlayBar_->setVisible(false);

    RoundIconButtonOptions map;
    map.radius = 28;
    map.colour = kit_colors::darkBlue;
    map.icon = AppIcon::map;
    map.iconSize = 26;
    map.iconColour = Qt::white;
    map.elevation = 6;
    map.onTap = [this] { openMapPicker(); };
    mapButton_ = new RoundIconButton(map, body_);
    mapButton_->setObjectName(QStringLiteral("mapButton"));

    PageScaffoldOptions frame;
    frame.title = kColleaguesPageTitle;
    frame.actionIcon = AppIcon::mapMarker;
    frame.showAction = true;
    frame.onAction = [] {};
    frame.body = body_;
    frame.canGoBack = true;
    scaffold_ = fillWithPageScaffold(this, std::move(frame));

    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { render(); });
    render();
    holder_->add(NearbyColleaguesOpened{});
}

ColleaguesPage::~ColleaguesPage() {
    if (holder_) holder_->close();
}

QList<NearbyColleagueCard *> ColleaguesPage::cards() const {
    QList<NearbyColleagueCard *> out;
    for (NearbyColleagueCard *card : built_) out.append(card);
    return out;
}

bool ColleaguesPage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize && (watched == body_ || watched == area_->viewport())) {
        if (watched == body_)
            layoutBody();
        else {
            // A new width moves every card.
            clearCards();
            content_->resize(area_->viewport()->width(), contentHeight(static_cast<int>(shown_.size())));
            buildVisibleCards();
            reportPlaceSoon();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ColleaguesPage::layoutBody() {
    area_->setGeometry(body_->rect());
    const int barWidth = 6;
    overlayBar_->setGeometry(0, 0, barWidth, body_->height());
    overlayBar_->raise();
    mapButton_->move(15, body_->height() - 15 - mapButton_->height());
    mapButton_->raise();
}

void ColleaguesPage::clearCards() {
    for (NearbyColleagueCard *card : built_) delete card;
    built_.clear();
}

void ColleaguesPage::render() {
    const NearbyColleaguesState &state = holder_->state();
    if (state.scrollController != boundScroll_) boundScroll_ = state.scrollController;
    const std::vector<NearbyColleague> &now = state.colleagues;
    // More pages of the same list keep the cards built so far; any other list starts afresh.
    const bool grown = now.size() >= shown_.size() && sameColleagues(shown_, now, shown_.size());
    shown_ = now;
    if (!grown) {
        clearCards();
        // Back to the top of the new list; putting it there is no scrolling of the user's.
        resettingScroll_ = true;
        area_->verticalScrollBar()->setValue(0);
        resettingScroll_ = false;
    }
    const int rows = static_cast<int>(shown_.size());
    content_->resize(area_->viewport()->width(), contentHeight(rows));
    buildVisibleCards();
    reportPlaceSoon();
}

void ColleaguesPage::reportPlaceSoon() {
    if (placeReportPending_) return;
    placeReportPending_ = true;
    QPointer<ColleaguesPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->placeReportPending_ = false;
        if (!self->boundScroll_ || !self->holder_->state().hasMore) return;
        // A list not on screen has no view to fill yet.
        if (!self->area_->isVisible() || self->area_->viewport()->height() <= 0) return;
        const QScrollBar *bar = self->area_->verticalScrollBar();
        if (bar->maximum() - bar->value() >= kNextPageDistance) return;
        self->boundScroll_->setPosition(bar->value(), bar->maximum());
    });
}

void ColleaguesPage::buildVisibleCards() {
    const int rows = static_cast<int>(shown_.size());
    if (rows == 0) return;
    const int top = area_->verticalScrollBar()->value() - kBuildAhead;
    const int bottom = area_->verticalScrollBar()->value() + area_->viewport()->height() + kBuildAhead;
    const int first = std::clamp(top / kRowPitch, 0, rows - 1);
    const int last = std::clamp(bottom / kRowPitch, 0, rows - 1);
    const int width = content_->width();
    const int side = colleaguesSideSpace(width);
    for (int i = first; i <= last; ++i) {
        if (built_.contains(i)) continue;
        const NearbyColleague &colleague = shown_[static_cast<std::size_t>(i)];
        auto *card = new NearbyColleagueCard(colleague, content_);
        card->setGeometry(side, i * kRowPitch + kColleagueCardGap, std::max(0, width - 2 * side),
                          kColleagueCardHeight);
        connect(card, &NearbyColleagueCard::tapped, this, [this, card] { openChannelOf(card->colleague()); });
        card->show();
        built_.insert(i, card);
    }
}

void ColleaguesPage::openMapPicker() {
    sync::PlaceChoice choice;
    choice.selectable = true;
    choice.place = holder_->state().searchPoint;
    const QString query = QString::fromStdString(sync::placeChoiceToJson(choice).dump());
    QPointer<NearbyColleaguesHolder> holder(holder_.get());
    PageCallbacks callbacks;
    // Only a point moves the list; leaving the map any other way just empties the slot.
    callbacks.onResult = [holder](const QVariant &result) {
        const std::optional<MapPoint> point = mapPointFromResult(result);
        if (point && holder) holder->add(SearchPointChosen{*point});
    };
    openPage(this, QStringLiteral("map"), {{QStringLiteral("query"), query}}, std::move(callbacks));
}

void ColleaguesPage::openChannelOf(const NearbyColleague &colleague) {
    if (!colleague.channel) return;
    const QString address = nearbyChannelAddress(config::siteAddress(), *colleague.channel);
    if (address.isEmpty()) return;
    platform::openUrlText(address);
}

ColleaguesPage *createColleaguesPage(ApiHub &hub, sync::LocalStore &local, QWidget *parent) {
    return new ColleaguesPage(std::make_unique<NearbyColleaguesHolder>(hub, local), parent);
}

}  // namespace kelvaro::colleagues
