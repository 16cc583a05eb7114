#pragma once
// The map page: files around the tapped point as coloured markers, the place search in the
// chosen city, the filter chips, the road/satellite switch and the file preview card. In pick
// mode the first tap hands the point to the opener and the page closes.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "features/map/map_view_holder.h"

class QLineEdit;
class QPropertyAnimation;

namespace kelvaro {
class MapView;
class AppText;
}  // namespace kelvaro

namespace kelvaro::map {

inline const QString kMapAttribution = QStringLiteral("     OSM & Google Maps © | Kelvaro");
inline const QString kViewFileText = QStringLiteral("مشــــاهده فایــل");

// d of the layout: the margin that keeps the bar and the list at most 700 wide.
int mapSideMargin(int width);
// The result card's height h: 0 without a list, else 380 from 6 rows on, else n × 55 + 100.
int mapResultCardHeight(std::optional<std::size_t> rows);
// The preview card's top-left for a marker box on the screen (250 wide).
QPoint mapPreviewCardPosition(const QRectF &markerBox, bool rent);
// The filter chips' names: trade type (when set), property type (when set), then the filters.
QStringList mapFilterChipNames(const MapViewState &state);

class MapPreviewLayer;

class MapPage : public QWidget {
    Q_OBJECT
public:
    MapPage(sync::LocalStore &local, const QString &query, MapViewDeps deps = defaultMapViewDeps(),
            QWidget *parent = nullptr);
    ~MapPage() override;

    MapViewHolder &holder() const { return *holder_; }
    MapView *mapView() const { return map_; }
    QWidget *searchBar() const { return searchBar_; }
    QWidget *chipRow() const { return chips_; }
    QWidget *resultCard() const { return resultCard_; }
    QWidget *filterButton() const { return filterButton_; }
    QWidget *mapTypeButton() const { return typeButton_; }
    QLineEdit *searchField() const { return search_; }
    MapPreviewLayer *previewLayer() const { return preview_; }

    // A tap on file marker i: the card next to it over a darkened window.
    void showMapFilePreview(int index);
    void openFilter();
    void openMarkerFile(const MapFileMarker &marker);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void layOut();
    void rebuildChips();
    void rebuildResults();
    void openCityChooser();

    std::unique_ptr<MapViewHolder> holder_;
    QWidget *body_ = nullptr;
    MapView *map_ = nullptr;
    QWidget *searchBar_ = nullptr;
    AppText *cityLabel_ = nullptr;
    QLineEdit *search_ = nullptr;
    QWidget *spinner_ = nullptr;
    QWidget *filterButton_ = nullptr;
    QWidget *chips_ = nullptr;
    QWidget *resultShade_ = nullptr;
    QWidget *resultCard_ = nullptr;
    QPropertyAnimation *cardAnimation_ = nullptr;
    QWidget *typeButton_ = nullptr;
    QPointer<MapPreviewLayer> preview_;
    std::optional<std::size_t> shownRows_;
    bool closing_ = false;
};

// The darkening layer over the whole window with the marker's copy and the card.
class MapPreviewLayer : public QWidget {
    Q_OBJECT
public:
    MapPreviewLayer(QWidget *window, const MapFileMarker &marker, const QRectF &markerBox,
                    std::function<void()> onOpenFile);
    QWidget *card() const { return card_; }
    void dismiss();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    MapFileMarker marker_;
    QRectF box_;
    QWidget *card_ = nullptr;
};

}  // namespace kelvaro::map
