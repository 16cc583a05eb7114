/*
 * Shows one property file as a card or as a table row, and handles taps, long presses and the
 * return from its pages. FileCard keeps its own state, item and look, and rebuild() replaces its
 * child widgets from them, so a change to those values shows only after a rebuild. What the user
 * does goes out through the callbacks in the context or opens a page. A missing match count passes
 * through a delay timer, a queue shared by the cards and a store query, and then a rebuild. When a
 * page closes, the file can be read again from the store.
 */
#include "features/shared/file_card.h"

#include <QCursor>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtDebug>
#include <deque>

#include "common/navigation.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/icons.h"
#include "common/widgets/profile_picture.h"
#include "data/sync/file_rules.h"
#include "data/sync/file_texts.h"
#include "data/sync/quick_search.h"
#include "features/shared/file_card_holder.h"
#include "features/shared/file_table_row.h"
#include "features/shared/routes/open_routes.h"
#include "features/shared/routes/thread_routes.h"

namespace kelvaro::file_views {

namespace {

const QColor kNotesBlue(0x21, 0x96, 0xF3);
const QString kFontFamily = QStringLiteral("IranBakhFarsi");

QFont cardFont(double size, bool bold = false) {
    return appFont(size, bold, kFontFamily);
}

// Right-to-left text in the rect, cut with an ellipsis to its width.
void drawLine(QPainter &p, const QRectF &rect, const QString &text, const QFont &font, const QColor &colour,
              Qt::Alignment align = Qt::AlignCenter) {
    // Callers may pass a rect squeezed to nothing, such as the second half of a measurement that
    // does not fit its slot; nothing is drawn then.
    if (text.isEmpty() || rect.width() <= 0) return;
    p.setFont(font);
    p.setPen(colour);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    // Absolute: a right-to-left text would otherwise swap left and right.
    QTextOption option(align | Qt::AlignAbsolute);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    p.drawText(rect, shown, option);
}

double textWidth(const QString &text, const QFont &font) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

// The customer's name, or without access a band of its size in the hidden colour: the name
// itself is never drawn, so no grab shows it.
void drawCustomer(QPainter &p, const QRectF &rect, const std::optional<QString> &name, double width,
                  const QFont &font, const QColor &visible, const QColor &hidden) {
    if (name) {
        drawLine(p, rect, *name, font, visible);
        return;
    }
    if (width <= 0) return;
    // The band's width comes from the caller and not from the name, so its length tells nothing
    // about the name. With 90 asked for and a rect 300 wide it is 90; in a rect 80 wide it shrinks
    // to 72.
    const double w = std::min(width, rect.width() - 8);
    const double h = QFontMetricsF(font).height() * 0.55;
    p.setPen(Qt::NoPen);
    p.setBrush(hidden);
    p.drawRoundedRect(QRectF(rect.center().x() - w / 2, rect.center().y() - h / 2, w, h), h / 2, h / 2);
}

// The cards waiting for their count, served one per turn of the event loop.
class MatchCountQueue : public QObject {
public:
    void add(FileCard *card) {
        waiting_.push_back(card);
        arm();
    }

private:
    // Keeps at most one zero timer pending, however many cards are added in the meantime.
    void arm() {
        if (armed_ || waiting_.empty()) return;
        armed_ = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the card runs, so that an add() made during its count can arm the
            // next turn; the arm() at the end then does nothing.
            armed_ = false;
            // Cards destroyed while waiting are skipped without using up a turn. With a dead card,
            // A and B in the queue, this turn serves A and the next one B.
            while (!waiting_.empty()) {
                const QPointer<FileCard> card = waiting_.front();
                waiting_.pop_front();
                if (!card) continue;
                card->runQueuedMatchCount();
                break;
            }
            arm();
        });
    }

    // QPointer entries turn null when a card is deleted, so a card does not have to leave the
    // queue in its destructor.
    std::deque<QPointer<FileCard>> waiting_;
    bool armed_ = false;
};

MatchCountQueue &matchCountQueue() {
    // Lives as long as the application's thread; never destroyed, as cards may queue up to the end.
    static auto *queue = new MatchCountQueue;
    return *queue;
}

}  // namespace

