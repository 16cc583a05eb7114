/*
 * Shows a map with a place search, a city choice, filter chips and a preview card over a tapped
 * file marker. Taps, searches and picked filters go to the holder as events, and its stateChanged
 * signal makes render bring the widgets in line with the new state. A full render pass creates the
 * map once its tile reset exists, replaces the markers and rebuilds the chips and the result list,
 * while layOut places the overlays by hand and sets their stacking. A marker tap leads through
 * showMapFilePreview to a layer over the whole window, whose button opens the file.
 */
#include "features/map/map_page.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVBoxLayout>

#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/icon_font.h"
#include "common/widgets/icons.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/map/location_preview_map.h"
#include "common/widgets/map/map_view.h"
#include "common/widgets/search_dialog.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/file_record/type_names.h"
#include "data/sync/quick_search.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::map {

namespace {

const QColor kDarkBlue(0x0D, 0x47, 0xA1);
constexpr int kMaxContentWidth = 700;

// A plain box that runs its callback on a click release inside it.
class TapBox : public QWidget {
public:
    explicit TapBox(std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }
    void setFill(QColor fill, double radius) {
        fill_ = fill;
        radius_ = radius;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        // A colour that was not set is invalid, so a box without setFill paints nothing yet still
        // takes taps. The city box and the shade behind the results rely on this.
        if (!fill_.isValid()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill_);
        p.drawRoundedRect(QRectF(rect()), radius_, radius_);
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
            // The callback may lead to this box being deleted, as with a chip's close mark when
            // the chips are rebuilt. The copy keeps the callable alive until it returns, and no
            // member may be touched after the call.
            auto tap = onTap_;
            tap();
        }
    }

private:
    std::function<void()> onTap_;
    QColor fill_;
    double radius_ = 0;
};

// The small circular progress mark (stroke 2).
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget *parent) : QWidget(parent) {
        setFixedSize(20, 20);
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            // 30 degrees every 50 ms makes a full turn in 12 ticks, 600 ms.
            angle_ = (angle_ + 30) % 360;
            update();
        });
    }

protected:
    // The timer runs only while the mark is visible, so a hidden spinner causes no wake-ups or
    // repaints.
    void showEvent(QShowEvent *) override { timer_.start(); }
    void hideEvent(QHideEvent *) override { timer_.stop(); }
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kDarkBlue, 2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree and counter-clockwise, so the negated
        // start turns the 270 degree arc clockwise. The inset of 2 keeps the stroke inside the
        // widget.
        p.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), -angle_ * 16, 270 * 16);
    }

private:
    QTimer timer_;
    int angle_ = 0;
};

// A glyph of the icon font by its name, for the few the kit has no drawn form of.
class NamedGlyph : public QWidget {
public:
    NamedGlyph(QString name, int size, QColor colour, QWidget *parent = nullptr)
        : QWidget(parent), name_(std::move(name)), colour_(colour) {
        setFixedSize(size, size);
        // The glyph sits inside tappable boxes. Without this attribute it would be the target of
        // the mouse events meant for the box around it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setName(const QString &name) {
        name_ = name;
        update();
    }
    const QString &name() const { return name_; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The icon path is drawn on a 24 unit grid, so a glyph of size 22 is scaled by about 0.92.
        p.scale(width() / 24.0, height() / 24.0);
        p.fillPath(materialIconPath(name_), colour_);
    }

private:
    QString name_;
    QColor colour_;
};

// A raised white card.
class CardBox : public QWidget {
public:
    explicit CardBox(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        // The shadow is painted first and reaches the bottom edge, while the card over it ends 2
        // pixels higher. Contents must leave those 2 pixels free: the search bar is 60 high, has a
        // bottom margin of 2 and holds a filter button of 58.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 2, -1, 0), 8, 8);
        p.setBrush(palette().color(QPalette::Base));
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -2), 8, 8);
    }
};

class MapBody : public QWidget {
public:
    MapBody(std::function<void()> onResize, QWidget *parent) : QWidget(parent), onResize_(std::move(onResize)) {}

protected:
    void resizeEvent(QResizeEvent *) override {
        if (onResize_) onResize_();
    }

private:
    std::function<void()> onResize_;
};

