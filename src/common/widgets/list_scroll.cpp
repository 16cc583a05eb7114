/*
 * Scrolls list rows into view one job at a time and paints a fading highlight over them. A state
 * object, found or created as a child of the list, holds the queue counters, the key table and the
 * highlight entries that the coroutines share. A keyed request looks up its row, waits for the
 * scroll and then starts the highlight. Fades write strengths into the entries, and a transparent
 * layer over the viewport reads them when it paints. The list can go away during a wait, so the
 * coroutines hold the state in a guarded pointer and test it after resuming.
 */
#include "common/widgets/list_scroll.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>

#include "common/await_signal.h"
#include "common/widgets/palette.h"

namespace kelvaro {

namespace {

// Paints the highlights over the list's items; clicks pass through.
class HighlightLayer : public QWidget {
public:
    HighlightLayer(ListScrollState *state, QWidget *viewport) : QWidget(viewport), state_(state) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        resize(viewport->size());
        // The layer is not in a layout, so it watches the viewport's resizes to keep covering it.
        viewport->installEventFilter(this);
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == parent() && event->type() == QEvent::Resize) {
            resize(parentWidget()->size());
            raise();
        }
        // The event is only observed; the viewport still handles it.
        return false;
    }
    void paintEvent(QPaintEvent *) override {
        QAbstractItemView *list = state_->list();
        QAbstractItemModel *model = list->model();
        if (!model) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int row : state_->highlightedPositions()) {
            const double strength = state_->highlightOf(row);
            // An entry can outlive its row when the model shrinks, so rows past the end are
            // skipped.
            if (strength <= 0 || row >= model->rowCount(list->rootIndex())) {
                continue;
            }
            QColor fill = kit_colors::blue;
            // Full strength is 28% opaque; halfway through a fade, 0.5 gives 0.14.
            fill.setAlphaF(0.28 * strength);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(list->visualRect(model->index(row, 0, list->rootIndex()))), 8, 8);
        }
    }

private:
    ListScrollState *state_;
};

QModelIndex rowIndex(QAbstractItemView *list, int position) {
    QAbstractItemModel *model = list->model();
    if (!model || position < 0 || position >= model->rowCount(list->rootIndex())) {
        return {};
    }
    return model->index(position, 0, list->rootIndex());
}

// True when the row exists, the list is visible and at least part of the row lies inside the
// viewport.
bool onScreen(QAbstractItemView *list, int position) {
    const QModelIndex index = rowIndex(list, position);
    return index.isValid() && list->isVisible() && list->visualRect(index).intersects(list->viewport()->rect());
}

// Runs the animation until it stops, whether it reaches its end or someone stops it.
QCoro::Task<> play(QVariantAnimation *animation) {
    QPointer<QVariantAnimation> guard(animation);
    animation->start();
    // The state is read again after each signal, since a state change need not be a stop, and the
    // animation may have been deleted during the wait.
    while (guard && guard->state() != QAbstractAnimation::Stopped) {
        co_await awaitSignal(guard.data(), &QAbstractAnimation::stateChanged);
    }
}

QCoro::Task<> pause(QObject *context, int ms) {
    auto *timer = new QTimer(context);
    timer->setSingleShot(true);
    QPointer<QTimer> guard(timer);
    timer->start(ms);
    co_await awaitSignal(timer, &QTimer::timeout);
    if (guard) {
        guard->deleteLater();
    }
}

}  // namespace

ListScrollState::ListScrollState(QAbstractItemView *list) : QObject(list), list_(list) {
    setObjectName(QStringLiteral("listScrollState"));
    overlay_ = new HighlightLayer(this, list->viewport());
}

std::optional<int> ListScrollState::positionOf(const QString &key) const {
    const auto found = keys_.constFind(key);
    if (found == keys_.constEnd()) {
        // An empty result keeps an unknown key apart from row 0.
        return std::nullopt;
    }
    return *found;
}

double ListScrollState::highlightOf(int position) const {
    const auto found = highlights_.constFind(position);
    return found == highlights_.constEnd() ? 0.0 : found->value;
}

void ListScrollState::repaintItem(int position) {
    const QModelIndex index = rowIndex(list_, position);
    if (index.isValid()) {
        list_->viewport()->update(list_->visualRect(index));
    }
    overlay_->update();
}

ListScrollState *listScrollState(QAbstractItemView *list) {
    if (!list) {
        return nullptr;
    }
    // The constructor sets this object name, which is how later calls find the same state instead
    // of making a second queue.
    auto *state = list->findChild<ListScrollState *>(QStringLiteral("listScrollState"), Qt::FindDirectChildrenOnly);
    return state ? state : new ListScrollState(list);
}