// No parent is passed on, so the caller has to adopt the label, as FileCardBody does with its
// location text.
AppText *ellipsizedText(const QColor &colour, const QString &text, double size) {
    TextOptions options;
    options.size = size;
    options.fontFamily = kFontFamily;
    options.maxLines = 2;
    options.ellipsis = true;
    return appTextVariant(colour, text, options);
}

// A chip for display only: clicks pass through it to the widget beneath. It is made without a
// parent, so the caller has to give it one or delete it.
RoundIconButton *buildInfoChip(AppIcon icon, const QColor &colour) {
    RoundIconButtonOptions options;
    options.radius = 14;
    options.colour = AppColors::surface;
    options.icon = icon;
    options.iconSize = 18;
    options.iconColour = colour;
    options.elevation = 0;
    options.margin = QMargins();
    auto *chip = new RoundIconButton(options);
    chip->tapEnabled = false;
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    return chip;
}

// ---- Picture area ----

FileCardImageArea::FileCardImageArea(const FileListState &state, const db::FileItem &item,
                                     const FileCardLook &look, const ImageLoader &loader, double cornerRadius,
                                     QWidget *parent)
    : QWidget(parent), radius_(cornerRadius) {
    setFixedHeight(kCardImageHeight);
    // Clicks go through the picture to the card, which handles the tap and the long press.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFace(state, item, look, loader);
}

// Works out beforehand everything paintEvent() needs, so painting runs no rules of its own. The
// age is taken at the time of this call and stays the same until the next one.
void FileCardImageArea::setFace(const FileListState &state, const db::FileItem &item, const FileCardLook &look,
                                const ImageLoader &loader) {
    look_ = look;
    label_ = item.file.label;
    placeholderColour_ = fileCardTint(look, item.file.recycleBin, item.selected, item.file.label);
    code_ = cardCodeText(item);
    age_ = fileAge(item, QDateTime::currentMSecsSinceEpoch());
    marks_ = fileCardMarks(state, item);
    unseen_ = state.account && isFileUnseenBy(item, state.account->account);
    ribbon_ = themedAssetImage(fileLabelImageName(look, item.file.label));
    const QString url = fileCoverUrl(item);
    // An unchanged address keeps the picture already loaded. A new one clears it first, so the
    // placeholder shows instead of another file's cover until the loader answers.
    if (url != coverUrl_) {
        coverUrl_ = url;
        cover_ = QPixmap();
        if (!url.isEmpty() && loader) {
            QPointer<FileCardImageArea> self(this);
            loader(url, this, [self, url](const QString &localPath) {
                // The answer may come late. If address A was asked for and the face has since
                // moved to B, coverUrl_ is B and A's picture is dropped; an empty path leaves the
                // placeholder.
                if (!self || self->coverUrl_ != url || localPath.isEmpty()) return;
                self->cover_ = QPixmap(localPath);
                self->update();
            });
        }
    }
    update();
}