// An unset size or colour is handed on unset. Asking for an ellipsis also limits the text to one
// line.
TextOptions textStyle(std::optional<double> size, bool bold = false, std::optional<QColor> colour = std::nullopt,
                      std::optional<Qt::Alignment> alignment = std::nullopt, bool ellipsis = false) {
    TextOptions o;
    o.size = size;
    o.bold = bold;
    o.colour = colour;
    o.alignment = alignment;
    o.ellipsis = ellipsis;
    if (ellipsis) o.maxLines = 1;
    return o;
}

QString amountLine(const QString &amount) {
    return amount + QStringLiteral(" تومان");
}

// Types 2 and 6 show a deposit and a rent line in the preview instead of one total, so their card
// is a row taller and mapPreviewCardPosition has to lift it further.
bool isRentTrade(std::int64_t tradeType) {
    return tradeType == 2 || tradeType == 6;
}

}  // namespace

// The margin on each side that centres content of at most 700 pixels: a width of 1000 gives 150,
// and 700 or less gives 0. Halving an odd surplus rounds down, so 701 also gives 0.
int mapSideMargin(int width) {
    return width > kMaxContentWidth ? (width - kMaxContentWidth) / 2 : 0;
}

// No value means that no results are shown and gives 0, which differs from an empty result list,
// which gives 100. Five rows give 5 * 55 + 100 = 375, and from six rows on (6 * 55 = 330) the
// value stays at 380. The 55 is the fixed row height set in rebuildResults, so the two must change
// together.
int mapResultCardHeight(std::optional<std::size_t> rows) {
    if (!rows) return 0;
    const std::size_t n = *rows;
    return n * 55 >= 330 ? 380 : static_cast<int>(n * 55 + 100);
}

// Prefers the place above the marker and falls back to 5 pixels below it when the top would come
// to 5 or less. The card is 250 wide and its right edge lands at 95% of the marker's width, unless
// the left edge is held at 5. A 50 by 50 marker at (400, 300) gives (198, 130), or (198, 100) for
// a rent type; at y = 150 without rent the top would be -20, so the card goes to y = 205.
QPoint mapPreviewCardPosition(const QRectF &box, bool rent) {
    const double top = box.y() - (rent ? 200 : 170);
    const double y = top > 5 ? top : box.y() + box.height() + 5;
    const double left = box.x() - (250 - 0.95 * box.width());
    const double x = left > 5 ? left : 5;
    return QPoint(qRound(x), qRound(y));
}

// The order is trade, property, then filters, and rebuildChips builds its index list by the same
// conditions. A filter without a title still adds an empty name, because skipping it would pair
// the later chips with the wrong index.
QStringList mapFilterChipNames(const MapViewState &state) {
    QStringList names;
    if (state.tradeType) names << sync::applicantTypeName(state.tradeType);
    if (state.propertyType) names << sync::propertyTypeName(*state.propertyType);
    for (const db::FilterItem &f : state.filters) names << f.title.value_or(QString());
    return names;
}

// ---- Preview layer ----

