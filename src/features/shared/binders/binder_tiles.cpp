/*
 * Shows a binder on the wall or in the cabinet and turns its gestures into pages, dialogs and
 * holder events. New inputs pass through rebuild, which caches the caption and the menu entries
 * that painting and the menu use later. A tap is routed by the binder's state and colour, while a
 * long press opens the menu, whose chosen number comes back to runAction. The tile does not edit
 * the binder itself: changes go to the holder as events. Callbacks that may run later hold the
 * holder through a guarded pointer, since a page or dialog can outlast it. The free functions
 * choose pictures, text sizes and grid dimensions.
 */
#include "features/shared/binders/binder_tiles.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/chrome.h"
#include "common/widgets/palette.h"
#include "data/sync/binders/binder_titles.h"
#include "data/sync/file_record/type_names.h"
#include "features/shared/binders/add_binders_panel.h"
#include "features/shared/binders/binders_holder.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::binders {

namespace {

const QColor kLabelText{0x21, 0x21, 0x21};

// Lays the text out in the width, at most maxLines lines, the last elided; gives its height.
double paintLines(QPainter &p, const QString &text, const QFont &font, const QRectF &box, int maxLines,
                  Qt::Alignment align, bool draw = true) {
    // The box's height is not consulted: only maxLines limits the text, and the returned height
    // may exceed the box.
    if (text.isEmpty() || box.width() <= 0) return 0;
    const QStringList lines = elidedLines(text, font, int(box.width()), maxLines);
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.lineSpacing();
    // With draw off the function only measures, which lets paintTexts find a name's height before
    // placing it.
    if (draw) {
        p.setFont(font);
        for (int i = 0; i < lines.size(); ++i) {
            const QRectF line(box.left(), box.top() + i * lineHeight, box.width(), lineHeight);
            // Just the horizontal part of the requested alignment is kept; vertically each line is
            // centred in its own strip.
            p.drawText(line, Qt::AlignVCenter | (align & Qt::AlignHorizontal_Mask), lines[i]);
        }
    }
    return lineHeight * lines.size();
}

}  // namespace

QString binderImageAsset(std::int64_t colour) {
    // An index outside 1 to 48 falls back to the first picture. The number is padded to two
    // digits, so 7 ends in 07 and 49 ends in 01.
    const std::int64_t c = colour < 1 || colour > 48 ? 1 : colour;
    return QStringLiteral("kelvaro/img_kelvaro_") + QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
}

QString binderTilePicture(const db::Kelvaro &binder, BinderTileKind kind) {
    if (binder.color == sync::addBinderTile) return QStringLiteral("kelvaro/img_kelvaro_add");
    if (binder.color == sync::contactsTile) return QStringLiteral("kelvaro/img_contact_t");
    // Colour 0 counts as broken in the chooser alone; for the other kinds it reaches
    // binderImageAsset, which gives picture 01.
    if (binder.broken || (kind == BinderTileKind::choice && binder.color == 0))
        return QStringLiteral("kelvaro/img_kelvaro_broken");
    return binderImageAsset(binder.color);
}

int binderGridColumns(double width) {
    // One column for each full 100 of width: 360 gives 3, while 80 still gives 1 and 1500 is held
    // at 10.
    return std::clamp(int(std::floor(width / 100.0)), 1, 10);
}

int binderGridCellCount(int columns, double height, double cellHeight, int binders) {
    const int c = std::max(1, columns);
    // The extra row covers the part of the height that the full rows leave. With 3 columns, a
    // height of 500 and cells of 140, three rows fit, so 4 rows or 12 cells are made. Without a
    // cell height a single row is assumed.
    const int fill = cellHeight > 0 ? (int(std::floor(height / cellHeight)) + 1) * c : c;
    if (binders < fill) return fill;
    // Rounds up to whole rows, so the last row has no gap: 13 binders in 3 columns give 15 cells.
    return (binders + c - 1) / c * c;
}

BinderTile::BinderTile(BinderTileKind kind, BinderTileInputs inputs, QWidget *parent)
    : Tappable(parent), kind_(kind), inputs_(std::move(inputs)) {
    setObjectName(kind_ == BinderTileKind::wall ? QStringLiteral("wallBinderTile")
                                                : QStringLiteral("cabinetBinderTile"));
    setAttribute(Qt::WA_TranslucentBackground);
    rebuild();
    onTap = [this] { tap(); };
    onLongPress = [this] { longPress(); };
}

void BinderTile::setInputs(BinderTileInputs inputs) {
    inputs_ = std::move(inputs);
    rebuild();
    update();
}