void FileCardImageArea::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    // The rounded rect reaches radius_ below the widget, which puts its lower curves outside the
    // visible area.
    QPainterPath clip;
    // Rounded at the top only: the body continues the card below.
    clip.addRoundedRect(area.adjusted(0, 0, 0, radius_), radius_, radius_);
    p.setClipPath(clip);
    if (!cover_.isNull()) {
        // Scales the cover until it fills the area and lets the rest hang over evenly. A 400 by
        // 300 picture in an area of 300 by 150 becomes 300 by 225 and is drawn 37.5 above the top
        // edge.
        const QSize scaled = cover_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QPixmap shown = cover_.scaled(scaled, Qt::KeepAspectRatioByExpanding, Qt::FastTransformation);
        p.drawPixmap(QPointF((width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0), shown);
    } else {
        paintIcon(p, QRectF(area.center().x() - 40, area.center().y() - 40, 80, 80), AppIcon::image,
                  placeholderColour_);
    }
    // Marks row, left to right whatever the text direction, 5 above the bottom edge.
    const QColor surface = cardSurfaceColor(look_);
    double x = 3;
    const double y = height() - 5 - 28;
    p.setPen(Qt::NoPen);
    p.setBrush(surface);
    p.drawEllipse(QRectF(x, y, 28, 28));
    drawLine(p, QRectF(x, y, 28, 28), QString::number(age_), cardFont(14), cardPrimaryTextColor(look_));
    x += 28 + 3;
    for (const FileCardMark &mark : marks_) {
        // Marks that no longer fit whole are left out. In a width of 100 with gaps after each
        // mark, they start at 34 and 65; the next would start at 96 and is dropped.
        if (x + 28 > width()) break;
        // drawLine() leaves the text colour as the painter's pen, which would outline the circles
        // if it were not switched off again.
        p.setPen(Qt::NoPen);
        p.setBrush(surface);
        p.drawEllipse(QRectF(x, y, 28, 28));
        paintIcon(p, QRectF(x + 5, y + 5, 18, 18), mark.icon, mark.colour);
        // Without the gap the next circle touches this one, so marks can be drawn as a joined
        // group.
        x += 28 + (mark.gapAfter ? 3 : 0);
    }
    // The label ribbon with the code, centred at the top.
    const QRectF ribbon((width() - 150) / 2.0, 0, 150, 40);
    // When the image could not be had, a rounded box of 130 by 34 in the label's colour lies
    // behind the white code.
    if (!ribbon_.isNull()) {
        p.drawPixmap(ribbon, ribbon_, QRectF(ribbon_.rect()));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(fileLabelColor(label_));
        p.drawRoundedRect(ribbon.adjusted(10, 0, -10, -6), 6, 6);
    }
    drawLine(p, ribbon.adjusted(0, 0, 0, -4), code_, cardFont(22), Qt::white);
    if (unseen_) {
        const QRectF dot(width() - 5 - 12, 5, 12, 12);
        p.setBrush(surface);
        p.drawEllipse(dot);
        p.setBrush(QColor(0xF4, 0x43, 0x36));
        p.drawEllipse(dot.adjusted(2, 2, -2, -2));
    }
}

// ---- Notes strip ----

FileCardNotesStrip::FileCardNotesStrip(const db::File &file, std::function<void()> openNotes, QWidget *parent)
    : Tappable(parent) {
    setFixedHeight(30);
    setCursor(Qt::PointingHandCursor);
    // The strip is tappable itself, so a tap on it opens the notes, while the picture area lets
    // its taps through to the card.
    onTap = std::move(openNotes);
    hasNotes_ = fileHasNotes(file);
    if (hasNotes_) {
        summary_ = fileNotesSummary(file);
        for (const QString &picture : summary_.authorPictures) {
            auto *avatar = new PersonAvatar(picture, 22, 22, AvatarBorder{AppColors::surface, 0.5}, this);
            // The avatars let clicks through, so the strip reacts over its whole width.
            avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
            avatars_.push_back(avatar);
        }
        // The first author's picture lies on top.
        for (auto it = avatars_.rbegin(); it != avatars_.rend(); ++it) (*it)->raise();
    }
}

// Each avatar is 22 wide but sits 12 further left than the one before, so neighbours overlap by
// 10. In a strip 200 wide they start at 178, 166 and 154.
void FileCardNotesStrip::resizeEvent(QResizeEvent *) {
    for (std::size_t i = 0; i < avatars_.size(); ++i) {
        avatars_[i]->move(width() - 22 - static_cast<int>(12 * i), (height() - 22) / 2);
    }
}