MapPreviewLayer::MapPreviewLayer(QWidget *window, const MapFileMarker &marker, const QRectF &markerBox,
                                 std::function<void()> onOpenFile)
    : QWidget(window), marker_(marker), box_(markerBox) {
    // The layer covers the window from its origin, so the marker box, given in window coordinates,
    // serves unchanged for placing the card and for painting the marker.
    setGeometry(window->rect());
    const bool rent = isRentTrade(marker.tradeType);
    card_ = new CardBox(this);
    auto *column = new QVBoxLayout(card_);
    column->setContentsMargins(12, 12, 12, 14);
    column->setSpacing(8);
    column->addWidget(new AppText(sync::applicantTypeName(marker.tradeType) + QLatin1Char(' ') +
                                      sync::propertyTypeName(marker.propertyType),
                                  textStyle(22, true)));
    auto row = [column](const QString &icon, const QString &text) {
        auto *line = new QWidget;
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        h->addWidget(new NamedGlyph(icon, 22, QColor(0x61, 0x61, 0x61)));
        auto *label = new AppText(text);
        h->addWidget(label, 1);
        column->addWidget(line);
    };
    row(QStringLiteral("account"), QStringLiteral("مالک : ") + marker.ownerName);
    if (rent) {
        row(QStringLiteral("cash"), QStringLiteral("مبلغ رهن : ") + amountLine(marker.mortgageText));
        row(QStringLiteral("cash"), QStringLiteral("مبلغ اجاره : ") + amountLine(marker.rentText));
    } else {
        row(QStringLiteral("cash"), QStringLiteral("مبلغ کل : ") + amountLine(marker.totalText));
    }
    QPointer<MapPreviewLayer> self(this);
    auto *button = new TapBox([self, onOpenFile] {
        if (!self) return;
        // Deletion is only queued here, so the layer and its button still exist while the callback
        // runs.
        self->deleteLater();
        if (onOpenFile) onOpenFile();
    });
    button->setFixedHeight(45);
    button->setFill(kDarkBlue, 8);
    auto *buttonLayout = new QHBoxLayout(button);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addWidget(
        new AppText(kViewFileText, textStyle(std::nullopt, false, QColor(Qt::white), Qt::AlignCenter)));
    column->addWidget(button);
    card_->setFixedWidth(250);
    // Long amounts wrap: the height follows the fixed width, or the rows are cut.
    card_->setFixedHeight(column->hasHeightForWidth() ? column->heightForWidth(250) : column->sizeHint().height());
    card_->move(mapPreviewCardPosition(box_, rent));

    // The fade of the whole layer, then the card's pulse.
    auto *opacity = new QGraphicsOpacityEffect(this);
    // The widget takes ownership of the effect, and dismiss finds it again through graphicsEffect,
    // so no pointer to it is kept.
    setGraphicsEffect(opacity);
    auto *fade = new QPropertyAnimation(opacity, "opacity", this);
    fade->setDuration(150);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    const QRect full = card_->geometry();
    auto scaled = [full](double s) {
        const QSize size(qRound(full.width() * s), qRound(full.height() * s));
        return QRect(full.center() - QPoint(size.width() / 2, size.height() / 2), size);
    };
    auto *pulse = new QSequentialAnimationGroup(this);
    auto *grow = new QPropertyAnimation(card_, "geometry");
    grow->setDuration(90);
    grow->setStartValue(scaled(0.8));
    grow->setEndValue(scaled(1.05));
    grow->setEasingCurve(QEasingCurve::InOutCubic);
    auto *shrink = new QPropertyAnimation(card_, "geometry");
    shrink->setDuration(90);
    shrink->setStartValue(scaled(1.05));
    shrink->setEndValue(scaled(0.95));
    shrink->setEasingCurve(QEasingCurve::InOutCubic);
    // The group takes ownership of both steps, which were made without a parent, and they are
    // deleted with it when it stops.
    pulse->addAnimation(grow);
    pulse->addAnimation(shrink);
    pulse->start(QAbstractAnimation::DeleteWhenStopped);
    // A child added to a window that is already visible stays hidden until shown, and it must lie
    // above the page's other widgets to cover them.
    show();
    raise();
}

// Fades the layer out and deletes it when the fade has finished. Without an opacity effect there
// is nothing to animate, so it is deleted straight away.
void MapPreviewLayer::dismiss() {
    auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    if (!opacity) {
        deleteLater();
        return;
    }
    auto *fade = new QPropertyAnimation(opacity, "opacity", this);
    fade->setDuration(150);
    // Starting from the present opacity avoids a jump to full strength when the layer is dismissed
    // while it is still fading in.
    fade->setStartValue(opacity->opacity());
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &QObject::deleteLater);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void MapPreviewLayer::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Darken);
    p.fillRect(rect(), QColor(0, 0, 0, 115));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The marker stays visible above the darkening.
    paintIcon(p, box_, AppIcon::fileMarker, marker_.colour);
}

void MapPreviewLayer::mouseReleaseEvent(QMouseEvent *event) {
    // A release on the card that its children don't handle travels up to this layer, so the
    // position is checked to keep such taps from closing the preview.
    if (!card_->geometry().contains(event->position().toPoint())) dismiss();
}

// ---- Page ----

