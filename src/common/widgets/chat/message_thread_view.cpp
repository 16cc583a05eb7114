/*
 * Shows a message thread as a bottom-anchored list whose row widgets are made on demand.
 * options_.messages runs newest first, while seq_ and the list items run oldest first and must
 * match index for index. syncRows() merges the wanted rows into the present ones, materialize()
 * makes a row's widget and fitRow() sets its height; materializeVisible() does this for rows that
 * scrolling brings near. fromBottom_ holds the distance from the newest message, and placing_
 * keeps the view's own scroll changes from overwriting it. setOptions() is the way in for changes
 * and decides how many rows are made again.
 */
#include "common/widgets/chat/message_thread_view.h"
#include "common/widgets/chat/voice_message_bubble.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "common/jalali.h"
#include "common/media_cache.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/list_scroll.h"
#include "common/widgets/media/note_media_viewer.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"

namespace kelvaro {

// A kind without an entry, or with an empty maker, gets no row at all: syncRows() skips such
// messages.
std::map<ThreadMessageKind, ThreadItemMaker> noteItemMakers() {
    return {{ThreadMessageKind::text, makeTextNoteBubble},
            {ThreadMessageKind::image, makeImageNoteBubble},
            {ThreadMessageKind::video, makeVideoNoteBubble},
            {ThreadMessageKind::audio, makeVoiceNoteItem}};
}

// Differs from the note makers only in how audio is shown.
std::map<ThreadMessageKind, ThreadItemMaker> chatItemMakers() {
    return {{ThreadMessageKind::text, makeTextNoteBubble},
            {ThreadMessageKind::image, makeImageNoteBubble},
            {ThreadMessageKind::video, makeVideoNoteBubble},
            {ThreadMessageKind::audio, makeVoiceMessageBubble}};
}

void applyThreadPageHooks(MessageThreadOptions &options, const ThreadPageHooks &hooks) {
    options.media = hooks.media;
    options.fetchVoice = hooks.fetchVoice;
    // The pool is also stored apart from media, because the destructor and the row contexts read
    // it from options_.pool.
    options.pool = hooks.media.pool;
    options.recorder = hooks.recorder;
    options.pickFile = hooks.pickFile;
}

MessageThreadOptions chatThreadOptions() {
    MessageThreadOptions o;
    o.makers = chatItemMakers();
    o.showOtherPictures = false;
    o.showOtherNames = false;
    o.dateChips = true;
    o.disposePlayersOnClose = true;
    o.colorCode = 0;
    return o;
}

namespace {

// The day chip: a translucent blue box with the date, left to right, centred in its row.
class DateChip : public QWidget {
public:
    DateChip(const QString &text, QWidget *parent = nullptr) : QWidget(parent), text_(text) {
        setObjectName(QStringLiteral("dateChip"));
        setProperty("dateText", text);
        setLayoutDirection(Qt::LeftToRight);
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // With a font height of 24 the box is 28 high and the chip 32: 4 for the box, then the
        // margin of 2 above and below.
        setFixedHeight(boxSize().height() + 2 * kMargin);
    }
    QSize sizeHint() const override { return boxSize() + QSize(2 * kMargin, 2 * kMargin); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QSize box = boxSize();
        // The row gives the chip its full width, so the box is centred here: 300 wide with a box
        // of 140 starts at 80.
        const QRectF r((width() - box.width()) / 2.0, kMargin, box.width(), box.height());
        QColor fill(0x0D, 0x47, 0xA1);
        fill.setAlphaF(0.7f);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, 15, 15);
        p.setPen(Qt::white);
        p.setFont(appFont(16));
        p.drawText(r, Qt::AlignCenter, text_);
    }

private:
    static constexpr int kMargin = 2;
    QSize boxSize() const {
        // Must measure with the same font paintEvent() draws with, or the box no longer fits its
        // text.
        const QFontMetrics fm(appFont(16));
        return {fm.horizontalAdvance(text_) + 40, fm.height() + 4};
    }
    QString text_;
};

// The local day of a moment, to tell where a new day starts.
qint64 localDayOf(std::int64_t ms) {
    // The day number changes at local midnight, so 23:59 and 00:01 fall on different days though
    // two minutes apart.
    return QDateTime::fromMSecsSinceEpoch(ms).date().toJulianDay();
}

}  // namespace