// Without notes the strip invites the user to write one; otherwise it shows the count beside the
// authors' pictures. The avatars are child widgets and draw themselves.
void FileCardNotesStrip::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!hasNotes_) {
        paintIcon(p, QRectF(width() - 18, (height() - 18) / 2.0, 18, 18), AppIcon::messageBulleted, kNotesBlue);
        const QFont font = cardFont(16);
        // The 2 spare pixels keep drawLine() from cutting a text that only just fits its measured
        // width.
        const double w = textWidth(QStringLiteral("یادداشت جدید"), font) + 2;
        drawLine(p, QRectF(width() - 18 - 5 - w, 0, w, height()), QStringLiteral("یادداشت جدید"), font, kNotesBlue);
        paintIcon(p, QRectF(0, (height() - 16) / 2.0, 16, 16), AppIcon::chevronLeft, kNotesBlue);
        return;
    }
    const QFont font = cardFont(14);
    const QString text = QString::number(summary_.count) + QStringLiteral(" یادداشت");
    const double w = textWidth(text, font) + 2;
    // The count starts this far in from the right edge, the side where resizeEvent() stacks the
    // avatars.
    const double right = summary_.textRightOffset();
    drawLine(p, QRectF(width() - right - w, 5, w, height() - 10), text, font, kNotesBlue, Qt::AlignRight | Qt::AlignVCenter);
    paintIcon(p, QRectF(0, (height() - 18) / 2.0, 18, 18), AppIcon::chevronLeft, kNotesBlue);
}

// ---- Body ----