MapPage::MapPage(sync::LocalStore &local, const QString &query, MapViewDeps deps, QWidget *parent)
    : QWidget(parent), holder_(std::make_unique<MapViewHolder>(local, std::move(deps))) {
    // The overlays are placed relative to the body, not the page, so the body reports its own size
    // changes to layOut.
    body_ = new MapBody([this] { layOut(); }, nullptr);
    PageScaffoldOptions options;
    options.title = QStringLiteral("نقشه");
    options.actionIcon = AppIcon::map;
    options.body = body_;
    fillWithPageScaffold(this, options);

    searchBar_ = new CardBox(body_);
    searchBar_->setFixedHeight(60);
    auto *bar = new QHBoxLayout(searchBar_);
    bar->setContentsMargins(0, 0, 12, 2);
    bar->setSpacing(0);
    auto *cityBox = new TapBox([this] { holder_->add(LoadMapCities{}); });
    auto *cityRow = new QHBoxLayout(cityBox);
    cityRow->setContentsMargins(0, 0, 0, 0);
    cityRow->setSpacing(5);
    cityLabel_ = new AppText(QString(), textStyle(16));
    cityRow->addWidget(cityLabel_);
    cityRow->addWidget(new IconView(AppIcon::chevronDown, 20, QColor(0x42, 0x42, 0x42)));
    bar->addWidget(cityBox);
    bar->addSpacing(10);
    search_ = new QLineEdit;
    search_->setPlaceholderText(QStringLiteral("جستجو"));
    search_->setFont(appFont(18));
    search_->setFrame(false);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Text typed while the state has no controller is not lost: the field keeps it, and render
        // copies it over once there is one.
        if (holder_->state().searchController) holder_->state().searchController->text = text;
    });
    connect(search_, &QLineEdit::returnPressed, this, [this] { holder_->add(SearchMapPlaces{}); });
    bar->addWidget(search_, 1);
    spinner_ = new Spinner(nullptr);
    bar->addWidget(spinner_);
    bar->addSpacing(10);
    spinner_->hide();
    filterButton_ = new TapBox([this] { openFilter(); });
    static_cast<TapBox *>(filterButton_)->setFill(kDarkBlue, 8);
    filterButton_->setFixedSize(60, 58);
    auto *filterLayout = new QHBoxLayout(filterButton_);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->addWidget(new IconView(AppIcon::filterVariant, 20, Qt::white), 0, Qt::AlignCenter);
    bar->addWidget(filterButton_);

    chips_ = new QWidget(body_);
    chips_->setFixedHeight(45);
    new QHBoxLayout(chips_);
    chips_->layout()->setContentsMargins(0, 0, 0, 0);
    chips_->layout()->setSpacing(5);

    // A tap beside the results sends the choice without a point, the same event as a row that has
    // no coordinates.
    resultShade_ = new TapBox([this] { holder_->add(ChooseSearchResult{}); }, body_);
    // TapBox sets a pointing hand, which would suggest that the whole covered map is a button.
    resultShade_->setCursor(Qt::ArrowCursor);
    resultShade_->hide();
    resultCard_ = new CardBox(body_);
    resultCard_->hide();
    new QVBoxLayout(resultCard_);
    cardAnimation_ = new QPropertyAnimation(resultCard_, "geometry", this);
    cardAnimation_->setDuration(200);

    typeButton_ = new TapBox([this] {
        holder_->add(SetMapType{holder_->state().mapType == MapType::normal ? MapType::satellite : MapType::normal});
    }, body_);
    static_cast<TapBox *>(typeButton_)->setFill(kDarkBlue, 28);
    typeButton_->setFixedSize(56, 56);
    auto *typeLayout = new QHBoxLayout(typeButton_);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->addWidget(new NamedGlyph(QStringLiteral("satellite-variant"), 25, Qt::white), 0, Qt::AlignCenter);

    QPointer<MapPage> self(this);
    // The picked point is handed on as the page's result here, while the closing is driven by the
    // select status in render. The guarded pointer covers a callback that comes after the page is
    // gone.
    holder_->setOnPicked([self](const MapPoint &point) {
        if (self) deliverPageResult(self, QVariant::fromValue(point));
    });
    // The connection is made before the first event, so that no state change it causes is missed.
    // The direct render call below then draws the current state even if no signal has come yet.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { render(); });
    holder_->add(OpenMapView{query});
    render();
}

MapPage::~MapPage() {
    holder_->close();
    // The preview is a child of the window, not of this page, so it would stay over the window
    // after the page has gone.
    if (preview_) preview_->deleteLater();
}

void MapPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layOut();
}