void BinderTile::rebuild() {
    // The strict caption also marks a binder whose filter names a record that is gone.
    caption_ = sync::binderCaption(inputs_.item, true).value_or(QString());
    // The entries are fixed at this moment, so a change of rank or membership reaches the menu
    // only through new inputs.
    entries_ = binderMenuEntries(inputs_.item.kelvaro, inputs_.managerLevel, inputs_.agencyHasMembers);
    tapEnabled = !inputs_.inert;
    setAttribute(Qt::WA_TransparentForMouseEvents, inputs_.inert);
    if (inputs_.width > 0 && inputs_.height > 0) setFixedSize(QSize(int(inputs_.width), int(inputs_.height)));
    // The holder's status is read here and not watched, so the cursor follows a change of reorder
    // mode at the next rebuild.
    const bool reorder = inputs_.holder && inputs_.holder->state().status == BindersStatus::reorder;
    setCursor(kind_ == BinderTileKind::cabinet && reorder ? Qt::SizeAllCursor : Qt::PointingHandCursor);
}

// Whether the binder is painted from shapes instead of an asset picture. The cabinet is drawn in
// every style, the other kinds only in the one with large file items.
bool BinderTile::drawn() const {
    return kind_ == BinderTileKind::cabinet || kitStyle().largeFileItems.value_or(false);
}

// The least size matters for the small factors only. With 0.21 the second term already exceeds a
// fifth of the width, but a width of 20 with 0.11 would give 2.2, and there the floor raises it to
// at most 4.
double binderTextSize(double width, double factor) {
    // A tile too narrow for the least size keeps a fifth of its width, so a word still fits.
    return std::max(std::min(kMinBinderTextPx, width * 0.2), width * factor);
}

double BinderTile::textSize() const {
    // The width from the inputs stands in while the widget has none of its own.
    const double w = width() > 0 ? width() : inputs_.width;
    if (kind_ == BinderTileKind::cabinet) return binderTextSize(w, 0.21);
    if (kind_ == BinderTileKind::wall)
        return binderTextSize(w, kitStyle().largeFileItems.value_or(false) ? 0.21 : 0.12);
    return binderTextSize(w, 0.11);
}

QString BinderTile::fileListTitle() const {
    const db::Kelvaro &k = inputs_.item.kelvaro;
    // A name replaces the kind and the caption entirely, as it does in the painted label.
    if (sync::binderHasName(k)) return *k.name;
    return binderKindWords(k, caption_);
}

void BinderTile::tap() {
    if (inputs_.inert) return;
    const db::Kelvaro &k = inputs_.item.kelvaro;
    // Broken is tested before the colour, so a broken binder reaches neither its file list nor the
    // menu.
    if (k.broken) {
        QPointer<BindersHolder> holder = inputs_.holder;
        // The reference is copied into the callback, so confirming still targets this binder if
        // the tile has received other inputs or is gone.
        const BinderRef ref{inputs_.index, k.id};
        showBrokenBinderDialog(this, [holder, ref] {
            if (holder) holder->add(BinderDeleteRequested{ref});
        });
        return;
    }
    if (k.color == sync::addBinderTile) {
        // The add tile has no page of its own, so a tap opens its menu. This cannot loop:
        // longPress goes back to tap only for broken binders, and those have already returned
        // above.
        longPress();
        return;
    }
    if (k.color == sync::contactsTile) {
        openPhoneBook();
        return;
    }
    openFileList();
}

void BinderTile::longPress() {
    if (inputs_.inert) return;
    // A broken binder offers only its deletion.
    if (inputs_.item.kelvaro.broken) {
        tap();
        return;
    }
    openMenu();
}

BinderTileMenu *BinderTile::openMenu() {
    // Both checks are needed. At manager level a binder of colour 0 passes binderMenuOpens but has
    // no entries, and an empty card must not open.
    if (inputs_.inert || !binderMenuOpens(inputs_.item.kelvaro, inputs_.managerLevel) || entries_.empty())
        return nullptr;
    if (!isVisible() || window() == nullptr) return nullptr;
    // The tile may be destroyed while its menu is open, and the guard then makes a choice do
    // nothing.
    QPointer<BinderTile> self(this);
    auto *menu = new BinderTileMenu(this, entries_, [self](int action) {
        if (self) self->runAction(action);
    });
    menu_ = menu;
    menu->open();
    return menu;
}