FileCardBody::FileCardBody(const FileListState &state, const db::FileItem &item, const FileCardLook &look,
                           std::function<void()> openNotes, bool inBinFlag, bool selected, QWidget *parent)
    : QWidget(parent), look_(look) {
    setFixedHeight(kCardBodyHeight);
    // Access decides both the name and the location text. Without it customer_ stays empty, which
    // is what makes drawCustomer() paint the band instead of a name.
    const bool access = listSeesCustomer(state, item.file);
    if (access) customer_ = sync::fileCustomerName(item);
    measures_ = fileCardMeasures(item);
    prices_ = filePriceRows(item);
    location_ = sync::fileLocationText(item, access);
    footer_ = fileCardFooter(state, item);
    separator_ = fileCardTint(look, inBinFlag, selected, item.file.label);
    // Location, agent picture and notes are child widgets, while the remaining rows are painted.
    // resizeEvent() therefore has to place these three in the gaps that paintEvent() leaves.
    locationView_ = ellipsizedText(accentColor(look), location_, baseFontSize(look) - 4);
    locationView_->setParent(this);
    locationView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (footer_.showsAgent) {
        agentAvatar_ = new PersonAvatar(footer_.picture, 25, 25, AvatarBorder{cardSurfaceColor(look), 0.5}, this);
        agentAvatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    notes_ = new FileCardNotesStrip(item.file, std::move(openNotes), this);
}

// The offsets repeat the running y of paintEvent(): the location starts at 131, the footer at 164
// and the avatar 2 lower at 166. A row height changed in one of the two methods has to be changed
// in the other.
void FileCardBody::resizeEvent(QResizeEvent *) {
    const int inner = width() - 6;
    // band 32, measures 32, sep, price 32, sep, price 32, sep, location 32, sep, footer 30, sep, notes 30
    locationView_->setGeometry(3, 32 + 32 + 1 + 32 + 1 + 32 + 1, inner, 32);
    if (agentAvatar_) agentAvatar_->move(3 + inner - 25, 32 + 32 + 1 + 32 + 1 + 32 + 1 + 32 + 1 + 2);
    // The notes strip is measured from the bottom and ends 4 above it, so it does not follow the
    // sum of the rows.
    notes_->setGeometry(3, kCardBodyHeight - 30 - 4, inner, 30);
}

void FileCardBody::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double left = 3;
    const double inner = width() - 6;
    double y = 0;
    // Customer band, rounded at the bottom.
    {
        QPainterPath band;
        const QRectF r(left, y, inner, 32);
        // The rounded rect starts 8 above the band and is cut back to the band's own box, which
        // removes the upper curves and leaves square top corners.
        band.addRoundedRect(r.adjusted(0, -8, 0, 0), 8, 8);
        p.setPen(Qt::NoPen);
        p.fillPath(band.intersected([&] {
            QPainterPath box;
            box.addRect(r);
            return box;
        }()),
                   cardSurfaceColor(look_));
        const QFont font = cardFont(18);
        // The width matters only for the hidden band; a known name is drawn across the whole rect.
        const double nameWidth = customer_ ? 0 : 90;
        drawCustomer(p, r, customer_, nameWidth, font, cardPrimaryTextColor(look_), hiddenNameColor(look_));
        y += 32;
    }
    const QFont valueFont = cardFont(baseFontSize(look_), true);
    const QFont labelFont = cardFont(cardLabelFontSize(look_));
    const QColor valueColour = accentColor(look_);
    const QColor labelColour = cardLabelColor(look_);
    // Measurements, spaced evenly; the first at the right.
    if (!measures_.empty()) {
        // Each measurement gets an equal slot and is centred in it. With inner 300 and three pairs
        // a slot is 100, and the second slot's right edge is 203. A first part of 20 and a second
        // of 40 make 62 with the gap, so drawing starts at 184: the first fills 164 to 184, the
        // second 122 to 162, leaving 19 on both sides.
        const double slot = inner / static_cast<double>(measures_.size());
        for (std::size_t i = 0; i < measures_.size(); ++i) {
            const FileCardPair &pair = measures_[i];
            const double slotRight = left + inner - slot * static_cast<double>(i);
            const double vw = textWidth(pair.value, valueFont);
            const double ww = textWidth(pair.word, labelFont);
            const double total = std::min(vw + 2 + ww, slot);
            double x = slotRight - (slot - total) / 2;
            const QString &first = pair.valueFirst ? pair.value : pair.word;
            const QString &second = pair.valueFirst ? pair.word : pair.value;
            const QFont &firstFont = pair.valueFirst ? valueFont : labelFont;
            const QFont &secondFont = pair.valueFirst ? labelFont : valueFont;
            const QColor &firstColour = pair.valueFirst ? valueColour : labelColour;
            const QColor &secondColour = pair.valueFirst ? labelColour : valueColour;
            const double fw = std::min(textWidth(first, firstFont), total);
            drawLine(p, QRectF(x - fw, y, fw, 32), first, firstFont, firstColour);
            x -= fw + 2;
            // The second part gets at most what is left up to the slot's left edge, and never a
            // negative width, so a long pair is cut instead of running into its neighbour.
            const double sw = std::max(0.0, std::min(textWidth(second, secondFont), x - (slotRight - slot)));
            drawLine(p, QRectF(x - sw, y, sw, 32), second, secondFont, secondColour);
        }
    }
    // The row's height is used up even without measurements, because the child widgets below sit
    // at fixed offsets.
    y += 32;
    // separator and priceRow share y by reference and move it on, so the order of the calls below
    // is the layout itself.
    auto separator = [&] {
        p.fillRect(QRectF(left, y, inner, 1), separator_);
        y += 1;
    };
    auto priceRow = [&](const FilePriceRow &row) {
        // The label takes the right quarter and the value the other three, so neither can run into
        // the other.
        const double labelWidth = inner / 4;
        drawLine(p, QRectF(left + inner - labelWidth, y, labelWidth, 32), row.label, labelFont, labelColour,
                 Qt::AlignRight | Qt::AlignVCenter);
        drawLine(p, QRectF(left, y, inner - labelWidth, 32), row.value, valueFont, valueColour,
                 Qt::AlignLeft | Qt::AlignVCenter);
        y += 32;
    };
    separator();
    priceRow(prices_.first);
    separator();
    priceRow(prices_.second);
    separator();
    y += 32;  // the location view
    separator();
    // Footer: the agent at the right when shown, the date at the left.
    const QFont small = cardFont(12);
    if (footer_.showsAgent) {
        // Leaves room for the avatar of 25 and a gap of 5. In a card 306 wide the name runs from
        // 153 to 273 and the date keeps 3 to 153.
        const double nameRight = left + inner - 25 - 5;
        drawLine(p, QRectF(left + inner / 2, y, nameRight - left - inner / 2, 30), footer_.name, small, labelColour,
                 Qt::AlignRight | Qt::AlignVCenter);
    }
    drawLine(p, QRectF(left, y, inner / 2, 30), footer_.date, small, labelColour, Qt::AlignLeft | Qt::AlignVCenter);
    y += 30;
    separator();
}

// ---- Card ----

