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

qint64 floorDiv(qint64 a, qint64 b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
qint64 wrapColumn(qint64 x, qint64 columns) {
    return ((x % columns) + columns) % columns;
}

// The part of the grid a camera shows: level, scale of a grid pixel on screen, the camera centre
// in grid pixels and the range of (unwrapped) columns and rows.
struct Grid {
    int z = 0;
    double scale = 1;
    QPointF centre;
    qint64 x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    QPolygonF view;  // the view in grid pixels, for rotated cameras
};

Grid gridOf(const MapCamera &camera) {
    Grid g;
    g.z = MapTileLayer::tileZoomFor(camera);
    if (camera.size().isEmpty()) return g;
    g.scale = std::exp2(camera.zoom() - g.z);
    g.centre = MapCamera::project(camera.centre(), g.z);
    const QTransform toGrid = QTransform()
                                  .translate(g.centre.x(), g.centre.y())
                                  .scale(1 / g.scale, 1 / g.scale)
                                  .rotate(-camera.rotation())
                                  .translate(-camera.viewCentre().x(), -camera.viewCentre().y());
    g.view = toGrid.map(QPolygonF(QRectF(QPointF(0, 0), camera.size())));
    const QRectF box = g.view.boundingRect();
    const qint64 rows = qint64(1) << g.z;
    g.x0 = qint64(std::floor(box.left() / kTile));
    g.x1 = qint64(std::ceil(box.right() / kTile)) - 1;
    g.y0 = std::max<qint64>(0, qint64(std::floor(box.top() / kTile)));
    g.y1 = std::min<qint64>(rows - 1, qint64(std::ceil(box.bottom() / kTile)) - 1);
    // Never more than the whole world across.
    if (g.x1 - g.x0 + 1 > rows) g.x1 = g.x0 + rows - 1;
    return g;
}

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
    clock_.start();
}

MapTileLayer::~MapTileLayer() {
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
    disconnect(resetConnection_);
    reset_ = reset;
    if (reset) resetConnection_ = connect(reset, &MapTileReset::reset, this, [this] { dropAll(); });
}

void MapTileLayer::setDevicePixelRatio(qreal ratio) {
    if (!(ratio > 0) || ratio == ratio_) return;
    ratio_ = ratio;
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
        if (!tiles_.contains(key)) request(key);
    }
}

void MapTileLayer::prune(const std::vector<TileKey> &wanted) {
    const QSet<TileKey> keep(wanted.begin(), wanted.end());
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
    // Taken out first: aborting finishes the reply at once, and its handler must find nothing.
    Tile tile = tiles_.take(key);
    if (tile.reply) {
        disconnect(tile.reply, nullptr, this, nullptr);
        tile.reply->abort();
        tile.reply->deleteLater();
    }
}

void MapTileLayer::request(const TileKey &key) {
    QNetworkRequest request{QUrl(tileAddress(key))};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Kelvaro/%1 (desktop)").arg(QLatin1String(config::kVersionText)));
    request.setTransferTimeout(int(config::requestTimeout().count()));
    QNetworkReply *reply = network_->get(request);
    Tile tile;
    tile.reply = reply;
    tiles_.insert(key, tile);
    connect(reply, &QNetworkReply::finished, this, [this, key, reply] { finished(key, reply); });
}

void MapTileLayer::finished(const TileKey &key, QNetworkReply *reply) {
    reply->deleteLater();
    const auto it = tiles_.find(key);
    if (it == tiles_.end() || it->reply != reply) return;
    it->reply = nullptr;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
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
    const int side = int(std::lround(kTile * ratio_));
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
    if (image.width() != side || image.height() != side) {
        image = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    it->pixmap = QPixmap::fromImage(std::move(image));
    it->pixmap.setDevicePixelRatio(ratio_);
    it->state = TileState::loaded;
    it->arrivedAt = clock_.elapsed();
    it->lastUsed = frame_;
    emit changed();
}

void MapTileLayer::dropAll() {
    const QList<TileKey> keys = tiles_.keys();
    for (const TileKey &key : keys) forget(key);
    if (lastCamera_) update(*lastCamera_);
    emit changed();
}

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
        const qint64 factor = qint64(1) << up;
        const auto it = tiles_.find(TileKey{key.z - up, floorDiv(key.x, factor), floorDiv(key.y, factor)});
        if (it == tiles_.end() || it->state != TileState::loaded) continue;
        it->lastUsed = frame_;
        const double part = double(it->pixmap.width()) / factor;
        const QRectF source((key.x - it.key().x * factor) * part, (key.y - it.key().y * factor) * part, part,
                            part);
        painter.drawPixmap(rect, it->pixmap, source);
        return true;
    }
    return false;
}

void MapTileLayer::paint(QPainter &painter, const MapCamera &camera) {
    const Grid g = gridOf(camera);
    if (g.x1 < g.x0 || g.y1 < g.y0) return;
    ++frame_;
    const qint64 columns = qint64(1) << g.z;
    const bool upright = camera.rotation() == 0;
    painter.save();
    const double baseOpacity = painter.opacity();
    if (!upright || g.scale != 1) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!upright) {
        painter.translate(camera.viewCentre());
        painter.rotate(camera.rotation());
        painter.scale(g.scale, g.scale);
        painter.translate(-g.centre);
    }
    const QPointF origin = camera.viewCentre() - g.centre * g.scale;
    // Upright tiles snap to whole device pixels on both edges, so neighbours neither overlap nor gap.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    auto edge = [&](qint64 index, double originAxis) {
        return std::round((originAxis + index * kTile * g.scale) * ratio) / ratio;
    };
    for (qint64 y = g.y0; y <= g.y1; ++y) {
        for (qint64 x = g.x0; x <= g.x1; ++x) {
            if (!upright && !tileShown(g, camera, x, y)) continue;
            const TileKey key{g.z, wrapColumn(x, columns), y};
            const QRectF rect = upright ? QRectF(QPointF(edge(x, origin.x()), edge(y, origin.y())),
                                                 QPointF(edge(x + 1, origin.x()), edge(y + 1, origin.y())))
                                        : QRectF(x * kTile, y * kTile, kTile, kTile);
            const auto it = tiles_.find(key);
            if (it != tiles_.end() && it->state == TileState::failed) continue;
            if (it == tiles_.end() || it->state == TileState::pending) {
                paintFromAncestor(painter, key, rect);
                continue;
            }
            it->lastUsed = frame_;
            const double opacity = opacityOf(*it);
            if (opacity < 1) {
                paintFromAncestor(painter, key, rect);
                painter.setOpacity(baseOpacity * opacity);
            }
            painter.drawPixmap(rect, it->pixmap, QRectF(it->pixmap.rect()));
            painter.setOpacity(baseOpacity);
        }
    }
    painter.restore();
}

}  // namespace kelvaro
