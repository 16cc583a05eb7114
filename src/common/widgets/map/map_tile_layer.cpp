/*
 * Fetches the map squares a camera shows, holds them in memory and paints them. update() works out
 * the wanted squares, forgets surplus ones and requests the missing; finished() turns a reply into
 * a pixmap or a failure and emits changed(); paint() draws from what is held by then and requests
 * nothing. The tiles_ hash joins the two sides, and a tile lives in it from request() to forget().
 * Upright views at a whole zoom level draw their squares directly, while turned or scaled ones go
 * through one composed picture that is rebuilt once generation_ has moved on.
 */
#include "common/widgets/map/map_tile_layer.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "common/app_folders.h"
#include "common/config.h"
#include "common/reply_abort.h"
#include "common/widgets/map/map_controller.h"

namespace kelvaro {

size_t qHash(const TileKey &key, size_t seed) {
    return ::qHashMulti(seed, key.z, key.x, key.y);
}

namespace {

constexpr int kTile = map_settings::kTileSize;
// How many levels up a missing tile looks for a loaded tile to stretch.
constexpr int kAncestorLevels = 6;
// Loaded tiles kept beyond those in view, for zooming back and panning back.
constexpr int kKeptTiles = 64;
constexpr qint64 kDiskCacheBytes = qint64(100) * 1024 * 1024;
// Grid pixels the composed picture reaches past the view on each side, so small pans keep it.
constexpr double kCompositeMargin = 64;
// Beyond this a turned or scaled view draws tile by tile.
constexpr qint64 kMaxCompositeBytes = qint64(128) * 1024 * 1024;

// Rounds down for negative a too, where plain division would round towards zero: -3 over 2 gives
// -2. It needs a positive b.
qint64 floorDiv(qint64 a, qint64 b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
// The world repeats east and west, so with 16 columns column -1 is column 15 and column 16 is
// column 0.
qint64 wrapColumn(qint64 x, qint64 columns) {
    return ((x % columns) + columns) % columns;
}

// The part of the grid a camera shows: level, scale of a grid pixel on screen, the camera centre
// in grid pixels and the range of (unwrapped) columns and rows.
struct Grid {
    int z = 0;
    double scale = 1;
    QPointF centre;
    // The default range ends before it starts, so loops over it do nothing when the view has no
    // size.
    qint64 x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    QPolygonF view;  // the view in grid pixels, for rotated cameras
};

Grid gridOf(const MapCamera &camera) {
    Grid g;
    g.z = MapTileLayer::tileZoomFor(camera);
    if (camera.size().isEmpty()) return g;
    // Zoom 14.3 uses level 14 enlarged about 1.23 times, and zoom 14.6 uses level 15 shrunk to
    // about 0.76.
    g.scale = std::exp2(camera.zoom() - g.z);
    g.centre = MapCamera::project(camera.centre(), g.z);
    // The calls act on a point from last to first: the view's middle moves to the origin, the
    // rotation and scale are undone, and the result is placed around the grid centre.
    const QTransform toGrid = QTransform()
                                  .translate(g.centre.x(), g.centre.y())
                                  .scale(1 / g.scale, 1 / g.scale)
                                  .rotate(-camera.rotation())
                                  .translate(-camera.viewCentre().x(), -camera.viewCentre().y());
    g.view = toGrid.map(QPolygonF(QRectF(QPointF(0, 0), camera.size())));
    const QRectF box = g.view.boundingRect();
    const qint64 rows = qint64(1) << g.z;
    g.x0 = qint64(std::floor(box.left() / kTile));
    // Ceiling minus one leaves out a tile that merely touches the edge: a right side at 512 ends
    // at column 1, not 2.
    g.x1 = qint64(std::ceil(box.right() / kTile)) - 1;
    // Rows stop at the poles' edges of the grid, while columns may run below 0 or past the last
    // one and are wrapped when a key is made.
    g.y0 = std::max<qint64>(0, qint64(std::floor(box.top() / kTile)));
    g.y1 = std::min<qint64>(rows - 1, qint64(std::ceil(box.bottom() / kTile)) - 1);
    // Never more than the whole world across.
    if (g.x1 - g.x0 + 1 > rows) g.x1 = g.x0 + rows - 1;
    return g;
}

// At quarter turns the view fills its bounding box, so the whole range is visible. At other angles
// the corners of the box lie outside the view, and their tiles are tested against the turned
// outline.
bool tileShown(const Grid &g, const MapCamera &camera, qint64 x, qint64 y) {
    if (std::fmod(camera.rotation(), 90.0) == 0) return true;
    return g.view.intersects(QPolygonF(QRectF(x * kTile, y * kTile, kTile, kTile)));
}

}  // namespace

MapTileLayer::MapTileLayer(QObject *parent) : QObject(parent), network_(new QNetworkAccessManager(this)) {
    auto *cache = new QNetworkDiskCache(network_);
    cache->setCacheDirectory(cacheFolder() + QStringLiteral("/map_tiles"));
    cache->setMaximumCacheSize(kDiskCacheBytes);
    network_->setCache(cache);
    // One clock runs for the layer's whole life; arrival times and fades are both read from it.
    clock_.start();
}

MapTileLayer::~MapTileLayer() {
    // Works on a copy of the keys, because forget() removes entries from the hash.
    const QList<TileKey> keys = tiles_.keys();
    for (const TileKey &key : keys) forget(key);
}

void MapTileLayer::setMapType(MapType type) {
    if (type == type_) return;
    type_ = type;
    dropAll();
}

void MapTileLayer::setLanguage(const QString &language) {
    if (language == language_) return;
    language_ = language;
    dropAll();
}

void MapTileLayer::setReset(MapTileReset *reset) {
    // The previous source is cut off first, so just one source at a time can empty the layer.
    disconnect(resetConnection_);
    reset_ = reset;
    if (reset) resetConnection_ = connect(reset, &MapTileReset::reset, this, [this] { dropAll(); });
}

void MapTileLayer::setDevicePixelRatio(qreal ratio) {
    // Written as a negated comparison so that NaN is refused along with zero and negative ratios.
    if (!(ratio > 0) || ratio == ratio_) return;
    ratio_ = ratio;
    // Held pixmaps were scaled for the old ratio and would have the wrong size in device pixels.
    dropAll();
}

int MapTileLayer::tileZoomFor(const MapCamera &camera) {
    const double level = std::round(camera.zoom());
    return int(std::clamp(level, std::ceil(camera.minZoom()), std::floor(camera.maxZoom())));
}

std::vector<TileKey> MapTileLayer::visibleTiles(const MapCamera &camera) {
    const Grid g = gridOf(camera);
    const qint64 columns = qint64(1) << g.z;
    std::vector<std::pair<double, TileKey>> found;
    for (qint64 y = g.y0; y <= g.y1; ++y) {
        for (qint64 x = g.x0; x <= g.x1; ++x) {
            if (!tileShown(g, camera, x, y)) continue;
            const QPointF middle((x + 0.5) * kTile, (y + 0.5) * kTile);
            // Squared distance to the grid centre is enough for ordering. It uses the unwrapped
            // column, so tiles across the 180° line still count as near.
            const QPointF d = middle - g.centre;
            found.push_back({d.x() * d.x() + d.y() * d.y(), TileKey{g.z, wrapColumn(x, columns), y}});
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<TileKey> keys;
    keys.reserve(found.size());
    for (const auto &[distance, key] : found) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    return keys;
}

QString MapTileLayer::tileAddress(const TileKey &key) const {
    return fillTileUrl(mapTileUrl(type_, language_, key.x, key.y), key.x, key.y, key.z);
}

void MapTileLayer::update(const MapCamera &camera) {
    lastCamera_ = camera;
    const std::vector<TileKey> wanted = visibleTiles(camera);
    prune(wanted);
    for (const TileKey &key : wanted) {
        // A failed tile still has an entry, so it is not requested again on each camera change
        // while it stays in view.
        if (!tiles_.contains(key)) request(key);
    }
}

void MapTileLayer::prune(const std::vector<TileKey> &wanted) {
    const QSet<TileKey> keep(wanted.begin(), wanted.end());
    // Keys are collected first and forgotten after the loops, since removing entries would disturb
    // the iteration.
    std::vector<TileKey> dropped;
    std::vector<std::pair<quint64, TileKey>> spare;
    for (auto it = tiles_.cbegin(); it != tiles_.cend(); ++it) {
        if (keep.contains(it.key())) continue;
        // A failure is forgotten once out of view, so it is asked for again when it comes back.
        if (it->state != TileState::loaded) {
            dropped.push_back(it.key());
        } else {
            spare.push_back({it->lastUsed, it.key()});
        }
    }
    // Tiles in view do not use up the spare allowance. With 20 wanted the limit is 84, so 90
    // loaded tiles lose the 6 least recently used among those out of view.
    const size_t room = size_t(kKeptTiles) + wanted.size();
    const size_t loaded = size_t(std::count_if(tiles_.cbegin(), tiles_.cend(),
                                               [](const Tile &t) { return t.state == TileState::loaded; }));
    if (loaded > room) {
        std::sort(spare.begin(), spare.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (size_t i = 0; i < loaded - room && i < spare.size(); ++i) dropped.push_back(spare[i].second);
    }
    for (const TileKey &key : dropped) forget(key);
}

void MapTileLayer::forget(const TileKey &key) {
    // Marks the composed picture as outdated, since this tile may be drawn in it.
    ++generation_;
    // Taken out first: aborting finishes the reply at once, and its handler must find nothing.
    Tile tile = tiles_.take(key);
    if (tile.reply) {
        // With the handler disconnected, finished() will not run for this reply, so its deletion
        // is scheduled here.
        disconnect(tile.reply, nullptr, this, nullptr);
        abortRunningReply(tile.reply);
        tile.reply->deleteLater();
    }
}

void MapTileLayer::request(const TileKey &key) {
    QNetworkRequest request{QUrl(tileAddress(key))};
    // A cached copy is used even when it is stale; the network is asked when the cache has none.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Kelvaro/%1 (desktop)").arg(QLatin1String(config::kVersionText)));
    request.setTransferTimeout(int(config::requestTimeout().count()));
    QNetworkReply *reply = network_->get(request);
    Tile tile;
    tile.reply = reply;
    // The entry is pending from here on, which keeps later update() calls from requesting the same
    // tile twice.
    tiles_.insert(key, tile);
    connect(reply, &QNetworkReply::finished, this, [this, key, reply] { finished(key, reply); });
}

void MapTileLayer::finished(const TileKey &key, QNetworkReply *reply) {
    reply->deleteLater();
    const auto it = tiles_.find(key);
    // The key alone is not enough: after dropAll() the same key can belong to a newer request,
    // which an older reply must not fill.
    if (it == tiles_.end() || it->reply != reply) return;
    it->reply = nullptr;
    ++generation_;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply without an HTTP status is accepted if it has no error; with one, 200 is required.
    const bool answered =
        reply->error() == QNetworkReply::NoError && (!status.isValid() || status.toInt() == 200);
    QImage image;
    if (answered) image.loadFromData(reply->readAll());
    if (image.isNull()) {
        it->state = TileState::failed;
        // A broken body must not come back from the disk cache when the tile is asked for again.
        if (QAbstractNetworkCache *cache = network_->cache()) cache->remove(reply->request().url());
        emit changed();
        return;
    }
    // At a ratio of 1.5 a tile is kept 384 pixels wide, so an upright tile needs no scaling when
    // painted.
    const int side = int(std::lround(kTile * ratio_));
    // Opaque images get a format without alpha. paintTiles() relies on that to skip emptying
    // squares they cover whole.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
    if (image.width() != side || image.height() != side) {
        image = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    it->pixmap = QPixmap::fromImage(std::move(image));
    it->pixmap.setDevicePixelRatio(ratio_);
    it->state = TileState::loaded;
    it->arrivedAt = clock_.elapsed();
    // Counts the new tile as just used, so it is not the first to be pruned if it leaves view
    // before being painted.
    it->lastUsed = frame_;
    emit changed();
}

void MapTileLayer::dropAll() {
    ++generation_;
    const QList<TileKey> keys = tiles_.keys();
    for (const TileKey &key : keys) forget(key);
    // Asks again straight away for what the last camera showed. Before the first update() there is
    // no camera, and nothing is requested.
    if (lastCamera_) update(*lastCamera_);
    emit changed();
}

// Rises in a straight line from arrival: 75 ms after it, half of the 150 ms fade, the opacity is
// 0.5.
double MapTileLayer::opacityOf(const Tile &tile) const {
    return std::clamp(double(clock_.elapsed() - tile.arrivedAt) / kFadeMillis, 0.0, 1.0);
}

bool MapTileLayer::fading() const {
    return std::any_of(tiles_.cbegin(), tiles_.cend(),
                       [this](const Tile &t) { return t.state == TileState::loaded && opacityOf(t) < 1; });
}

std::vector<TileKey> MapTileLayer::tilesIn(TileState state) const {
    std::vector<TileKey> out;
    for (auto it = tiles_.cbegin(); it != tiles_.cend(); ++it) {
        if (it->state == state) out.push_back(it.key());
    }
    return out;
}

bool MapTileLayer::paintFromAncestor(QPainter &painter, const TileKey &key, const QRectF &rect) {
    for (int up = 1; up <= kAncestorLevels && key.z - up >= 0; ++up) {
        // One level up a tile covers 2 × 2 of these squares, two levels up 4 × 4. Tile (5, 3)
        // therefore lies in parent (2, 1), in its lower right quarter, and in grandparent (1, 0).
        const qint64 factor = qint64(1) << up;
        const auto it = tiles_.find(TileKey{key.z - up, floorDiv(key.x, factor), floorDiv(key.y, factor)});
        if (it == tiles_.end() || it->state != TileState::loaded) continue;
        // Being stretched counts as use, which protects the ancestor from pruning while its
        // children load.
        it->lastUsed = frame_;
        // Side of the wanted part in the ancestor's own pixels: 128 for a 256 pixel pixmap one
        // level up, 64 two levels up.
        const double part = double(it->pixmap.width()) / factor;
        const QRectF source((key.x - it.key().x * factor) * part, (key.y - it.key().y * factor) * part, part,
                            part);
        painter.drawPixmap(rect, it->pixmap, source);
        return true;
    }
    return false;
}

// Goes through the squares with unwrapped columns for the position and wrapped ones for the
// lookup, so a repeated world reuses the same tiles. A missing or pending tile is replaced by a
// stretched ancestor, a failed one is left blank, and a fading one is blended over its ancestor.
template <class RectOf, class Shown>
void MapTileLayer::paintTiles(QPainter &painter, int z, qint64 x0, qint64 x1, qint64 y0, qint64 y1,
                              RectOf rectOf, Shown shown, bool clear) {
    // Numbers the painting pass; lastUsed is compared by this number when prune() looks for the
    // oldest tiles.
    ++frame_;
    fading_ = false;
    const qint64 columns = qint64(1) << z;
    const double baseOpacity = painter.opacity();
    for (qint64 y = y0; y <= y1; ++y) {
        for (qint64 x = x0; x <= x1; ++x) {
            if (!shown(x, y)) continue;
            const TileKey key{z, wrapColumn(x, columns), y};
            const QRectF rect = rectOf(x, y);
            const auto it = tiles_.find(key);
            // Onto a picture that is reused: a square no opaque tile covers whole is emptied first.
            if (clear && !(it != tiles_.end() && it->state == TileState::loaded && opacityOf(*it) >= 1 &&
                           !it->pixmap.hasAlphaChannel())) {
                // Source mode overwrites the pixels. Blending a transparent colour over them would
                // leave the old picture standing.
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.fillRect(rect, Qt::transparent);
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
            if (it != tiles_.end() && it->state == TileState::failed) continue;
            if (it == tiles_.end() || it->state == TileState::pending) {
                paintFromAncestor(painter, key, rect);
                continue;
            }
            it->lastUsed = frame_;
            const double opacity = opacityOf(*it);
            if (opacity < 1) {
                fading_ = true;
                paintFromAncestor(painter, key, rect);
                painter.setOpacity(baseOpacity * opacity);
            }
            painter.drawPixmap(rect, it->pixmap, QRectF(it->pixmap.rect()));
            // Put back for the next square, which would otherwise inherit this tile's fade.
            painter.setOpacity(baseOpacity);
        }
    }
}

bool MapTileLayer::compose(int z, const QRectF &needed) {
    Composite &c = composite_;
    // The picture is reused while the level and tiles are unchanged, no fade was running and the
    // needed box still lies within its area. Turning the view changes the box, not the picture.
    if (!c.stale && c.z == z && c.generation == generation_ && c.area.contains(needed)) return true;
    const double world = double(qint64(1) << z) * kTile;
    // Whole grid pixels, so each tile lands on whole device pixels as far as the ratio allows.
    const double top = std::max(0.0, std::floor(needed.top() - kCompositeMargin));
    // The margin stops at the north and south ends of the world, but not east and west, where the
    // columns repeat.
    const double bottom = std::min(world, std::ceil(needed.bottom() + kCompositeMargin));
    const double left = std::floor(needed.left() - kCompositeMargin);
    const double right = std::ceil(needed.right() + kCompositeMargin);
    if (bottom <= top || right <= left) return false;
    const QSize pixels(int(std::ceil((right - left) * ratio_)), int(std::ceil((bottom - top) * ratio_)));
    // Four bytes a pixel: 8192 × 4096 pixels reach the limit exactly and are still allowed.
    if (qint64(pixels.width()) * pixels.height() * 4 > kMaxCompositeBytes) {
        // Gives the old picture's memory back, and its default state cannot pass the reuse test
        // later.
        c = Composite();
        return false;
    }
    // A picture of the same size is drawn over in place. A new one starts with undefined pixels,
    // so every part of it has to be either drawn or emptied below.
    if (c.image.size() != pixels) c.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Transparent where no tile draws, so the view's background shows as it does between tiles; the
    // tile squares are emptied one by one as they are drawn.
    c.area = QRectF(left, top, pixels.width() / ratio_, pixels.height() / ratio_);
    c.z = z;
    c.generation = generation_;
    {
        QPainter painter(&c.image);
        // Only stretched parent tiles are scaled; tiles of the level are copied pixel for pixel.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Neighbouring squares compute their common edge from the same index, so rounding cannot
        // open a gap between them at fractional ratios.
        auto edge = [&](qint64 index, double from) { return std::round((index * kTile - from) * ratio_); };
        const qint64 rows = qint64(1) << z;
        paintTiles(
            painter, z, qint64(std::floor(left / kTile)), qint64(std::ceil(c.area.right() / kTile)) - 1,
            qint64(std::floor(top / kTile)), std::min(rows, qint64(std::ceil(c.area.bottom() / kTile))) - 1,
            [&](qint64 x, qint64 y) {
                return QRectF(QPointF(edge(x, left), edge(y, top)), QPointF(edge(x + 1, left), edge(y + 1, top)));
            },
            [](qint64, qint64) { return true; }, true);
        // The part of a pixel row past the world's south edge.
        const double south = edge(rows, top);
        // Rounding the picture up to whole pixels can leave a strip below the last row that no
        // square empties.
        if (south < pixels.height()) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(QRectF(0, south, pixels.width(), pixels.height() - south), Qt::transparent);
        }
    }
    // While a tile fades, the next paint has to build the picture again; the first build after the
    // fade ends is the one that can be kept.
    c.stale = fading_;
    ++compositeBuilds_;
    return true;
}

void MapTileLayer::paint(QPainter &painter, const MapCamera &camera) {
    const Grid g = gridOf(camera);
    if (g.x1 < g.x0 || g.y1 < g.y0) return;
    // Exact comparisons are meant: zoom 14 with no rotation qualifies, while 14.01 takes the
    // composed path.
    if (camera.rotation() == 0 && g.scale == 1) {
        // Direct drawing has no use for the composed picture, so its memory is released.
        composite_ = Composite();
        const QPointF origin = camera.viewCentre() - g.centre;
        // Upright tiles snap to whole device pixels on both edges, so neighbours neither overlap nor gap.
        const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        auto edge = [&](qint64 index, double originAxis) {
            return std::round((originAxis + index * kTile) * ratio) / ratio;
        };
        paintTiles(
            painter, g.z, g.x0, g.x1, g.y0, g.y1,
            [&](qint64 x, qint64 y) {
                return QRectF(QPointF(edge(x, origin.x()), edge(y, origin.y())),
                              QPointF(edge(x + 1, origin.x()), edge(y + 1, origin.y())));
            },
            [](qint64, qint64) { return true; }, false);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // These steps are the inverse of the transform in gridOf(), so from here on drawing is done in
    // grid pixels.
    painter.translate(camera.viewCentre());
    painter.rotate(camera.rotation());
    painter.scale(g.scale, g.scale);
    painter.translate(-g.centre);
    // The bounding box of the turned view is asked for, which covers its corners at the current
    // angle.
    if (compose(g.z, g.view.boundingRect())) {
        painter.drawImage(composite_.area, composite_.image, QRectF(composite_.image.rect()));
    } else {
        // Without a composed picture each visible square goes through the painter's transform on
        // its own.
        paintTiles(
            painter, g.z, g.x0, g.x1, g.y0, g.y1,
            [](qint64 x, qint64 y) { return QRectF(x * kTile, y * kTile, kTile, kTile); },
            [&](qint64 x, qint64 y) { return tileShown(g, camera, x, y); }, false);
    }
    painter.restore();
}

}  // namespace kelvaro