void BinderTile::openPhoneBook() {
    // Desktop mode opens the page together with a title and icon names; otherwise the route alone
    // is enough.
    if (inDesktopMode()) {
        openDesktopPage(this, DesktopPageRequest{QStringLiteral("دفترچه تلفن"),
                                                 QStringLiteral("contact_list"),
                                                 QStringLiteral("contact"),
                                                 QStringLiteral("contact"),
                                                 {}});
    } else {
        openPage(this, QStringLiteral("contact_list"));
    }
}

void BinderTile::openFileList() {
    const routes::FileListArgs args = routes::binderFileListArgs(inputs_.item);
    const PageQuery query = routes::fileListQuery(args);
    const QString title = fileListTitle();
    const QString colour = QString::number(inputs_.item.kelvaro.color);
    // The wall opens the list through openPage in every mode and relabels the hosting page around
    // it. The other kinds ask for a separate desktop page in desktop mode.
    if (kind_ == BinderTileKind::wall) {
        QPointer<BindersHolder> holder = inputs_.holder;
        const db::Id id = inputs_.item.kelvaro.id;
        QPointer<BinderTile> self(this);
        openPage(this, QStringLiteral("file_list"), query,
                 PageCallbacks{{}, [self, holder, id] {
                                   // Without the holder there is neither a title to restore nor a
                                   // count to refresh. The tile is checked on its own, so the
                                   // count is still refreshed when only the tile has gone.
                                   if (!holder) return;
                                   // Back on the shelves: the page is the cabinet's again.
                                   if (self)
                                       relabelHostingPage(self, holder->state().title,
                                                          QStringLiteral("wardrobe"), QStringLiteral("icon"));
                                   // Only this binder's counts are asked for, by the id captured
                                   // when the list was opened.
                                   holder->add(BinderCountsRefreshRequested{id});
                               }});
        // Labelled once the list stands in the page, so the label is the list's and going
        // back shows the cabinet's again.
        relabelHostingPage(this, title, colour, QStringLiteral("kelvaro"));
        return;
    }
    if (inDesktopMode()) {
        openDesktopPage(this, DesktopPageRequest{title, QStringLiteral("file_list"), QStringLiteral("image"),
                                                 colour, query});
    } else {
        openPage(this, QStringLiteral("file_list"), query);
    }
}

void BinderTile::runAction(int action) {
    QPointer<BindersHolder> holder = inputs_.holder;
    // A copy, because the events and dialogs below can lead to new inputs for this tile while the
    // action is still using the old item.
    const KelvaroListItem item = inputs_.item;
    const BinderRef ref{inputs_.index, item.kelvaro.id};
    const PageQuery cabinet{{QStringLiteral("shelves_id"), QString::number(inputs_.shelfId)}};
    // This branch must come first because the action numbers overlap: 1 is both addExisting and
    // colour, and 2 is both create and rename. The colour decides which meaning applies, and the
    // return keeps a pseudo-binder out of the switch.
    if (item.kelvaro.color < 1) {
        if (action == binder_action::create) {
            openPage(this, QStringLiteral("kelvaro_create"), cabinet,
                     PageCallbacks{[holder](const QVariant &result) {
                                       // A page that ends without a binder as its result inserts
                                       // nothing.
                                       if (holder && result.canConvert<KelvaroListItem>())
                                           holder->add(BinderInserted{result.value<KelvaroListItem>()});
                                   },
                                   {}});
        } else if (action == binder_action::addExisting) {
            // The wall chooses on a separate page and reloads all binders when that page is left.
            // The cabinet opens a panel inside its own area and hands it the holder, so it needs
            // both to exist.
            if (kind_ == BinderTileKind::wall) {
                openPage(this, QStringLiteral("kelvaro_select"), cabinet,
                         PageCallbacks{{}, [holder] {
                                           if (holder) holder->add(BindersReloadRequested{});
                                       }});
            } else if (inputs_.area && holder) {
                openAddBindersPanel(inputs_.area, holder, inputs_.shelfId);
            }
        }
        return;
    }
    if (!holder) return;
    switch (action) {
        case binder_action::remove:
            showBinderDeleteConfirm(this, [holder, ref] {
                if (holder) holder->add(BinderDeleteRequested{ref});
            });
            break;
        case binder_action::colour: {
            // Sent before the grid opens, because BinderRecolored carries only a colour: the
            // holder knows the binder from this event.
            holder->add(BinderColorModeRequested{ref});
            if (kind_ == BinderTileKind::cabinet && isVisible()) {
                // The menu that led here is already closing, so the grid gets an overlay of its
                // own. It has no entries and no callback, and showColourGrid must run before open
                // so that the card starts with the grid's height.
                auto *grid = new BinderTileMenu(this, {}, {});
                grid->showColourGrid([holder](int colour) {
                    if (holder) holder->add(BinderRecolored{colour});
                });
                menu_ = grid;
                grid->open();
            }
            break;
        }
        case binder_action::rename:
            showBinderRenameDialog(this, item, [holder, ref](const QString &name) {
                if (holder) holder->add(BinderRenamed{ref, name});
            });
            break;
        case binder_action::access:
            // The sheet shows the members known at this moment; the confirmed change comes back as
            // a ready event and is passed on as it is.
            showBinderAccessSheet(this, item, inputs_.index, holder->state(), holder->accountMembers(),
                                  [holder](const BinderAccessChanged &e) {
                                      if (holder) holder->add(e);
                                  });
            break;
        case binder_action::takeOut:
            holder->add(BinderRemoveFromCabinetRequested{ref});
            break;
        case binder_action::move:
            holder->add(BindersReorderStarted{});
            break;
        default:
            break;
    }
}

