/*
 * Shows one file as a scrolling column of blocks. A planning step lists which rows the file calls
 * for, and a factory then makes a widget per planned row, where a null result drops the row
 * together with its gap. Replacing the file reloads the field rows, empties the chip cache and
 * rebuilds the whole column. The convertible location row carries a slider: its track only paints,
 * the row feeds the track's mouse events into a small model, and the view ignores the wheel while
 * the thumb is held.
 */
#include "features/shared/file_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "common/color_utils.h"
#include "common/jalali.h"
#include "common/text_format.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chat/chat_text_block.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/map/location_preview_map.h"
#include "common/widgets/media/media_viewer.h"
#include "common/widgets/option_chips.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_record/type_names.h"
#include "platform/shell_links.h"

namespace kelvaro::file_views {

namespace {

// Used for the map one coordinate at a time, when neither the file's place nor the account's has
// it.
constexpr double kDefaultLat = 35.7219;
constexpr double kDefaultLng = 51.3347;

bool isRequestTrade(std::int64_t code) {
    return (code >= 5 && code <= 8) || (code >= 13 && code <= 16);
}

QString toggleTitle(const db::FormToggle &toggle, bool request) {
    if (request && toggle.requestTitle && !toggle.requestTitle->isEmpty()) return *toggle.requestTitle;
    return toggle.title.value_or(QString());
}

// A whole number above 0, else none.
std::optional<qint64> positiveWhole(const QString &text) {
    bool ok = false;
    // Grouping commas go first, so 1,250 reads as 1250; an empty text, a fraction or two numbers
    // in one text do not parse and give none.
    const qint64 n = QString(text).remove(QLatin1Char(',')).toLongLong(&ok);
    if (!ok || n <= 0) return std::nullopt;
    return n;
}

QString amountText(qint64 n, bool grouped) {
    return grouped ? formatThousands(n) : QString::number(n);
}

qint64 towards(qint64 from, qint64 to, double x) {
    // Only the distance is scaled and rounded, then added or taken away: from 100 to 40 at 0.25
    // the step is 15 and the result 85. The caller passes x between 0 (stay at from) and 1 (arrive
    // at to).
    const qint64 step = qint64(std::llround(double(std::llabs(from - to)) * x));
    return to >= from ? from + step : from - step;
}

QString bannerText(FileViewRowKind kind) {
    return kind == FileViewRowKind::binBanner ? QStringLiteral("این فایل به سطل آشغال منتقل شده است!")
                                              : QStringLiteral("این فایل پیش نویس است!");
}

QColor bannerColour() {
    return nightMode() ? AppColors::nightSteel : AppColors::red50;
}

// The child is taken over by the box through its layout. The box itself comes back without a
// parent, so the caller has to place it in a layout for it to be owned.
QWidget *boxed(QWidget *child, QColor fill, QMargins padding) {
    auto *box = new QWidget;
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, fill);
    box->setPalette(p);
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(padding);
    l->setSpacing(0);
    l->addWidget(child);
    return box;
}

QWidget *locationBlock(const QString &text, QColor fill) {
    TextOptions o;
    o.size = 16;
    o.bold = true;
    o.lineHeight = 1.4;
    o.alignment = Qt::AlignCenter;
    return boxed(appText(text, o), fill, QMargins(8, 8, 8, 8));
}

}  // namespace

