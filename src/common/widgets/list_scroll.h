#pragma once
// Bringing an item of a list into view and marking it: a conversation scrolls to the message a
// reply quotes and lights it up for a moment. Scroll jobs of one list run one at a time, in the
// order they were asked for; a newer highlight of an item takes over from an older one.

#include <QAbstractItemView>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QVariantAnimation;

namespace kelvaro {

// What a list keeps for these operations: its keys, its queue of scroll jobs and its highlights.
class ListScrollState : public QObject {
    Q_OBJECT
public:
    explicit ListScrollState(QAbstractItemView *list);

    QAbstractItemView *list() const { return list_; }
    // The key-to-position table (message key → row).
    void setItemKey(const QString &key, int position) { keys_.insert(key, position); }
    void clearItemKeys() { keys_.clear(); }
    std::optional<int> positionOf(const QString &key) const;

    // The highlight's strength on the item now, 0 to 1.
    double highlightOf(int position) const;
    bool isHighlighted(int position) const { return highlights_.contains(position); }

    QList<int> highlightedPositions() const { return highlights_.keys(); }

signals:
    void scrollStarted(int position);
    void scrollEnded(int position);
    // Any job ended: the next one in the queue may start.
    void jobEnded();

private:
    friend QCoro::Task<> scrollListToIndex(QAbstractItemView *, int, int, QAbstractItemView::ScrollHint);
    friend QCoro::Task<> highlightListItem(QAbstractItemView *, int, int);
    struct Highlight {
        quint64 generation = 0;
        double value = 0;
        QPointer<QVariantAnimation> fade;
    };
    void repaintItem(int position);

    QAbstractItemView *list_;
    QWidget *overlay_;
    QHash<QString, int> keys_;
    QHash<int, Highlight> highlights_;
    quint64 generations_ = 0;
    quint64 nextTicket_ = 0;
    quint64 servingTicket_ = 0;
};

// The list's state, made on first use and living as long as the list.
ListScrollState *listScrollState(QAbstractItemView *list);

inline constexpr int kKeyedScrollMs = 300;
inline constexpr int kKeyedHighlightMs = 3000;
inline constexpr int kHighlightFadeMs = 250;

// Waits for every earlier scroll job of the list, then scrolls the row to the placement over
// the duration; ends when the scroll has. A row the list does not have scrolls nothing.
QCoro::Task<> scrollListToIndex(QAbstractItemView *list, int position, int durationMs,
                                QAbstractItemView::ScrollHint placement);
// Lights the row up (250 ms), holds, and fades it out (250 ms) unless a newer highlight of the
// row began meanwhile. A row that is not on screen is not highlighted.
QCoro::Task<> highlightListItem(QAbstractItemView *list, int position, int holdMs);
// The keyed row to the middle over 300 ms, then highlighted for 3 s; false for an unknown key.
QCoro::Task<bool> scrollToKeyedItem(QAbstractItemView *list, QString key);

}  // namespace kelvaro