void BinderTile::paintDrawnCabinetBinder(QPainter &p) const {
    const db::Kelvaro &k = inputs_.item.kelvaro;
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.setBrush(binderColorSwatch(int(k.color)));
    p.drawRect(r);
    const QRectF label(r.left() + r.width() * 0.12, r.top() + r.height() * 0.1, r.width() * 0.76,
                       r.height() * 0.5);
    if (k.color == sync::addBinderTile || k.color == sync::contactsTile) {
        // The square follows the shorter side of the label. A tile of 100 by 140 has a label of
        // about 73 by 68, which gives a square of 54.4.
        const double side = std::min(label.width(), label.height()) * 0.8;
        const QRectF square(label.center().x() - side / 2, label.center().y() - side / 2, side, side);
        p.setPen(Qt::NoPen);
        p.setBrush(k.color == sync::addBinderTile ? QColor(0x4C, 0xAF, 0x50) : QColor(0x1E, 0x88, 0xE5));
        p.drawRoundedRect(square, 6, 6);
        paintIcon(p, square.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2),
                  k.color == sync::addBinderTile ? AppIcon::plus : AppIcon::contacts, Qt::white);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawRect(label);
        p.setPen(QPen(QColor(0, 0, 0, 40), 1));
        // Five rules split the label into six equal rows: a label 60 high has one every 10.
        for (int i = 1; i <= 5; ++i) {
            const double y = label.top() + label.height() * i / 6.0;
            p.drawLine(QPointF(label.left() + 4, y), QPointF(label.right() - 4, y));
        }
    }
    // The ring is two discs, so the lighter one must be painted first; the darker one leaves a rim
    // of 4% of the width.
    const QPointF ring(r.center().x(), r.bottom() - r.height() * 0.15);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xBD, 0xBD, 0xBD));
    p.drawEllipse(ring, r.width() * 0.12, r.width() * 0.12);
    p.setBrush(QColor(0x42, 0x42, 0x42));
    p.drawEllipse(ring, r.width() * 0.08, r.width() * 0.08);
}

void BinderTile::paintDrawnWallBinder(QPainter &p) const {
    const db::Kelvaro &k = inputs_.item.kelvaro;
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(binderColorSwatch(int(k.color)));
    p.drawRoundedRect(r, 12, 12);
    const QRectF label = r.adjusted(4, 4, -4, 0);
    const QRectF panel(label.left(), label.top(), label.width(), r.width() * 0.75 * 2);
    p.setBrush(Qt::white);
    p.drawRoundedRect(
        QRectF(panel.left(), panel.top(), panel.width(), std::min(panel.height(), r.height() * 0.6)), 8, 8);
    p.setPen(QPen(QColor(0, 0, 0, 35), 1));
    // The same limit as for the white panel above, so the two must change together or the rules
    // would leave the panel. On a tile of 204 by 304 the panel would be 300 high, is cut to 180,
    // and has a rule every 22.5.
    const double panelHeight = std::min(panel.height(), r.height() * 0.6);
    for (int i = 1; i <= 7; ++i) {
        const double y = panel.top() + panelHeight * i / 8.0;
        p.drawLine(QPointF(panel.left() + 6, y), QPointF(panel.right() - 6, y));
    }
    const QPointF ring(r.center().x(), r.bottom() - 30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9E, 0x9E, 0x9E));
    p.drawEllipse(ring, 12, 12);
    p.setBrush(QColor(0x42, 0x42, 0x42));
    p.drawEllipse(ring, 9, 9);
}

