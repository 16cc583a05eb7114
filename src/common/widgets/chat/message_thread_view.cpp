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

std::map<ThreadMessageKind, ThreadItemMaker> noteItemMakers() {
    return {{ThreadMessageKind::text, makeTextNoteBubble},
            {ThreadMessageKind::image, makeImageNoteBubble},
            {ThreadMessageKind::video, makeVideoNoteBubble},
            {ThreadMessageKind::audio, makeVoiceNoteItem}};
}

std::map<ThreadMessageKind, ThreadItemMaker> chatItemMakers() {
    return {{ThreadMessageKind::text, makeTextNoteBubble},
            {ThreadMessageKind::image, makeImageNoteBubble},
            {ThreadMessageKind::video, makeVideoNoteBubble},
            {ThreadMessageKind::audio, makeVoiceMessageBubble}};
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
        setFixedHeight(boxSize().height() + 2 * kMargin);
    }
    QSize sizeHint() const override { return boxSize() + QSize(2 * kMargin, 2 * kMargin); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QSize box = boxSize();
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
        const QFontMetrics fm(appFont(16));
        return {fm.horizontalAdvance(text_) + 40, fm.height() + 4};
    }
    QString text_;
};

// The local day of a moment, to tell where a new day starts.
qint64 localDayOf(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).date().toJulianDay();
}

}  // namespace

QWidget *makeDateChip(std::int64_t createdAtMs) { return new DateChip(jalaliDateText(createdAtMs)); }

MessageThreadView::~MessageThreadView() {
    if (options_.disposePlayersOnClose && options_.pool) options_.pool->clearPlayers();
}

QWidget *MessageThreadView::composer() const { return bar_ ? static_cast<QWidget *>(bar_) : composer_; }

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

bool MessageThreadView::applyLinkPreview(const QString &id, const QString &text) {
    const auto &list = options_.messages;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != id || list[i].kind != ThreadMessageKind::text) continue;
        if (options_.onMessageReplaced) options_.onMessageReplaced(int(i), copyTextMessage(list[i], text));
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
    empty_ = new AppText(options_.emptyText, emptyText, list_->viewport());
    empty_->hide();
    if (options_.actionsEnabled && options_.composer) {
        composer_ = options_.composer(this);
        if (composer_) column->addWidget(composer_);
    } else if (options_.actionsEnabled) {
        NoteInputBarOptions bar;
        QPointer<MessageThreadView> self(this);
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
        bar.pickFile = options_.pickFile;
        bar.recorder = options_.recorder;
        bar.media = options_.media;
        bar_ = new NoteInputBar(std::move(bar), this);
        bar_->setTargets(options_.editTarget, options_.replyTarget);
        column->addWidget(bar_);
    }
    rebuildRows();
}

void MessageThreadView::setOptions(MessageThreadOptions options) {
    const bool rowsChanged = options.messages != options_.messages || options.colorCode != options_.colorCode ||
                             !(options.currentAuthor == options_.currentAuthor) ||
                             options.actionsEnabled != options_.actionsEnabled;
    options_ = std::move(options);
    if (bar_) bar_->setTargets(options_.editTarget, options_.replyTarget);
    empty_->setFullText(options_.emptyText);
    if (rowsChanged) rebuildRows();
}

bool MessageThreadView::showsNameAt(int position) const {
    const auto &list = options_.messages;
    if (position < 0 || std::size_t(position) >= list.size()) return false;
    const ThreadMessage &m = list[std::size_t(position)];
    if (!options_.showOtherNames || m.author.id == options_.currentAuthor.id) return false;
    // A run of one author's notes names the author once, on its oldest note.
    const std::size_t older = std::size_t(position) + 1;
    return older >= list.size() || list[older].author.id != m.author.id;
}

QWidget *MessageThreadView::itemAt(int position) const {
    const auto found = rows_.find(position);
    return found == rows_.end() ? nullptr : found->second;
}