FileCard::FileCard(FileCardContextRef context, const FileListState &state, const db::FileItem &item, int index,
                   const FileCardLook &look, bool rowMode, QWidget *parent)
    : Tappable(parent),
      context_(std::move(context)),
      state_(state),
      item_(item),
      index_(index),
      look_(look),
      rowMode_(rowMode) {
    // The height is set once, as setItem() cannot change a card into a row or back.
    setFixedHeight(rowMode ? kRowHeight : kCardImageHeight + kCardBodyHeight);
    onTap = [this] { tap(); };
    onLongPress = [this] { longPress(QCursor::pos()); };
    countTimer_ = new QTimer(this);
    countTimer_->setSingleShot(true);
    countTimer_->setInterval(kMatchCountDelayMs);
    connect(countTimer_, &QTimer::timeout, this, [this] {
        // Checked again because the item may have changed during the delay. countQueued_ keeps the
        // card from standing in the queue twice.
        if (!needsMatchCount() || countQueued_) return;
        countQueued_ = true;
        matchCountQueue().add(this);
    });
    // Comes last: rebuild() ends by scheduling the count, which does nothing while there is no
    // timer.
    rebuild();
}

// Can put another file into the same card. A count already pending stays pending and, when its
// turn comes, is made for the file then shown.
void FileCard::setItem(const FileListState &state, const db::FileItem &item, int index, const FileCardLook &look) {
    state_ = state;
    item_ = item;
    index_ = index;
    look_ = look;
    rebuild();
}

// The old children are deleted at once, so no pointer to image_, body_ or row_ may be kept across
// this call. The pointers are reset because one mode leaves some of them unused, and layoutFace()
// tells by null which exist.
void FileCard::rebuild() {
    delete image_;
    delete body_;
    delete row_;
    image_ = nullptr;
    body_ = nullptr;
    row_ = nullptr;
    // The children keep this callback, so it holds a guarded pointer and does nothing once the
    // card is gone.
    QPointer<FileCard> self(this);
    auto notes = [self] {
        if (self) openFileNotes(*self);
    };
    if (rowMode_) {
        row_ = new FileTableRow(state_, item_, look_, notes, this);
        row_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // A child added to a parent that is already on screen stays hidden until it is shown,
        // which is the usual case after setItem().
        row_->show();
    } else {
        const ImageLoader loader = context_ ? context_->loadPicture : ImageLoader();
        image_ = new FileCardImageArea(state_, item_, look_, loader, cardCornerRadius(look_), this);
        body_ = new FileCardBody(state_, item_, look_, notes, binned(), item_.selected, this);
        image_->show();
        body_->show();
    }
    // The card's own size does not change in a rebuild, so no resize event would place the new
    // children.
    layoutFace();
    setAccessibleName(sync::fileCodeText(item_));
    update();
    scheduleMatchCount();
}

// Counting is for live files outside the bin and outside a match list. A trade code above 8 is an
// archived one, so code 8 can still count and 9 cannot. Without a local store there is nothing to
// ask.
bool FileCard::needsMatchCount() const {
    return context_ && context_->local && item_.file.tradeType <= 8 && !item_.file.matchCount &&
           state_.pageType != FileListPageType::match && state_.status != FileListStatus::binMode && !binned();
}

bool FileCard::matchCountPending() const {
    return countQueued_ || (countTimer_ && countTimer_->isActive());
}

// A running delay is left alone, so several rebuilds in a row still lead to one count, timed from
// the first of them.
void FileCard::scheduleMatchCount() {
    if (!countTimer_ || !needsMatchCount() || matchCountPending()) return;
    countTimer_->start();
}

void FileCard::runQueuedMatchCount() {
    // Cleared before anything else; left set, it would stop the timer from ever queueing this card
    // again.
    countQueued_ = false;
    if (!needsMatchCount()) return;
    // Only a card in view counts; one made next to the view waits until it is scrolled in.
    if (!isVisible() || visibleRegion().isEmpty()) {
        // Goes back through timer and queue, so an unseen card asks again after each delay instead
        // of holding up the cards behind it.
        countTimer_->start();
        return;
    }
    countMatches();
}