QWidget *makeDateChip(std::int64_t createdAtMs) { return new DateChip(jalaliDateText(createdAtMs)); }

MessageThreadView::~MessageThreadView() {
    // The pool is shared with the page's options, so its players are cleared only when the options
    // ask for it.
    if (options_.disposePlayersOnClose && options_.pool) options_.pool->clearPlayers();
}

QWidget *MessageThreadView::composer() const { return bar_ ? static_cast<QWidget *>(bar_) : composer_; }

// Returns true only when this call closed an open viewer, so a caller can tell whether there was
// anything to close. A viewer already closing counts as none.
bool MessageThreadView::closeOverlay() {
    if (!viewer_ || !viewer_->isOpen() || viewer_->closing()) {
        viewer_ = nullptr;
        return false;
    }
    QPointer<MediaViewer> open = viewer_;
    viewer_ = nullptr;
    open->close();
    return true;
}

// Finds the first text message with the id and passes its position and a changed copy to
// onMessageReplaced; the view's own list is not edited here. True means that the message was
// found, even with no handler set.
bool MessageThreadView::applyLinkPreview(const QString &id, const QString &text) {
    const auto &list = options_.messages;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != id || list[i].kind != ThreadMessageKind::text) continue;
        if (options_.onMessageReplaced) options_.onMessageReplaced(int(i), copyTextMessage(list[i], text));
        // Returns straight after the callback: a handler that calls setOptions() replaces the list
        // this loop walks.
        return true;
    }
    return false;
}

QList<QWidget *> MessageThreadView::dateChipWidgets() const { return chips_; }

MessageThreadView::MessageThreadView(MessageThreadOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)) {
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("threadList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->verticalScrollBar()->setSingleStep(24);
    list_->setStyleSheet(QStringLiteral("QListWidget{background:transparent;} QListWidget::item{background:transparent;}"));
    list_->viewport()->setAutoFillBackground(false);
    column->addWidget(list_, 1);
    TextOptions emptyText;
    emptyText.size = 16;
    emptyText.alignment = Qt::AlignCenter;
    // A child of the viewport and in no layout, so syncRows() and fitRows() set its geometry by
    // hand.
    empty_ = new AppText(options_.emptyText, emptyText, list_->viewport());
    empty_->hide();
    // A composer from the options takes the place of the standard bar; if it returns null there is
    // no input at all.
    if (options_.actionsEnabled && options_.composer) {
        composer_ = options_.composer(this);
        if (composer_) column->addWidget(composer_);
    } else if (options_.actionsEnabled) {
        NoteInputBarOptions bar;
        QPointer<MessageThreadView> self(this);
        // The handlers look up options_ when called, so one replaced through setOptions() takes
        // effect without a new bar.
        bar.onSend = [self](const QString &text) {
            if (self && self->options_.onSend) self->options_.onSend(text);
        };
        bar.onAttachmentPicked = [self](const QString &path) {
            if (self && self->options_.onAttachmentPicked) self->options_.onAttachmentPicked(path);
        };
        bar.onPalette = [self] {
            if (self && self->options_.onPalette) self->options_.onPalette();
        };
        bar.onCancel = [self] {
            if (self && self->options_.onCancel) self->options_.onCancel();
        };
        bar.onVoiceRecorded = [self](const QString &path) {
            if (self && self->options_.onVoiceRecorded) self->options_.onVoiceRecorded(path);
        };
        // Unlike the handlers above, these are copied once: later options do not reach the bar.
        bar.pickFile = options_.pickFile;
        bar.recorder = options_.recorder;
        bar.media = options_.media;
        bar_ = new NoteInputBar(std::move(bar), this);
        bar_->setTargets(options_.editTarget, options_.replyTarget);
        column->addWidget(bar_);
    }
    // The view keeps its distance from the bottom (the newest message) whatever the rows above
    // do as they are made or laid out; only the user's scrolling changes it.
    QScrollBar *bar = list_->verticalScrollBar();
    // With a maximum of 1000 and a value of 900, fromBottom_ becomes 100. Changes made under
    // placing_ are skipped, since they follow from fromBottom_ and must not redefine it.
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (placing_) return;
        fromBottom_ = list_->verticalScrollBar()->maximum() - value;
        materializeVisible();
    });
    // If the range then grows to 1300, the value is set to 1200 and the same 100 remain below.
    // Rows may have come into view, so they are made afterwards.
    connect(bar, &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (placing_) return;
        placing_ = true;
        list_->verticalScrollBar()->setValue(max - fromBottom_);
        placing_ = false;
        materializeVisible();
    });
    // Comes last: it needs the list, the empty text and the scroll handlers in place.
    rebuildRows();
}