void BinderTile::paintTexts(QPainter &p) const {
    const db::Kelvaro &k = inputs_.item.kelvaro;
    // Pseudo-binders, colour 0 and broken binders carry no text, and on the wall no file count
    // either.
    if (k.color < 1 || k.broken) return;
    const double w = width();
    const double h = height();
    const bool large = kitStyle().largeFileItems.value_or(false);
    const bool wall = kind_ == BinderTileKind::wall;
    const bool kindOnly = !sync::binderHasFilters(k);
    const double side = wall ? w * (large ? 0.1 : 0.15) : 5;
    // A cabinet binder without filters has no caption to show, so its two words start lower. At a
    // height of 140 they begin at 21, while a binder with filters begins at 0.
    const double top = wall ? h * 0.2 : (kindOnly ? h * 0.15 : 0);
    const double bottom = wall ? h * (large ? 0.31 : 0.41) : h * 0.31;
    const QFont font = appFont(textSize(), true);
    const QFont countFont = appFont(textSize());
    p.setPen(kLabelText);
    QRectF box(side, top, w - 2 * side, h - top - bottom);
    const double countHeight = wall ? QFontMetricsF(countFont).lineSpacing() : 0;
    // The wall's count line is taken off the bottom before the label is laid out, so centring a
    // name leaves that strip out of account.
    box.setBottom(box.bottom() - countHeight);
    double y = box.top();
    if (sync::binderHasName(k)) {
        // The name alone, centred in the space left.
        const double need = paintLines(p, *k.name, font, box, 6, Qt::AlignHCenter, false);
        paintLines(
            p, *k.name, font,
            QRectF(box.left(), box.top() + std::max(0.0, (box.height() - need) / 2), box.width(), need), 6,
            Qt::AlignHCenter);
    } else {
        y += paintLines(p, sync::applicantTypeName(k.tradeType), font,
                        QRectF(box.left(), y, box.width(), box.height()), 2, Qt::AlignHCenter);
        // The gap separates the two kind words only when no caption follows them.
        if (kindOnly) y += wall ? 10 : h * 0.025;
        y += paintLines(p, sync::propertyTypeName(k.propertyType), font,
                        QRectF(box.left(), y, box.width(), box.bottom() - y), 2, Qt::AlignHCenter);
        // The cabinet, which shows no count, allows the caption six lines; the wall allows two.
        if (!kindOnly)
            paintLines(p, caption_, font, QRectF(box.left(), y, box.width(), box.bottom() - y), wall ? 2 : 6,
                       Qt::AlignHCenter);
    }
    if (wall) {
        p.setFont(countFont);
        p.drawText(QRectF(side, h - bottom - countHeight, w - 2 * side, countHeight), Qt::AlignCenter,
                   QString::number(k.count));
    }
}

void BinderTile::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const db::Kelvaro &k = inputs_.item.kelvaro;
    const bool broken = k.broken;
    // A broken binder skips the drawn form in every kind, so that its special picture can appear.
    if (drawn() && !broken) {
        kind_ == BinderTileKind::cabinet ? paintDrawnCabinetBinder(p) : paintDrawnWallBinder(p);
    } else {
        const QPixmap picture = themedAssetImage(this->picture());
        if (!picture.isNull()) {
            p.drawPixmap(rect(), picture);
        } else {
            // No assets yet: the binder's colour keeps the shelf readable.
            paintDrawnCabinetBinder(p);
        }
    }
    // Texts go over the body and the badge below goes over both, so this order must be kept.
    paintTexts(p);
    // A missing unseen count is treated as 0 and shows no badge.
    if (kind_ == BinderTileKind::wall && k.unseenCount.value_or(0) > 0 && !broken) {
        const QString number = QString::number(*k.unseenCount);
        const QFont badgeFont = appFont(12, true);
        const double minSide = width() * 0.15;
        const QFontMetricsF m(badgeFont);
        // The badge grows with its number but not below 15% of the width. On a tile 100 wide the
        // least side is 15, and a number 22 wide makes the badge 30. Rounding by half the height
        // then gives a pill shape.
        const double bw = std::max(minSide, m.horizontalAdvance(number) + 8);
        const double bh = std::max(minSide, m.height() + 2);
        const QRectF badge(width() * 0.06, height() * 0.08, bw, bh);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF4, 0x43, 0x36));
        p.drawRoundedRect(badge, bh / 2, bh / 2);
        p.setPen(Qt::white);
        p.setFont(badgeFont);
        p.drawText(badge, Qt::AlignCenter, number);
    }
}

}  // namespace kelvaro::binders