// Places everything by hand inside the body and can be called at any time after construction. The
// map exists only after render has created it, hence the check.
void MapPage::layOut() {
    const int w = body_->width();
    const int h = body_->height();
    const int d = mapSideMargin(w);
    if (map_) map_->setGeometry(0, 0, w, h);
    searchBar_->setGeometry(d, 30, w - 2 * d, 60);
    chips_->setGeometry(10, 100, std::max(0, w - 20), 45);
    resultShade_->setGeometry(0, 0, w, h);
    const int bottom = h - (mapResultCardHeight(shownRows_) + 135);
    const QRect target(d, 85, w - 2 * d, std::max(0, bottom - 85));
    // While the card is moving, the animation owns its geometry. Setting the target here would
    // make it jump to the end, and rebuildResults calls this right after starting the animation.
    if (cardAnimation_->state() != QAbstractAnimation::Running) resultCard_->setGeometry(target);
    typeButton_->move(20, h - 20 - typeButton_->height());
    searchBar_->raise();
    chips_->raise();
    // The shade goes above the map and the chips, so a tap on them closes the results. The card,
    // the search bar and the type button are raised after it and stay usable.
    resultShade_->raise();
    resultCard_->raise();
    searchBar_->raise();
    typeButton_->raise();
}

void MapPage::render() {
    // Once closing has been scheduled, later state changes are ignored, so the page is not closed
    // twice.
    if (closing_) return;
    const MapViewState &s = holder_->state();
    if (s.status == MapViewStatus::select) {
        closing_ = true;
        QPointer<MapPage> self(this);
        // Closing waits for the next turn of the event loop because render can run inside a signal
        // of the holder, which this page owns and which would be destroyed with it.
        QTimer::singleShot(0, this, [self] {
            if (self) closeHostingPage(self);
        });
        return;
    }
    if (s.status == MapViewStatus::selectCity) {
        // The rest of the pass is skipped, so the page keeps its last appearance behind the
        // chooser.
        openCityChooser();
        return;
    }
    // The map is created once, on the first pass with a tile reset. The centre, zoom and
    // controller are read only then; later passes update just the map type and the markers.
    if (!map_ && s.tileReset) {
        MapViewOptions options;
        options.initialCentre = s.initialCentre;
        options.initialZoom = 14;
        options.controller = s.mapController;
        options.mapType = s.mapType;
        options.onTap = [this](const MapPoint &point) { holder_->add(MapTapped{point}); };
        map_ = new MapView(options, body_);
        map_->setTileReset(s.tileReset.get());
        map_->addOverlay(new MapAttribution(kMapAttribution), Qt::AlignBottom | Qt::AlignRight);
        map_->show();
        // A new child starts on top of its siblings, so the map is sent below the overlays that
        // the constructor made.
        map_->lower();
        layOut();
    }
    if (map_) {
        if (map_->mapType() != s.mapType) map_->setMapType(s.mapType);
        std::vector<MapMarker> markers;
        if (s.initialCentre || !s.markers.empty()) {
            // The place marker takes view index 0 and moves the file markers up by one.
            // showMapFilePreview adds the same offset, so this order must not change alone.
            if (s.initialCentre) markers.push_back(placeMarker(*s.initialCentre));
            for (std::size_t i = 0; i < s.markers.size(); ++i) {
                MapMarker m;
                m.point = s.markers[i].point;
                m.box = QSizeF(50, 50);
                m.icon = AppIcon::fileMarker;
                m.iconSize = 45;
                m.colour = s.markers[i].colour;
                // The callback keeps the index into the state's marker list, without the place
                // marker, since that is what showMapFilePreview expects.
                const int index = static_cast<int>(i);
                m.onTap = [this, index] { showMapFilePreview(index); };
                markers.push_back(std::move(m));
            }
        }
        map_->setMarkers(std::move(markers));
    }
    cityLabel_->setFullText(s.cityName.value_or(QString()));
    // The field is the source of the text: the controller is brought in line with it, not the
    // other way round, so a state change does not overwrite what is being typed.
    if (s.searchController && search_->text() != s.searchController->text) s.searchController->text = search_->text();
    spinner_->setVisible(s.status == MapViewStatus::searchLoading);
    filterButton_->setVisible(!s.selectable);
    chips_->setVisible(!s.selectable);
    // The glyph shows the view that a tap leads to, not the present one: the satellite sign on the
    // normal map and the map sign on the satellite view.
    if (auto *icon = typeButton_->findChild<NamedGlyph *>())
        icon->setName(s.mapType == MapType::normal ? QStringLiteral("satellite-variant") : QStringLiteral("map"));
    rebuildChips();
    rebuildResults();
}