void MessageThreadView::setOptions(MessageThreadOptions options) {
    // What every row is made with changed: all rows again. Only the messages: the rows that changed.
    const bool everyRow = options.colorCode != options_.colorCode ||
                          !(options.currentAuthor == options_.currentAuthor) ||
                          options.actionsEnabled != options_.actionsEnabled ||
                          options.dateChips != options_.dateChips || options.showOtherNames != options_.showOtherNames;
    // Both comparisons must come before the move below, which leaves options without its contents.
    const bool messagesChanged = options.messages != options_.messages;
    options_ = std::move(options);
    if (bar_) bar_->setTargets(options_.editTarget, options_.replyTarget);
    empty_->setFullText(options_.emptyText);
    // Rows already made keep the context they were made with, so an option that should remake them
    // has to be part of everyRow. syncRows() updates the empty text itself; the last branch covers
    // a change in that text alone.
    if (everyRow) syncRows(true);
    else if (messagesChanged) syncRows(false);
    else empty_->setVisible(rowOfPosition_.empty() && !options_.emptyText.isEmpty());
}

// Positions count from the newest message. With authors A, A, B newest first and none of them the
// current one, position 0 shows no name, since the older neighbour is also A; positions 1 and 2
// do.
bool MessageThreadView::showsNameAt(int position) const {
    const auto &list = options_.messages;
    if (position < 0 || std::size_t(position) >= list.size()) return false;
    const ThreadMessage &m = list[std::size_t(position)];
    if (!options_.showOtherNames || m.author.id == options_.currentAuthor.id) return false;
    // A run of one author's notes names the author once, on its oldest note.
    const std::size_t older = std::size_t(position) + 1;
    return older >= list.size() || list[older].author.id != m.author.id;
}

// Makes the row first if it is still only a guess, which is why a const method casts itself. Gives
// null for a position without a row and for a row whose maker returned no widget.
QWidget *MessageThreadView::itemAt(int position) const {
    const auto found = rowOfPosition_.find(position);
    if (found == rowOfPosition_.end()) return nullptr;
    auto *self = const_cast<MessageThreadView *>(this);
    self->materialize(found->second);
    return seq_[std::size_t(found->second)].widget;
}

namespace {

// Rows made at once when a thread opens: all of a short thread, else the newest ones.
constexpr int kWholeThreadRows = 60;
// The least number made when a longer thread opens; syncRows() goes on past it until the height is
// enough as well.
constexpr int kLeastFirstRows = 30;
// The height a row is taken to have until it is made.
constexpr int kGuessedMessageHeight = 90;
constexpr int kGuessedChipHeight = 34;

}  // namespace

// Gathers what a maker needs from the row and the present options. It is taken once, when the
// widget is made.
ThreadItemContext MessageThreadView::contextFor(const Row &row) {
    const ThreadMessage &m = row.message;
    ThreadItemContext context;
    context.message = m;
    context.currentUser = options_.currentAuthor;
    context.colorCode = options_.colorCode;
    context.canWrite = options_.actionsEnabled;
    context.showAuthorName = row.showsName;
    context.showAuthorPicture =
        row.showsName && options_.showOtherPictures && m.kind == ThreadMessageKind::audio;
    // Text gets 500 and the other kinds 450, except that audio gets 500 too in a thread without
    // date chips.
    context.maxWidth = (m.kind == ThreadMessageKind::text) ? 500 : 450;
    if (m.kind == ThreadMessageKind::audio && !options_.dateChips) context.maxWidth = 500;
    context.list = list_;
    context.actions = options_.actions;
    context.media = options_.media;
    context.referenceCard = options_.referenceCard;
    context.referenceKnown = options_.referenceKnown;
    context.channelMenu = options_.channelMenu;
    QPointer<MessageThreadView> self(this);
    context.onViewerChanged = [self](MediaViewer *viewer) {
        if (self) self->viewer_ = viewer;
    };
    context.fetchVoice = options_.fetchVoice;
    context.pool = options_.pool;
    if (m.kind == ThreadMessageKind::audio) {
        // The state belongs to the message's id and address, not to its widget, so a row made
        // again finds the same one. It is created on first use; syncRows() drops those whose
        // message has gone.
        auto &voice = voices_[m.id + QLatin1Char('|') + m.address];
        if (!voice) voice = std::make_shared<VoiceItemState>();
        context.voice = voice;
    }
    // The view keeps the item's local copy to itself: the thread's message stays as stored.
    context.messageChanged = [](const ThreadMessage &) {};
    return context;
}