void FileCard::countMatches() {
    if (!context_ || !context_->local) return;
    const std::optional<std::int64_t> count = FileCardHolder(context_->local).countMatches(item_.file);
    // Without an answer the card stays as it is; a later rebuild() may schedule another try.
    if (!count) return;
    // A file without prices counts 0 without a query; the card keeps that too.
    item_.file.matchCount = *count;
    // The id and the context are copied first and the callback comes last, because its receiver
    // may replace this card's item or delete the card; no member is touched after it.
    const db::Id id = item_.file.id;
    const FileCardContextRef context = context_;
    rebuild();
    if (context->callbacks.matchCounted) context->callbacks.matchCounted(id, *count);
}

QColor FileCard::backgroundColour() const {
    return cardBackgroundColor(look_, binned(), item_.selected, item_.visitResult, item_.file.label);
}

void FileCard::layoutFace() {
    if (row_) row_->setGeometry(0, (height() - kRowCellHeight) / 2, width(), kRowCellHeight);
    if (image_) image_->setGeometry(0, 0, width(), kCardImageHeight);
    if (body_) body_->setGeometry(0, kCardImageHeight, width(), kCardBodyHeight);
}

void FileCard::paintEvent(QPaintEvent *) {
    // In row mode the card leaves the painting to its child row.
    if (rowMode_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(backgroundColour());
    const double r = cardCornerRadius(look_);
    p.drawRoundedRect(QRectF(rect()), r, r);
}

void FileCard::resizeEvent(QResizeEvent *) {
    layoutFace();
}

// A match list goes before selection mode, and both go before opening the page. Each of the first
// two returns even when its callback is missing, so a tap there never opens the details. The card
// does not change its own selection: it reports its index and the wanted state.
void FileCard::tap() {
    if (state_.matchSource) {
        if (context_ && context_->callbacks.visitMenu) context_->callbacks.visitMenu(*this);
        return;
    }
    if (state_.selectionMode) {
        if (context_ && context_->callbacks.selectionSet) context_->callbacks.selectionSet(index_, !item_.selected);
        return;
    }
    openFileDetailsFromCard(*this);
}

// Match lists and chat lists have no long press. In selection mode it reports a toggle for this
// index; otherwise it asks for the menu at the pointer's position.
void FileCard::longPress(const QPoint &globalPosition) {
    if (state_.matchSource || state_.status == FileListStatus::chatMode) return;
    if (state_.selectionMode) {
        if (context_ && context_->callbacks.selectionToggled) context_->callbacks.selectionToggled(index_);
        return;
    }
    if (context_ && context_->callbacks.menu) context_->callbacks.menu(*this, globalPosition);
}

// ---- Opening pages ----

std::vector<db::FilterItem> detailsFiltersOf(const FileListState &state) {
    // Works on a copy, so the list's own filters stay untouched while its modes become extra
    // entries after them. A list in bin mode with label code 3 gains status.delete = true and
    // label = 3; a label code of 0 adds nothing.
    std::vector<db::FilterItem> filters = state.filters;
    auto add = [&filters](const QString &key, const QString &value) {
        db::FilterItem item;
        item.key = key;
        item.value.value1 = value;
        item.enabled = true;
        filters.push_back(item);
    };
    if (state.status == FileListStatus::binMode) add(QStringLiteral("status.delete"), QStringLiteral("true"));
    if (state.status == FileListStatus::pinMode) add(QStringLiteral("status.pin"), QStringLiteral("true"));
    if (state.labelCode && *state.labelCode > 0) add(QStringLiteral("label"), QString::number(*state.labelCode));
    if (state.status == FileListStatus::isPrivateMode) {
        add(QStringLiteral("status.is_private"), QStringLiteral("true"));
        // The agent entry is added even when no agent is set, and then carries an empty text.
        add(QStringLiteral("agent_id"), state.privateAgentId ? QString::number(*state.privateAgentId) : QString());
    }
    return filters;
}

routes::FileDetailsArgs fileDetailsArgsFromCard(const FileListState &state, const db::FileItem &item) {
    routes::FileDetailsArgs args;
    args.channelPage = false;
    args.page = 1;
    // A chat list passes no filters, order or page of its own: currentId is -1 and the file is the
    // first in the list, not the tapped item. With an empty list fileId keeps its default.
    if (state.status == FileListStatus::chatMode) {
        args.currentId = -1;
        if (!state.files.empty()) args.fileId = static_cast<std::int64_t>(state.files.front().file.id);
        return args;
    }
    args.filters = detailsFiltersOf(state);
    args.currentId = static_cast<std::int64_t>(item.file.id);
    args.tradeType = state.tradeType;
    args.propertyType = state.propertyType;
    args.orderField = state.orderField;
    args.orderType = state.orderType;
    args.keyword = state.searchQuery;
    args.page = state.page;
    args.pageType = state.pageType;
    if (state.matchSource) {
        args.matchTag = state.visitTab;
        // The source file goes by its serverId, whereas currentId above takes the id of the tapped
        // file; the two must not be mixed up.
        args.matchFileId = state.matchSource->file.serverId;
    }
    if (state.pageType == FileListPageType::kelvaro) args.kelvaroName = state.pageTitle;
    if (state.binderColor) args.kelvaroColor = QString::number(*state.binderColor);
    return args;
}

void openFileDetailsFromCard(FileCard &card) {
    const FileListState &state = card.listState();
    const db::FileItem &item = card.item();
    // On the desktop a file opened from this kind of page names its tab after the file's code,
    // with the label code passed along as text.
    if (inDesktopMode() && state.pageType == FileListPageType::kelvaro) {
        labelHostTabAfterFrame(&card, sync::fileCodeText(item), QString::number(item.file.label),
                               QStringLiteral("file"));
    }
    const routes::FileDetailsArgs args = fileDetailsArgsFromCard(state, item);
    PageCallbacks callbacks;
    if (state.status != FileListStatus::chatMode) {
        QPointer<FileCard> self(&card);
        // Shared by both callbacks, which outlive this function. A text result is passed to
        // fileReturned and sets the flag, so closing does not read the store as well. This needs
        // onResult to come before onClosed; a result of another type leaves the flag unset, and
        // closing then refreshes the card.
        auto returned = std::make_shared<bool>(false);
        callbacks.onResult = [self, returned](const QVariant &result) {
            if (!self || result.typeId() != QMetaType::QString) return;
            *returned = true;
            const FileCardContextRef context = self->context();
            if (context && context->callbacks.fileReturned) context->callbacks.fileReturned(result.toString());
        };
        callbacks.onClosed = [self, returned] {
            if (self && !*returned) refreshFileFromStore(*self);
        };
    }
    routes::openFileDetails(&card, args, std::move(callbacks));
}

// Reads the file again, updates the card first, then tells the list and last asks for a refresh by
// server id. If the store has no such file any more, the card keeps what it shows.
void refreshFileFromStore(FileCard &card) {
    const FileCardContextRef context = card.context();
    if (!context || !context->local) return;
    const FileCardHolder cards(context->local);
    const std::optional<db::FileItem> fresh = cards.readAgain(card.item(), card.listState());
    if (!fresh) return;
    const FileListState state = card.listState();
    const db::FileItem item = *fresh;
    // itemRefreshed may delete the card, so the pointer is checked again before the last step; the
    // context and the item are local copies and remain usable. A file without a serverId has
    // nothing to be asked for and stops here.
    QPointer<FileCard> self(&card);
    card.setItem(state, item, card.index(), cards.look());
    if (context->callbacks.itemRefreshed) context->callbacks.itemRefreshed(item);
    if (self && item.file.serverId && context->callbacks.fileRefreshRequested) {
        context->callbacks.fileRefreshRequested(*item.file.serverId);
    }
}

// Uses the same arguments as openFileNotes(), so the text and the opened page describe the same
// file.
QString fileNotesQueryText(const db::File &file) {
    return routes::routeText(routes::fileNotesArgs(file));
}

void openFileNotes(FileCard &card) {
    QPointer<FileCard> self(&card);
    PageCallbacks callbacks;
    // The notes page returns no result, so closing it leads to a fresh read, which brings the
    // strip's count and pictures up to date.
    callbacks.onClosed = [self] {
        if (self) refreshFileFromStore(*self);
    };
    routes::openFileNotes(&card, routes::fileNotesArgs(card.item().file), std::move(callbacks));
}

}  // namespace kelvaro::file_views