QCoro::Task<> scrollListToIndex(QAbstractItemView *list, int position, int durationMs,
                                QAbstractItemView::ScrollHint placement) {
    QPointer<ListScrollState> state(listScrollState(list));
    if (!state) {
        co_return;
    }
    // Tickets make the queue. With both counters at 0, the first call takes 0 and runs at once; a
    // second takes 1 and waits until the serving counter reaches 1.
    const quint64 ticket = state->nextTicket_++;
    // jobEnded wakes every waiting call, so each compares its ticket again and those further back
    // go on waiting.
    while (state && state->servingTicket_ != ticket) {
        co_await awaitSignal(state.data(), &ListScrollState::jobEnded);
    }
    if (!state) {
        co_return;
    }
    emit state->scrollStarted(position);
    const QModelIndex index = rowIndex(state->list(), position);
    if (index.isValid()) {
        QScrollBar *bar = state->list()->verticalScrollBar();
        // Where the view would put the row, reached by animating the bar from where it is.
        const int from = bar->value();
        // The view itself works out the target: it jumps there, the bar's value is read, and the
        // bar is put back before the animation starts. Nothing suspends in between.
        state->list()->scrollTo(index, placement);
        const int to = bar->value();
        bar->setValue(from);
        // A row already in place needs no animation, and the job goes straight on to release the
        // queue.
        if (from != to) {
            auto *slide = new QVariantAnimation(state.data());
            slide->setDuration(std::max(1, durationMs));
            slide->setEasingCurve(QEasingCurve::InOutCubic);
            slide->setStartValue(from);
            slide->setEndValue(to);
            QPointer<QScrollBar> barGuard(bar);
            QObject::connect(slide, &QVariantAnimation::valueChanged, slide, [barGuard](const QVariant &v) {
                if (barGuard) barGuard->setValue(v.toInt());
            });
            QPointer<QVariantAnimation> slideGuard(slide);
            co_await play(slide);
            if (slideGuard) {
                slideGuard->deleteLater();
            }
        }
    }
    if (!state) {
        co_return;
    }
    // The next job starts whatever became of this one.
    ++state->servingTicket_;
    emit state->scrollEnded(position);
    // The serving counter has to be advanced before this signal, because the woken calls compare
    // their tickets with it.
    emit state->jobEnded();
}

QCoro::Task<> highlightListItem(QAbstractItemView *list, int position, int holdMs) {
    QPointer<ListScrollState> state(listScrollState(list));
    if (!state || !onScreen(state->list(), position)) {
        co_return;
    }
    ListScrollState::Highlight &entry = state->highlights_[position];
    if (entry.fade) {
        entry.fade->stop();
    }
    entry.value = 0;
    // Generation numbers come from one counter for the whole list, so no two highlights share one.
    // If call 1 is holding a row when call 2 marks it, the entry carries 2, and call 1 gives up at
    // its next check.
    const quint64 mine = ++state->generations_;
    entry.generation = mine;
    state->repaintItem(position);

    // Makes a fade that writes its value only while the row's entry still carries this call's
    // generation, so a late tick of an older fade changes nothing. The state is both parent and
    // receiver, so the connection ends with it.
    auto fade = [&](double from, double to) {
        auto *animation = new QVariantAnimation(state.data());
        animation->setDuration(kHighlightFadeMs);
        animation->setStartValue(from);
        animation->setEndValue(to);
        QObject::connect(animation, &QVariantAnimation::valueChanged, state.data(),
                         [s = state.data(), position, mine](const QVariant &v) {
                             auto found = s->highlights_.find(position);
                             if (found != s->highlights_.end() && found->generation == mine) {
                                 found->value = v.toDouble();
                                 s->repaintItem(position);
                             }
                         });
        state->highlights_[position].fade = animation;
        return animation;
    };
    // Tested after each wait: the state may be gone, the entry removed, or a newer highlight in
    // charge of the row.
    auto current = [&] {
        if (!state) return false;
        const auto found = state->highlights_.constFind(position);
        return found != state->highlights_.constEnd() && found->generation == mine;
    };

    // Each fade belongs to the state; it goes once it has stopped, whoever stopped it.
    QPointer<QVariantAnimation> in = fade(0, 1);
    co_await play(in);
    if (in) in->deleteLater();
    if (!current()) co_return;
    co_await pause(state.data(), holdMs);
    if (!current() || !rowIndex(state->list(), position).isValid()) {
        co_return;
    }
    state->repaintItem(position);
    QPointer<QVariantAnimation> out = fade(1, 0);
    co_await play(out);
    if (out) out->deleteLater();
    if (!current()) co_return;
    // Removing the entry ends isHighlighted for the row and takes it off the layer's list.
    state->highlights_.remove(position);
    state->repaintItem(position);
}

QCoro::Task<bool> scrollToKeyedItem(QAbstractItemView *list, QString key) {
    QPointer<ListScrollState> state(listScrollState(list));
    if (!state) {
        co_return false;
    }
    // An unknown key ends the call before any scroll job is queued.
    const std::optional<int> position = state->positionOf(key);
    if (!position) {
        co_return false;
    }
    co_await scrollListToIndex(list, *position, kKeyedScrollMs, QAbstractItemView::PositionAtCenter);
    if (!state) {
        co_return false;
    }
    co_await highlightListItem(state->list(), *position, kKeyedHighlightMs);
    // True tells that the key was known and the steps ran; the highlight may still have been
    // skipped for a row not on screen.
    co_return true;
}

}  // namespace kelvaro