void MessageThreadView::materialize(int index) {
    if (index < 0 || std::size_t(index) >= seq_.size()) return;
    Row &row = seq_[std::size_t(index)];
    if (row.made) return;
    // Set before the maker runs, so that a nested call does not make the row twice and a maker
    // that returns null is not asked again.
    row.made = true;
    QListWidgetItem *item = list_->item(index);
    if (row.chip) {
        row.widget = options_.dateChip ? options_.dateChip(row.createdAt) : makeDateChip(row.createdAt);
    } else {
        const auto maker = options_.makers.find(row.message.kind);
        if (maker != options_.makers.end() && maker->second) row.widget = maker->second(contextFor(row));
    }
    // The item stays in the list, hidden and without height, because removing it would shift the
    // indexes shared with seq_.
    if (!row.widget) {
        item->setHidden(true);
        item->setSizeHint(QSize(0, 0));
        return;
    }
    list_->setItemWidget(item, row.widget);
    fitRow(index);
}

// Sets the item's size for the current viewport width. An unmade row gets the guessed height; a
// made row without a widget keeps the zero size materialize() gave it.
void MessageThreadView::fitRow(int index) {
    const Row &row = seq_[std::size_t(index)];
    QListWidgetItem *item = list_->item(index);
    const int width = list_->viewport()->width();
    if (!row.widget) {
        if (!row.made) item->setSizeHint(QSize(width, row.chip ? kGuessedChipHeight : kGuessedMessageHeight));
        return;
    }
    QWidget *widget = row.widget;
    // Wrapped text grows taller as the width shrinks, so the height has to be asked for this width
    // where the widget supports it.
    const int h = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    item->setSizeHint(QSize(width, std::max(h, 20)));
}

void MessageThreadView::materializeVisible() {
    if (seq_.empty()) return;
    const int n = int(seq_.size());
    const QRect area = list_->viewport()->rect();
    // A screen more above and below what shows.
    const QRect wanted = area.adjusted(0, -area.height(), 0, area.height());
    int first = 0;
    int last = n - 1;
    // No row under the top while the list is between layouts: nothing to go by yet.
    QListWidgetItem *top = list_->itemAt(QPoint(1, std::max(wanted.top(), 0)));
    if (!top) return;
    first = list_->row(top);
    if (QListWidgetItem *bottom = list_->itemAt(QPoint(1, std::min(wanted.bottom(), area.bottom())))) {
        last = list_->row(bottom);
    }
    // Rows above the view may still be guesses: walk up by height, not by the item rectangles.
    int above = area.height();
    // With a view 800 high and guessed rows of 90, nine rows are added: eight cover only 720.
    for (int i = first - 1; i >= 0 && above > 0; --i) {
        above -= list_->visualItemRect(list_->item(i)).height();
        first = i;
    }
    // Making rows and laying them out can fire the scroll bar's signals, which lead back here; the
    // inner call must leave the work to the outer one.
    if (materializing_) return;
    materializing_ = true;
    QScrollBar *bar = list_->verticalScrollBar();
    bool changed = false;
    // Below the view the margin is two rows, not a height.
    for (int i = std::max(first, 0); i <= std::min(last + 2, n - 1); ++i) {
        if (!seq_[std::size_t(i)].made) {
            materialize(i);
            changed = true;
        }
    }
    if (changed) {
        // Rows above changed their height: what shows stays where it was from the bottom.
        const bool wasPlacing = placing_;
        // Keeps valueChanged from storing a distance measured halfway through the layout.
        placing_ = true;
        list_->doItemsLayout();
        bar->setValue(bar->maximum() - fromBottom_);
        // Restores the earlier value instead of clearing it, so that a caller's own placing is not
        // ended early.
        placing_ = wasPlacing;
    }
    materializing_ = false;
}