// The order of the pushes is the order on screen. The index is a grid row for fields and a
// position in formCards for cards; elsewhere it is 0. The hashtags row is planned unconditionally,
// and makeRow drops it when there are no names.
std::vector<FileViewRow> fileViewRowPlan(const FileViewRows &rows, const db::File &file) {
    std::vector<FileViewRow> out;
    // A type the form structure has no card for still shows what the file itself holds; only
    // the field grid and the chip cards need cards.
    if (file.recycleBin) out.push_back({FileViewRowKind::binBanner, 0});
    if (file.draft) out.push_back({FileViewRowKind::draftBanner, 0});
    out.push_back({FileViewRowKind::header, 0});
    out.push_back({FileViewRowKind::type, 0});
    if (!rows.formCards.empty())
        for (int k = 0; k < rows.rowCount; ++k) out.push_back({FileViewRowKind::fields, k});
    if (rows.convertible || !rows.locationText.isEmpty()) out.push_back({FileViewRowKind::location, 0});
    // Starts at 1: the first card gets no chip row, while the index still counts from the full
    // list so that it matches the chip cache.
    for (int i = 1; i < int(rows.formCards.size()); ++i) out.push_back({FileViewRowKind::card, i});
    out.push_back({FileViewRowKind::hashtags, 0});
    if (!rows.description.isEmpty()) out.push_back({FileViewRowKind::description, 0});
    if (rows.mapShown) out.push_back({FileViewRowKind::map, 0});
    if (file.documents && !file.documents->isEmpty()) out.push_back({FileViewRowKind::documents, 0});
    out.push_back({FileViewRowKind::endGap, 0});
    return out;
}

// Pairs the fields two to a row. With an odd count the lone field goes into the row before the
// last, so that the last row is full: 7 gives 0-1, 2-3, 4 alone, 5-6, and 3 gives 0 alone, then
// 1-2. A single field stands alone, and -1 marks an empty half.
std::vector<FieldPair> fieldGridRows(int count) {
    std::vector<FieldPair> out;
    if (count <= 0) return out;
    const int rows = (count + 1) / 2;
    for (int k = 0; k < rows; ++k) {
        if (count % 2 == 1 && count > 1 && k == rows - 2) {
            out.push_back({count - 3, -1});
        } else if (count % 2 == 1 && count > 1 && k == rows - 1) {
            out.push_back({count - 2, count - 1});
        } else {
            out.push_back({2 * k, 2 * k + 1 < count ? 2 * k + 1 : -1});
        }
    }
    return out;
}

// Collects the chip texts in form order: a toggle's own title, then its attached toggles, then its
// attached inputs, with the card's stepper last. Attached entries are tested on their own values,
// so they can appear when the toggle itself has none.
QStringList cardChipLines(const db::FormCard &card, const db::FileItem &item) {
    QStringList out;
    const bool request = isRequestTrade(item.file.tradeType);
    const std::int64_t trade = item.file.tradeType;
    auto inputChip = [&](const db::FormInput &input) {
        const std::optional<qint64> n = positiveWhole(sync::fileRangeText(item, input));
        if (!n) return;
        out << sync::inputTitleForTrade(input, trade) + QLatin1Char(' ') + amountText(*n, input.currency);
    };
    for (const auto &t : card.toggles.items()) {
        if (!t) continue;
        const QString parent = t->parentKey.value_or(QString());
        // Toggles under these two parents are listed without looking at the file's value, and
        // their attached entries are skipped.
        if (parent == u"hashtag" || parent == u"district") {
            out << toggleTitle(*t, request);
            continue;
        }
        if (!sync::fileRangeText(item, *t).isEmpty()) out << toggleTitle(*t, request);
        for (const auto &a : t->attachedToggles.items())
            if (a && !sync::fileRangeText(item, *a).isEmpty()) out << toggleTitle(*a, request);
        for (const auto &in : t->attachedInputs.items()) {
            if (!in || in->parentKey.value_or(QString()) == u"tenant") continue;
            if (in->key.value_or(QString()).contains(QStringLiteral("price"))) continue;
            inputChip(*in);
        }
    }
    if (const std::shared_ptr<db::FormInput> stepper = card.stepperId.target()) {
        if (const std::optional<qint64> n = positiveWhole(sync::fileRangeText(item, *stepper)))
            out << stepper->title.value_or(QString()) + QLatin1Char(' ') + QString::number(*n);
    }
    return out;
}

QStringList hashtagChipLines(const db::File &file) {
    // Both fields must be present: names without a hashtags value give no chips. Parts left empty
    // between two separators, or after a trailing one, are dropped below.
    if (!file.hashtags || file.hashtags->isEmpty() || !file.hashtagNames) return {};
    QStringList out;
    for (const QString &name : file.hashtagNames->split(QStringLiteral("#,#,#,#")))
        if (!name.isEmpty()) out << name;
    return out;
}