void MapPage::rebuildChips() {
    auto *row = static_cast<QHBoxLayout *>(chips_->layout());
    clearLayout(row, LayoutWidgets::deleteNow);
    const MapViewState &s = holder_->state();
    if (s.selectable) return;
    const QStringList names = mapFilterChipNames(s);
    // Chip numbers follow the holder's: 0 trade, 1 property, then the filters from 2.
    std::vector<int> indices;
    // With no trade type, a property type and two filters, the names are property, first filter,
    // second filter and the indices are 1, 2, 3. The holder's numbers keep their gaps, so the
    // position in the row can't be used instead.
    if (s.tradeType) indices.push_back(0);
    if (s.propertyType) indices.push_back(1);
    for (std::size_t i = 0; i < s.filters.size(); ++i) indices.push_back(static_cast<int>(i) + 2);
    for (int i = 0; i < names.size(); ++i) {
        // The empty callback makes the chip itself inert; only its close mark removes the filter.
        auto *chip = new TapBox({});
        chip->setFill(QColor(0x42, 0x42, 0x42, 220), 17);
        chip->setFixedHeight(34);
        auto *h = new QHBoxLayout(chip);
        h->setContentsMargins(10, 0, 12, 0);
        h->setSpacing(8);
        const int index = indices[static_cast<std::size_t>(i)];
        auto *close = new TapBox([this, index] { holder_->add(RemoveMapFilterChip{index}); });
        close->setFixedSize(18, 18);
        auto *closeLayout = new QHBoxLayout(close);
        closeLayout->setContentsMargins(0, 0, 0, 0);
        closeLayout->addWidget(new IconView(AppIcon::close, 18, Qt::white));
        h->addWidget(close);
        h->addWidget(new AppText(names[i], textStyle(std::nullopt, false, QColor(Qt::white))));
        row->addWidget(chip);
    }
    row->addStretch(1);
}

void MapPage::rebuildResults() {
    const MapViewState &s = holder_->state();
    const bool show = s.status == MapViewStatus::searchResult && s.searchResults;
    // Stays unset while no results are shown, so an empty result list (0 rows) still counts as a
    // change from the hidden state.
    std::optional<std::size_t> rows;
    if (show) rows = s.searchResults->size();
    auto *column = static_cast<QVBoxLayout *>(resultCard_->layout());
    clearLayout(column, LayoutWidgets::deleteNow);
    if (show) {
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto *list = new QWidget;
        auto *v = new QVBoxLayout(list);
        v->setContentsMargins(8, 8, 8, 8);
        v->setSpacing(0);
        for (const PlaceSearchResult &result : *s.searchResults) {
            // The point is worked out now and captured by value, so the row's callback does not
            // depend on the result list, which a new search may replace.
            const std::optional<PlacePoint> point = placeResultPoint(result);
            auto *rowBox = new TapBox([this, point] {
                std::optional<MapPoint> at;
                if (point) at = mapPointAt(point->lat, point->lng);
                holder_->add(ChooseSearchResult{at});
            });
            rowBox->setFixedHeight(55);
            auto *h = new QHBoxLayout(rowBox);
            h->setContentsMargins(8, 0, 8, 0);
            h->setSpacing(10);
            h->addWidget(new NamedGlyph(QStringLiteral("city"), 22, QColor(0x61, 0x61, 0x61)));
            h->addWidget(new AppText(placeResultText(result.address), textStyle(std::nullopt, false, std::nullopt, std::nullopt, true)), 1);
            v->addWidget(rowBox);
        }
        v->addStretch(1);
        scroll->setWidget(list);
        column->addWidget(scroll);
    }
    resultShade_->setVisible(show);
    resultCard_->setVisible(show || cardAnimation_->state() == QAbstractAnimation::Running);
    // Only a changed row count starts the animation. New results with the same count just replace
    // the rows, and layOut below sets the geometry.
    if (rows != shownRows_) {
        const QRect from = resultCard_->geometry();
        shownRows_ = rows;
        const int w = body_->width();
        const int d = mapSideMargin(w);
        const int bottom = body_->height() - (mapResultCardHeight(shownRows_) + 135);
        const QRect to(d, 85, w - 2 * d, std::max(0, bottom - 85));
        // The start geometry was read above, so a run that is cut short continues from where the
        // card stands instead of jumping.
        cardAnimation_->stop();
        cardAnimation_->setStartValue(from);
        cardAnimation_->setEndValue(to);
        cardAnimation_->start();
        if (!show) {
            QPointer<QWidget> card(resultCard_);
            connect(cardAnimation_, &QPropertyAnimation::finished, resultCard_, [this] {
                // stop() on a running animation does not emit finished, so this connection can
                // survive into a later run. The check keeps it from hiding a card that has results
                // again by then.
                if (!holder_->state().searchResults) resultCard_->hide();
            }, Qt::SingleShotConnection);
        }
    }
    layOut();
}