void MessageThreadView::rebuildRows() { syncRows(true); }

// Brings the list in line with options_.messages: builds the wanted rows, merges them with those
// present, renews the lookup tables, makes the first widgets and restores the scroll place. A full
// pass starts from an empty list, so no widget is kept.
void MessageThreadView::syncRows(bool full) {
    // Read before the clear below: a full rebuild of a filled list keeps its scroll place, while a
    // first fill starts at the bottom.
    const bool wasEmpty = list_->count() == 0;
    // A fresh thread opens at the bottom; otherwise the place from the bottom stays.
    if (wasEmpty) fromBottom_ = 0;
    if (full) {
        list_->clear();
        seq_.clear();
    }
    // The rows wanted now, oldest first: each message whose kind has a maker, and a chip before
    // the first message of each local day.
    const auto &messages = options_.messages;
    std::vector<Row> wanted;
    wanted.reserve(messages.size() + 8);
    QHash<QString, int> occurrences;
    std::optional<qint64> lastDay;
    // Runs from the last message, the oldest, down to position 0, which gives rows in display
    // order.
    for (int position = int(messages.size()) - 1; position >= 0; --position) {
        const ThreadMessage &m = messages[std::size_t(position)];
        const auto maker = options_.makers.find(m.kind);
        if (maker == options_.makers.end() || !maker->second) continue;
        if (options_.dateChips) {
            const qint64 day = localDayOf(m.createdAt);
            if (!lastDay || *lastDay != day) {
                lastDay = day;
                Row chip;
                chip.chip = true;
                // The date text is part of the key, so a chip whose text would differ is replaced.
                chip.key = QStringLiteral("d:") + QString::number(day) + QLatin1Char(':') + jalaliDateText(m.createdAt);
                chip.createdAt = m.createdAt;
                wanted.push_back(std::move(chip));
            }
        }
        Row row;
        row.position = position;
        row.message = m;
        row.showsName = showsNameAt(position);
        if (m.id.isEmpty()) {
            // Without an id a row cannot be recognised again: the serial grows on each pass, so it
            // never matches and the row is made anew.
            row.key = QStringLiteral("n:") + QString::number(++unkeyedSerial_);
        } else {
            // Numbers repeated ids from the oldest: two messages with id 7 get the keys m:7#0 and
            // m:7#1 and stay separate rows.
            const int seen = occurrences.value(m.id, 0);
            occurrences.insert(m.id, seen + 1);
            row.key = QStringLiteral("m:") + m.id + QLatin1Char('#') + QString::number(seen);
        }
        wanted.push_back(std::move(row));
    }
    QHash<QString, int> wantedAt;
    wantedAt.reserve(qsizetype(wanted.size()));
    for (int j = 0; j < int(wanted.size()); ++j) wantedAt.insert(wanted[std::size_t(j)].key, j);

    // Walk the rows there and the rows wanted together: an unchanged row keeps its widget (a
    // playing voice goes on), a changed one is made again, the rest come and go.
    std::size_t i = 0;
    // i is the place in the present rows and j in the wanted ones. With A, B, C present and A, C,
    // D wanted, A stays, B is dropped, C stays and D is inserted at the end.
    std::size_t j = 0;
    while (i < seq_.size() || j < wanted.size()) {
        if (i < seq_.size() && j < wanted.size() && seq_[i].key == wanted[j].key) {
            Row &have = seq_[i];
            const Row &want = wanted[j];
            const bool same = have.chip || (have.message == want.message && have.showsName == want.showsName);
            // Updated even for an unchanged row: one new message at the front moves every older
            // position up by one, and rowOfPosition_ is built from these.
            have.position = want.position;
            if (!same) {
                have.message = want.message;
                have.showsName = want.showsName;
                if (have.made) {
                    // The old widget goes with its index; a new one takes the row.
                    QListWidgetItem *item = list_->item(int(i));
                    list_->removeItemWidget(item);
                    // The item may have been hidden because the old message gave no widget; the
                    // new one may give one.
                    item->setHidden(false);
                    have.widget = nullptr;
                    have.made = false;
                }
            }
            ++i;
            ++j;
            continue;
        }
        // A present row goes when it is no longer wanted or its wanted place has already been
        // passed. With A, B present and B, A wanted, a new B is inserted before A, A is kept, and
        // the old B is dropped at the end.
        const bool dropHave = i < seq_.size() && (j >= wanted.size() || !wantedAt.contains(seq_[i].key) ||
                                                   wantedAt.value(seq_[i].key) < int(j));
        if (dropHave) {
            // takeItem() hands the item to the caller, so it is deleted here. seq_ must lose the
            // same index at once.
            delete list_->takeItem(int(i));
            seq_.erase(seq_.begin() + std::ptrdiff_t(i));
            continue;
        }
        auto *item = new QListWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        list_->insertItem(int(i), item);
        seq_.insert(seq_.begin() + std::ptrdiff_t(i), wanted[j]);
        // Gives the new item a guessed height, so the scroll range is roughly right before its
        // widget exists.
        fitRow(int(i));
        ++i;
        ++j;
    }
    // Tables from the rows as they stand.
    ListScrollState *keys = listScrollState(list_);
    keys->clearItemKeys();
    rowOfPosition_.clear();
    chips_.clear();
    // Only the states of audio messages still in the thread are carried over; without this voices_
    // would grow with each message that leaves.
    std::map<QString, std::shared_ptr<VoiceItemState>> keptVoices;
    for (int r = 0; r < int(seq_.size()); ++r) {
        const Row &row = seq_[std::size_t(r)];
        if (row.chip) continue;
        rowOfPosition_[row.position] = r;
        if (!row.message.id.isEmpty()) keys->setItemKey(row.message.id, r);
        if (row.message.kind == ThreadMessageKind::audio) {
            const QString voiceKey = row.message.id + QLatin1Char('|') + row.message.address;
            if (auto found = voices_.find(voiceKey); found != voices_.end()) keptVoices[voiceKey] = found->second;
        }
    }
    voices_ = std::move(keptVoices);

    // Make the newest rows now (a short thread whole), the others as they come into view.
    const int n = int(seq_.size());
    if (n <= kWholeThreadRows) {
        for (int r = 0; r < n; ++r) materialize(r);
    } else {
        int height = 0;
        // Two screens, taking at least 800 for one, since the viewport may not have its final size
        // yet. For a view of 600 the target is 1600: rows of 40 reach only 1200 after the first
        // 30, so 40 are made.
        const int screen = std::max(list_->viewport()->height(), 800) * 2;
        for (int r = n - 1, made = 0; r >= 0 && (made < kLeastFirstRows || height < screen); --r, ++made) {
            materialize(r);
            height += list_->item(r)->sizeHint().height();
        }
    }
    // Lists the chips that have a widget by now; one made later by scrolling is picked up at the
    // next sync.
    for (int r = 0; r < n; ++r) {
        const Row &row = seq_[std::size_t(r)];
        if (row.chip && row.widget) chips_.push_back(row.widget);
    }
    empty_->setVisible(rowOfPosition_.empty() && !options_.emptyText.isEmpty());
    empty_->setGeometry(list_->viewport()->rect());
    // Lays out first, because the scroll maximum is only right after that, and makes visible rows
    // last, once the position is settled. The guarded pointer covers the delayed run, which may
    // come after the view is gone.
    auto place = [self = QPointer<MessageThreadView>(this)] {
        if (!self) return;
        // The rows' geometry first, so the range is the new one.
        self->placing_ = true;
        self->list_->doItemsLayout();
        QScrollBar *b = self->list_->verticalScrollBar();
        b->setValue(b->maximum() - self->fromBottom_);
        self->placing_ = false;
        self->materializeVisible();
    };
    place();
    // Runs once more from the event loop: during construction the view has no final size, so the
    // first placing works with provisional numbers.
    QTimer::singleShot(0, list_, place);
}

// Goes over all rows, made or not, because both the real and the guessed sizes carry the
// viewport's width.
void MessageThreadView::fitRows() {
    for (int i = 0; i < int(seq_.size()); ++i) fitRow(i);
    empty_->setGeometry(list_->viewport()->rect());
}

void MessageThreadView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fitRows();
    // New heights can make the scroll bar come or go and so change the viewport's width; the rows
    // are fitted again once that has settled. A taller view may also show rows not made yet.
    QTimer::singleShot(0, this, [self = QPointer<MessageThreadView>(this)] {
        if (self) {
            self->fitRows();
            self->materializeVisible();
        }
    });
}

}  // namespace kelvaro