// ---- Rent conversion ----

RentConversion RentConversion::forFile(const db::File &file) {
    // Missing prices count as 0. The amounts start at price1 and price2, while price3 and price4
    // are the other end that convertAt blends towards.
    RentConversion c;
    c.price1 = file.price1.value_or(0);
    c.price2 = file.price2.value_or(0);
    c.price3 = file.price3.value_or(0);
    c.price4 = file.price4.value_or(0);
    c.mortgage = c.price1;
    c.rent = c.price2;
    return c;
}

void RentConversion::layout(double width) {
    trackWidth = width - 30;
    // The largest left edge the thumb can take. In a narrow row this is negative, hence the inner
    // max below: std::clamp needs an upper bound that is not under the lower one.
    largest = width - 30 - kThumbWidth;
    position = std::clamp(position, 0.0, std::max(0.0, largest));
}

bool RentConversion::press(double x, double y) {
    // Without room to move there is nothing to convert over.
    if (!hasRange()) return false;
    // Tests against the thumb alone, in track coordinates; 60 is the fixed height ConversionTrack
    // sets, so the two have to change together.
    const double top = (60 - kThumbHeight) / 2;
    if (x < position || x > position + kThumbWidth || y < top || y > top + kThumbHeight) return false;
    dragging = true;
    startPointer = x;
    startThumb = position;
    return true;
}

bool RentConversion::move(double x) {
    if (!dragging) return false;
    // The thumb moves by the pointer's travel since the press, so it does not jump to the pointer:
    // grabbed at 110 with the thumb at 100, a pointer at 130 gives 120.
    position = std::clamp(startThumb + (x - startPointer), 0.0, largest);
    convertAt(position);
    return true;
}

// True only for the call that ends a drag, which lets the caller react once when both a release
// and a lost grab arrive.
bool RentConversion::release() {
    if (!dragging) return false;
    dragging = false;
    return true;
}

// Maps the thumb to a whole percent of the span, then blends the two price pairs. The right end
// gives price1 and price2, the left end price3 and price4. With largest 300 and pos 75 the percent
// is 25 and x is 0.75, so price1 100 and price3 500 give a mortgage of 400. Without a span the
// amounts stay as they are.
void RentConversion::convertAt(double pos) {
    const double span = double(std::llround(largest + 60)) - 60;
    if (span <= 0) return;
    const double percent = std::round((double(std::llround(pos + 60)) - 60) / span * 100);
    const double x = (100 - percent) / 100;
    mortgage = towards(price1, price3, x);
    rent = towards(price2, price4, x);
}

QColor conversionThumbColour(bool dragging) {
    if (nightMode()) return dragging ? QColor(0x0d, 0x47, 0xa1) : QColor(0x60, 0x7d, 0x8b);
    const auto &t = kitStyle().cardTemplate;
    return scaleHexColor(t ? t->shade200 : QString(), dragging ? 0.4 : 0.7);
}

namespace {

// Paints the line and the thumb from a model it only refers to. The model belongs to
// RentConversionRow and must outlive every paint, and a change shows after the row calls update().
// Dragging is handled by the row's event filter, not here.
class ConversionTrack : public QWidget {
public:
    ConversionTrack(const RentConversion &model, QColor accent) : model_(model), accent_(accent) {
        setFixedHeight(60);
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(accent_, 2));
        p.drawLine(QPointF(0, height() / 2.0), QPointF(width(), height() / 2.0));
        const QRectF thumb(model_.position, (height() - RentConversion::kThumbHeight) / 2,
                           RentConversion::kThumbWidth, RentConversion::kThumbHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(conversionThumbColour(model_.dragging));
        p.drawRoundedRect(thumb, 22.5, 22.5);
        p.setPen(Qt::white);
        p.setFont(appFont(14));
        p.drawText(thumb, Qt::AlignCenter, QStringLiteral("<-- بکشـید -->"));
    }

private:
    const RentConversion &model_;
    QColor accent_;
};

}  // namespace