void MessageThreadView::rebuildRows() {
    const int scrollFromBottom = list_->verticalScrollBar()->maximum() - list_->verticalScrollBar()->value();
    const bool wasEmpty = list_->count() == 0;
    list_->clear();
    rows_.clear();
    chips_.clear();
    std::optional<qint64> lastDay;
    ListScrollState *keys = listScrollState(list_);
    keys->clearItemKeys();
    const auto &messages = options_.messages;
    std::map<QString, std::shared_ptr<VoiceItemState>> keptVoices;
    QPointer<MessageThreadView> self(this);
    const int n = int(messages.size());
    int row = 0;
    for (int position = n - 1; position >= 0; --position) {
        const ThreadMessage &m = messages[std::size_t(position)];
        const auto maker = options_.makers.find(m.kind);
        if (maker == options_.makers.end() || !maker->second) continue;
        ThreadItemContext context;
        context.message = m;
        context.currentUser = options_.currentAuthor;
        context.colorCode = options_.colorCode;
        context.canWrite = options_.actionsEnabled;
        context.showAuthorName = showsNameAt(position);
        context.maxWidth = (m.kind == ThreadMessageKind::image || m.kind == ThreadMessageKind::video) ? 450 : 500;
        context.list = list_;
        context.actions = options_.actions;
        context.media = options_.media;
        context.referenceCard = options_.referenceCard;
        context.referenceKnown = options_.referenceKnown;
        context.channelMenu = options_.channelMenu;
        context.onViewerChanged = [self](MediaViewer *viewer) {
            if (self) self->viewer_ = viewer;
        };
        context.fetchVoice = options_.fetchVoice;
        context.pool = options_.pool;
        if (m.kind == ThreadMessageKind::audio) {
            auto &voice = voices_[m.id + QLatin1Char('|') + m.address];
            if (!voice) voice = std::make_shared<VoiceItemState>();
            context.voice = voice;
            keptVoices[m.id + QLatin1Char('|') + m.address] = voice;
        }
        // The view keeps the item's local copy to itself: the thread's message stays as stored.
        context.messageChanged = [](const ThreadMessage &) {};
        QWidget *widget = maker->second(context);
        if (!widget) continue;
        if (options_.dateChips) {
            const qint64 day = localDayOf(m.createdAt);
            if (!lastDay || *lastDay != day) {
                lastDay = day;
                QWidget *chip = options_.dateChip ? options_.dateChip(m.createdAt) : makeDateChip(m.createdAt);
                if (chip) {
                    auto *chipItem = new QListWidgetItem(list_);
                    chipItem->setFlags(Qt::ItemIsEnabled);
                    list_->setItemWidget(chipItem, chip);
                    chips_.push_back(chip);
                    ++row;
                }
            }
        }
        auto *item = new QListWidgetItem(list_);
        item->setFlags(Qt::ItemIsEnabled);
        list_->setItemWidget(item, widget);
        rows_[position] = widget;
        if (!m.id.isEmpty()) keys->setItemKey(m.id, row);
        ++row;
    }
    voices_ = std::move(keptVoices);
    empty_->setVisible(list_->count() == 0 && !options_.emptyText.isEmpty());
    fitRows();
    // Newest at the bottom: a fresh thread opens there; otherwise the place from the bottom stays.
    const int fromBottom = wasEmpty ? 0 : scrollFromBottom;
    auto place = [list = QPointer<QListWidget>(list_), fromBottom] {
        if (!list) return;
        // The rows' geometry first, so the range is the new one.
        list->doItemsLayout();
        QScrollBar *bar = list->verticalScrollBar();
        bar->setValue(bar->maximum() - fromBottom);
    };
    place();
    QTimer::singleShot(0, list_, place);
}

void MessageThreadView::fitRows() {
    const int width = list_->viewport()->width();
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem *item = list_->item(i);
        QWidget *widget = list_->itemWidget(item);
        if (!widget) continue;
        const int h = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
        item->setSizeHint(QSize(width, std::max(h, 20)));
    }
    empty_->setGeometry(list_->viewport()->rect());
}

void MessageThreadView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fitRows();
    QTimer::singleShot(0, this, [self = QPointer<MessageThreadView>(this)] {
        if (self) self->fitRows();
    });
}

}  // namespace kelvaro