void MapPage::openCityChooser() {
    // The chooser can outlive this state, so the cities are copied and the selected index refers
    // to the list that was offered, even if the holder has loaded another since.
    const std::vector<db::City> cities = holder_->state().cities;
    SearchableDropdown dropdown;
    dropdown.title = QStringLiteral("انتخاب شهر");
    for (std::size_t i = 0; i < cities.size(); ++i) {
        MenuEntry entry;
        entry.label = cities[i].title.value_or(QString());
        entry.index = static_cast<int>(i);
        dropdown.entries.push_back(entry);
    }
    QPointer<MapPage> self(this);
    dropdown.onSelected = [self, cities](int index) {
        if (!self || index < 0 || index >= static_cast<int>(cities.size())) return;
        // The city is passed on by its title, not its index; one without a title sends an empty
        // string.
        self->holder_->add(ChooseMapCity{cities[static_cast<std::size_t>(index)].title.value_or(QString())});
    };
    buildSearchableDropdown(dropdown, this);
}

void MapPage::openFilter() {
    const MapViewState &s = holder_->state();
    routes::FileFilterArgs args;
    args.tradeType = s.tradeType;
    args.propertyType = s.propertyType;
    args.filters = s.filters;
    args.canChangeTrade = true;
    args.returnResults = true;
    QPointer<MapPage> self(this);
    PageCallbacks callbacks;
    callbacks.onResult = [self](const QVariant &result) {
        // Anything but a list of conditions only empties the slot.
        if (!self || !result.canConvert<std::vector<db::FilterItem>>()) return;
        // A list without conditions passes the check above too and is applied like any other.
        self->holder_->add(ApplyMapFilters{result.value<std::vector<db::FilterItem>>()});
    };
    routes::openFilter(this, args, std::move(callbacks));
}

void MapPage::showMapFilePreview(int index) {
    const auto &markers = holder_->state().markers;
    // The tap carries an index from an earlier render, so it is checked against the present
    // markers before use.
    if (!map_ || index < 0 || index >= static_cast<int>(markers.size())) return;
    // Marker 0 on the view is the place marker when a centre is set.
    const int viewIndex = index + (holder_->state().initialCentre ? 1 : 0);
    const QRectF box = map_->markerBox(viewIndex);
    QWidget *top = window();
    if (box.isEmpty() || !top) return;
    // The marker box is relative to the map, while the layer covers the window, so its corner is
    // translated and its size kept.
    const QPointF topLeft = map_->mapTo(top, box.topLeft().toPoint());
    const QRectF onWindow(topLeft, box.size());
    // Only one preview is open at a time: the earlier layer is queued for deletion before the new
    // one takes its place.
    if (preview_) preview_->deleteLater();
    // The marker is copied because the state's list can be replaced while the preview is still
    // open.
    const MapFileMarker marker = markers[static_cast<std::size_t>(index)];
    QPointer<MapPage> self(this);
    preview_ = new MapPreviewLayer(top, marker, onWindow, [self, marker] {
        if (self) self->openMarkerFile(marker);
    });
}

// Runs from the preview's button after the layer has queued its own deletion, so the details open
// from this page and not from the layer.
void MapPage::openMarkerFile(const MapFileMarker &marker) {
    routes::FileDetailsArgs args;
    args.channelPage = false;
    args.currentId = -1;
    args.page = 1;
    args.fileId = marker.id;
    routes::openFileDetails(this, args);
}

}  // namespace kelvaro::map