RentConversionRow::RentConversionRow(const db::File &file, QColor cardColour, QColor accentColour,
                                     const QString &locationText, std::function<void(bool)> lock, QWidget *parent)
    : QWidget(parent),
      model_(RentConversion::forFile(file)),
      lock_(std::move(lock)),
      card_(cardColour),
      accent_(accentColour) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    pair_ = new InfoPairRow(cardColour, QStringLiteral("مبلغ رهن"), formatThousands(model_.mortgage),
                            QStringLiteral("مبلغ اجاره"), formatThousands(model_.rent));
    column->addWidget(pair_);
    auto *slider = new QWidget;
    auto *sl = new QVBoxLayout(slider);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(10);
    TextOptions title;
    title.size = 18;
    title.bold = true;
    title.colour = accentColour;
    title.alignment = Qt::AlignCenter;
    sl->addWidget(appText(QStringLiteral("تبدیل رهن و اجاره"), title));
    track_ = new ConversionTrack(model_, accentColour);
    // Installed before the track is laid out, since its resize events are what give the model its
    // width.
    track_->installEventFilter(this);
    sl->addWidget(track_);
    column->addWidget(boxed(slider, cardColour, QMargins(15, 10, 15, 10)));
    if (!locationText.isEmpty()) column->addWidget(locationBlock(locationText, cardColour));
}

void RentConversionRow::showAmounts() {
    auto *fresh = new InfoPairRow(card_, QStringLiteral("مبلغ رهن"),
                                  formatThousands(model_.mortgage), QStringLiteral("مبلغ اجاره"),
                                  formatThousands(model_.rent));
    if (auto *l = qobject_cast<QVBoxLayout *>(layout())) {
        l->replaceWidget(pair_, fresh);
        pair_->deleteLater();
        pair_ = fresh;
    }
}

