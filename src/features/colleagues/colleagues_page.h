#pragma once
// The colleagues-near-me page (route colleagues): cards of the colleagues around the point,
// built as they scroll into view, and the round map button that moves the point.

#include <QMap>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

#include "common/map_result.h"
#include "features/colleagues/nearby_colleagues_holder.h"

class QScrollArea;
class QScrollBar;

namespace kelvaro {
class PageScaffold;
class RoundIconButton;
class Tappable;
}  // namespace kelvaro

namespace kelvaro::colleagues {

inline const QString kColleaguesPageTitle = QStringLiteral("همکاران اطراف من");

// The content is at most this wide; narrower windows keep this much free on each side.
inline constexpr int kColleaguesMaxWidth = 700;
inline constexpr int kColleaguesNarrowSide = 10;
// A card is this high with this much free above and below it.
inline constexpr int kColleagueCardHeight = 110;
inline constexpr int kColleagueCardGap = 5;

// The free space on each side of the cards in a list this wide.
int colleaguesSideSpace(int width);


class NearbyColleagueCard : public QWidget {
    Q_OBJECT
public:
    NearbyColleagueCard(const NearbyColleague &colleague, QWidget *parent = nullptr);
    const NearbyColleague &colleague() const { return colleague_; }
    // Only a colleague with a channel reacts to a tap.
    bool tappable() const { return colleague_.channel.has_value(); }
    QString distanceText() const;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    NearbyColleague colleague_;
    bool pressed_ = false;
};

class ColleaguesPage : public QWidget {
    Q_OBJECT
public:
    explicit ColleaguesPage(std::unique_ptr<NearbyColleaguesHolder> holder, QWidget *parent = nullptr);
    ~ColleaguesPage() override;

    NearbyColleaguesHolder &holder() const { return *holder_; }
    // The cards built so far, in list order.
    QList<NearbyColleagueCard *> cards() const;
    QScrollArea *list() const { return area_; }
    RoundIconButton *mapButton() const { return mapButton_; }

    // The map button: stores the callback and opens the map on the current point.
    void openMapPicker();
    // A card's tap: the channel's public address opens.
    void openChannelOf(const NearbyColleague &colleague);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void layoutBody();
    void buildVisibleCards();
    void clearCards();
    // After the cards are laid out: a list that ends inside the view reports its place, so the
    // next page is asked for without a scroll.
    void reportPlaceSoon();

    std::unique_ptr<NearbyColleaguesHolder> holder_;
    PageScaffold *scaffold_ = nullptr;
    QWidget *body_ = nullptr;
    QScrollArea *area_ = nullptr;
    QWidget *content_ = nullptr;
    QScrollBar *overlayBar_ = nullptr;
    RoundIconButton *mapButton_ = nullptr;
    QPointer<NearbyScrollController> boundScroll_;
    std::vector<NearbyColleague> shown_;
    QMap<int, NearbyColleagueCard *> built_;
    bool resettingScroll_ = false;
    bool placeReportPending_ = false;
};

ColleaguesPage *createColleaguesPage(ApiHub &hub, sync::LocalStore &local, QWidget *parent = nullptr);

}  // namespace kelvaro::colleagues
