#pragma once
// The raster tiles under a map view: asks for the tiles the camera shows through its own
// network manager and disk cache, drops requests of tiles that left the view, fades arriving
// tiles in and stretches the parent zoom's tile until a tile is there.

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <optional>
#include <vector>

#include "common/widgets/map/map_camera.h"

class QNetworkAccessManager;
class QNetworkReply;
class QPainter;

namespace kelvaro {

class MapTileReset;

// One tile of the world grid; x is taken modulo the grid's width.
struct TileKey {
    int z = 0;
    qint64 x = 0;
    qint64 y = 0;
    friend bool operator==(const TileKey &, const TileKey &) = default;
};
size_t qHash(const TileKey &key, size_t seed = 0);

class MapTileLayer : public QObject {
    Q_OBJECT
    enum class TileState { pending, loaded, failed };

public:
    explicit MapTileLayer(QObject *parent = nullptr);
    ~MapTileLayer() override;

    void setMapType(MapType type);
    MapType mapType() const { return type_; }
    void setLanguage(const QString &language);
    // The source whose reset drops every loaded tile; none detaches.
    void setReset(MapTileReset *reset);
    // The device pixels per logical pixel tiles are kept at; a change drops loaded tiles.
    void setDevicePixelRatio(qreal ratio);

    // Asks for the tiles the camera shows and drops the requests and failures of those it does not.
    void update(const MapCamera &camera);
    void paint(QPainter &painter, const MapCamera &camera);

    // The grid level tiles are taken from at a camera zoom.
    static int tileZoomFor(const MapCamera &camera);
    // The tiles the camera shows, centre first.
    static std::vector<TileKey> visibleTiles(const MapCamera &camera);
    QString tileAddress(const TileKey &key) const;

    std::vector<TileKey> pendingTiles() const { return tilesIn(TileState::pending); }
    std::vector<TileKey> loadedTiles() const { return tilesIn(TileState::loaded); }
    std::vector<TileKey> failedTiles() const { return tilesIn(TileState::failed); }
    bool fading() const;
    // Nothing asked for and nothing fading in.
    bool idle() const { return pendingTiles().empty() && !fading(); }
    QNetworkAccessManager &network() const { return *network_; }
    // How many times the turned or scaled picture of the tiles was put together again.
    quint64 compositeBuilds() const { return compositeBuilds_; }

    static constexpr int kFadeMillis = 150;

signals:
    // Something to draw arrived or went.
    void changed();

private:
    struct Tile {
        TileState state = TileState::pending;
        QPointer<QNetworkReply> reply;
        QPixmap pixmap;
        qint64 arrivedAt = 0;
        quint64 lastUsed = 0;
    };

    void request(const TileKey &key);
    void finished(const TileKey &key, QNetworkReply *reply);
    void dropAll();
    // Drops the tile and aborts its request.
    void forget(const TileKey &key);
    std::vector<TileKey> tilesIn(TileState state) const;
    void prune(const std::vector<TileKey> &wanted);
    double opacityOf(const Tile &tile) const;
    // Draws the nearest loaded ancestor's part of the tile into rect; false when none is loaded.
    bool paintFromAncestor(QPainter &painter, const TileKey &key, const QRectF &rect);
    // Draws tile columns x0..x1 and rows y0..y1 of level z, each into its rectOf(x, y); sets fading_.
    // With clear, a square no opaque tile covers is made transparent first.
    template <class RectOf, class Shown>
    void paintTiles(QPainter &painter, int z, qint64 x0, qint64 x1, qint64 y0, qint64 y1, RectOf rectOf,
                    Shown shown, bool clear);
    // Makes composite_ hold the part of the grid the camera shows; false when it would be too large.
    bool compose(int z, const QRectF &needed);

    QNetworkAccessManager *network_;
    QPointer<MapTileReset> reset_;
    QMetaObject::Connection resetConnection_;
    QHash<TileKey, Tile> tiles_;
    MapType type_ = MapType::normal;
    QString language_ = map_settings::kTileLanguage;
    qreal ratio_ = 1;
    quint64 frame_ = 0;
    QElapsedTimer clock_;
    std::optional<MapCamera> lastCamera_;
    bool fading_ = false;

    // A turned or scaled camera draws one picture of the tiles at their own level and size in place
    // of each tile on its own: one transform a frame, and it lasts through pans within its margin,
    // turns and zooms that keep the level.
    struct Composite {
        QImage image;
        QRectF area;  // in grid pixels
        int z = -1;
        quint64 generation = 0;
        bool stale = true;  // a tile was fading in
    };
    Composite composite_;
    // Goes up whenever what a tile square shows may have changed.
    quint64 generation_ = 0;
    quint64 compositeBuilds_ = 0;
};

}  // namespace kelvaro