bool RentConversionRow::eventFilter(QObject *watched, QEvent *event) {
    if (watched != track_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Resize:
            // The track is the row's width less the slider block's padding of 15 each side.
            model_.layout(track_->width() + 30);
            break;
        case QEvent::MouseButtonPress: {
            auto *m = static_cast<QMouseEvent *>(event);
            // A press beside the thumb is refused by the model and falls through to the usual
            // handling; a hit takes the lock before the first move.
            if (model_.press(m->position().x(), m->position().y())) {
                if (lock_) lock_(true);
                track_->update();
                return true;
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *m = static_cast<QMouseEvent *>(event);
            const qint64 before = model_.mortgage + model_.rent * 3;
            if (model_.move(m->position().x())) {
                if (model_.mortgage + model_.rent * 3 != before) showAmounts();
                track_->update();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
        // A grab can be lost without a release, and the lock would then stay on. When both events
        // come, release() answers true for the first only, so lock_ gets a single false.
        case QEvent::UngrabMouse:
            if (model_.release()) {
                if (lock_) lock_(false);
                track_->update();
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- The view ----

FileView::FileView(FileViewInputs inputs, QWidget *parent) : QScrollArea(parent), inputs_(std::move(inputs)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body_ = new QWidget;
    column_ = new QVBoxLayout(body_);
    column_->setContentsMargins(3, 0, 3, 0);
    column_->setSpacing(0);
    setWidget(body_);
    viewport()->setAutoFillBackground(false);
    body_->setAutoFillBackground(false);
    loadFileFieldRows(rows_, inputs_.item, inputs_.forms, inputs_.scope);
    rebuild();
}

void FileView::setFile(const db::FileItem &item) {
    inputs_.item = item;
    // rebuild checks the cache only by its size, so without this a new file with the same number
    // of cards would show the old file's chips.
    chipCache_.clear();
    loadFileFieldRows(rows_, inputs_.item, inputs_.forms, inputs_.scope);
    rebuild();
}

bool FileView::eventFilter(QObject *watched, QEvent *event) {
    // The object name is how the avatar is recognised; makeRow sets it. The release is consumed
    // even when no callback was given.
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == u"fileViewAvatar") {
        if (inputs_.personTapped) inputs_.personTapped(inputs_.item);
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

void FileView::setLocked(bool locked) {
    locked_ = locked;
    if (inputs_.lock) inputs_.lock(locked);
}

void FileView::wheelEvent(QWheelEvent *event) {
    if (locked_) {
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

void FileView::rebuild() {
    // A type without cards asks again on every rebuild.
    if (rows_.formCards.empty()) loadFileFieldRows(rows_, inputs_.item, inputs_.forms, inputs_.scope);
    // Deletion is deferred, so a widget whose event is still being handled is not destroyed under
    // it.
    clearLayout(column_, LayoutWidgets::deleteLater);
    plan_ = fileViewRowPlan(rows_, inputs_.item.file);
    // The cache holds one entry per form card, card 0 included, so a plan index can be used
    // directly.
    if (chipCache_.size() != rows_.formCards.size()) {
        chipCache_.clear();
        for (const db::FormCard &card : rows_.formCards) chipCache_.push_back(cardChipLines(card, inputs_.item));
    }
    bool first = true;
    for (const FileViewRow &row : plan_) {
        QWidget *w = makeRow(row);
        if (!w) continue;  // a card or hashtags row that shows nothing takes no gap either
        if (!first) column_->addSpacing(3);
        first = false;
        column_->addWidget(w);
    }
    column_->addStretch(1);
}

// Makes the widget for one planned row, or returns null when the row has nothing to show. The
// widget has no parent yet; rebuild adds it to the column, which takes it over.
QWidget *FileView::makeRow(const FileViewRow &row) {
    const db::FileItem &item = inputs_.item;
    const QColor card = rows_.cardColour;
    switch (row.kind) {
        case FileViewRowKind::binBanner:
        case FileViewRowKind::draftBanner: {
            TextOptions o;
            o.size = 16;
            o.bold = true;
            o.alignment = Qt::AlignCenter;
            o.colour = nightMode() ? AppColors::nightText : AppColors::red900;
            QWidget *b = boxed(appText(bannerText(row.kind), o), bannerColour(), QMargins(0, 0, 0, 0));
            b->setFixedHeight(40);
            return b;
        }
        case FileViewRowKind::header: {
            auto *h = new QWidget;
            h->setFixedHeight(40);
            h->setAutoFillBackground(true);
            QPalette p = h->palette();
            p.setColor(QPalette::Window, card);
            h->setPalette(p);
            auto *l = new QHBoxLayout(h);
            l->setContentsMargins(0, 0, 0, 0);
            TextOptions o;
            o.size = 18;
            o.alignment = Qt::AlignCenter;
            l->addWidget(appText(sync::fileManualCode(item), o), 1);
            std::shared_ptr<db::User> person = item.file.agentId.target();
            if (!person) person = item.file.userId.target();
            auto *avatar = new PersonAvatar(person ? person->image.value_or(QString()) : QString(), 38, 38,
                                            AvatarBorder{rows_.accentColour, 1.5});
            avatar->setCursor(Qt::PointingHandCursor);
            avatar->installEventFilter(this);
            avatar->setObjectName(QStringLiteral("fileViewAvatar"));
            l->addWidget(avatar, 0, Qt::AlignCenter);
            l->addWidget(appText(jalaliDateText(item.file.date), o), 1);
            return h;
        }
        case FileViewRowKind::type:
            return new InfoPairRow(card, QStringLiteral("نوع معامله"), sync::fileTradeTypeName(item),
                                   QStringLiteral("نوع ملک"), sync::propertyTypeName(item));
        case FileViewRowKind::fields: {
            const std::vector<FieldPair> grid = fieldGridRows(rows_.shownCount);
            // rowCount and shownCount are separate values, so a planned row beyond the grid is
            // dropped instead of read out of range.
            if (row.index >= int(grid.size())) return nullptr;
            const FieldPair pair = grid[std::size_t(row.index)];
            auto half = [&](int at, QString &caption, QString &value) {
                if (at < 0 || at >= int(rows_.shownFields.size())) return;
                const db::FormInput &in = rows_.shownFields[std::size_t(at)];
                caption = sync::inputTitleForTrade(in, item.file.tradeType);
                value = sync::fileRangeText(item, in);
                if (in.currency && !value.isEmpty()) value = formatThousands(value);
            };
            QString c1, v1, c2, v2;
            half(pair.first, c1, v1);
            half(pair.second, c2, v2);
            return new InfoPairRow(card, c1, v1, c2, v2);
        }
        case FileViewRowKind::location:
            if (rows_.convertible) {
                // The callback lives in the child row, so it holds a guarded pointer and does
                // nothing once the view is gone.
                QPointer<FileView> self(this);
                // This row shows the location text itself, so no separate location block is made.
                conversion_ = new RentConversionRow(item.file, card, rows_.accentColour, rows_.locationText,
                                                    [self](bool on) {
                                                        if (self) self->setLocked(on);
                                                    });
                return conversion_;
            }
            return locationBlock(rows_.locationText, card);
        case FileViewRowKind::card: {
            if (row.index >= int(chipCache_.size()) || chipCache_[std::size_t(row.index)].isEmpty()) return nullptr;
            const db::FormCard &fc = rows_.formCards[std::size_t(row.index)];
            return new TitledChipGrid(chipCache_[std::size_t(row.index)], fc.title.value_or(QString()), card,
                                      rows_.accentColour);
        }
        case FileViewRowKind::hashtags: {
            const QStringList names = hashtagChipLines(item.file);
            if (names.isEmpty()) return nullptr;
            return new TitledChipGrid(names, QStringLiteral("برچسب ها"), card, rows_.accentColour);
        }
        case FileViewRowKind::description: {
            // The block's own line step counts the size in pixels and cuts a bold 16 line; the
            // font's line height fits it.
            QWidget *text = chatTextBlock(nightMode() ? AppColors::nightText : AppColors::charcoal, 0,
                                          rows_.description, 16, Qt::AlignCenter, true, std::nullopt,
                                          QMargins(8, 8, 8, 8));
            return boxed(text, card, QMargins(0, 0, 0, 0));
        }
        case FileViewRowKind::map: {
            const std::shared_ptr<db::Location> place = item.file.locationId.target();
            const std::shared_ptr<db::Location> mine = inputs_.scope.account.locationId.target();
            // Each coordinate is looked up on its own: the file's place, then the account's, then
            // the fixed default.
            auto pick = [&](db::OptReal db::Location::*field, double fallback) {
                if (place && (*place).*field) return *((*place).*field);
                if (mine && (*mine).*field) return *((*mine).*field);
                return fallback;
            };
            const double lat = pick(&db::Location::lat, kDefaultLat);
            const double lng = pick(&db::Location::lng, kDefaultLng);
            LocationPreviewOptions o;
            o.point.lat = lat;
            o.point.lng = lng;
            // The marker depends on the file having a place of its own; a file without one gets a
            // map with no marker.
            o.showMarker = bool(place);
            o.onTap = [lat, lng] { platform::openGeoLocation(lat, lng); };
            auto *map = new LocationPreviewMap(o);
            map->setFixedHeight(200);
            auto *box = new QWidget;
            auto *l = new QVBoxLayout(box);
            l->setContentsMargins(0, 10, 0, 10);
            l->addWidget(map);
            return box;
        }
        case FileViewRowKind::documents:
            // The plan adds this row only when documents is set and not empty, which is what
            // allows the dereference.
            return makeMediaThumbnailGrid(*item.file.documents, inputs_.media);
        case FileViewRowKind::endGap: {
            auto *gap = new QWidget;
            gap->setFixedHeight(20);
            return gap;
        }
    }
    return nullptr;
}

}  // namespace kelvaro::file_views
