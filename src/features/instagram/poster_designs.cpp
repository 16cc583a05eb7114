/*
 * Draws the poster designs as trees of small widgets laid out by computed coordinates. buildPoster
 * checks the number, size and text models, creates a PosterCanvas and hands it to the builder of
 * the design, which adds the ground, the text boxes, the logo, the price row and the custom text.
 * Widgets created later lie on top of earlier ones, so the order of these calls is the stacking
 * order. Each box edits a shared PosterTextModel; fields on the same model follow each other, and
 * the words outlive the canvas. Positions are computed in doubles and become whole pixels only
 * when a widget is placed.
 */
#include "features/instagram/poster_designs.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <cmath>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/small_controls.h"

namespace kelvaro::instagram {

namespace {

const QColor kPurple500(0x9C, 0x27, 0xB0);
const QColor kDeepOrange500(0xFF, 0x57, 0x22);
const QColor kTeal500(0x00, 0x96, 0x88);
const QColor kAmber500(0xFF, 0xC1, 0x07);
const QColor kDeepPurple600(0x5E, 0x35, 0xB1);
const QColor kDeepOrange600(0xF4, 0x51, 0x1E);
const QColor kBlue900(0x0D, 0x47, 0xA1);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kBlack(0x00, 0x00, 0x00);

QColor faded(QColor colour, double opacity) {
    colour.setAlphaF(float(opacity));
    return colour;
}

// Whole pixels whose edges meet: neighbours share an edge, never a gap.
QRect pixelRect(const QRectF &r) {
    const int left = int(std::lround(r.left()));
    const int top = int(std::lround(r.top()));
    return {left, top, int(std::lround(r.right())) - left, int(std::lround(r.bottom())) - top};
}

void drawCover(QPainter &p, const QRectF &target, const QPixmap &picture) {
    if (picture.isNull() || target.isEmpty()) return;
    const QSizeF source = picture.size();
    // The larger scale fills the target both ways, and the overhang is cut equally from both
    // sides. A picture of 1400 by 700 on a target of 700 by 700 has scale 1, so the part from x
    // 350 to 1050 is drawn.
    const double scale = std::max(target.width() / source.width(), target.height() / source.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    const QRectF from((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2, shown.width(),
                      shown.height());
    p.drawPixmap(target, picture, from);
}

class PosterBackground : public QWidget {
public:
    PosterBackground(QColor colour, const std::optional<QString> &path, std::function<void()> onTap,
                     QWidget *parent)
        : QWidget(parent), colour_(colour), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("posterBackground"));
        // A path that can't be loaded leaves a null pixmap, and paintEvent then falls back to the
        // plain colour.
        if (path) picture_ = QPixmap(*path);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (picture_.isNull())
            p.fillRect(rect(), colour_);
        else
            drawCover(p, QRectF(rect()), picture_);
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        // Counts as a tap only when the left button is released inside the widget, so moving away
        // before letting go cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    QColor colour_;
    QPixmap picture_;
    std::function<void()> onTap_;
};

// The file's pictures one at a time; a sideways drag shows the next or the previous one.
class PosterPhotoPager : public QWidget {
public:
    // Reserves one slot for each address at once. Loads may finish in any order, and each one
    // fills its own slot, so the pictures keep the order of the file.
    PosterPhotoPager(const QStringList &addresses, const ImageLoader &images, QWidget *parent)
        : QWidget(parent), pictures_(addresses.size()) {
        setObjectName(QStringLiteral("posterFilePictures"));
        for (qsizetype i = 0; i < addresses.size(); ++i) {
            if (!images) break;
            // Every rebuild of the poster replaces the pager, so a load may finish after its pager
            // is gone; the guarded pointer lets the callback drop that result. An empty local path
            // leaves the slot blank.
            QPointer<PosterPhotoPager> self(this);
            images(addresses[i], this, [self, i](const QString &local) {
                if (!self || local.isEmpty()) return;
                self->pictures_[size_t(i)] = QPixmap(local);
                self->update();
            });
        }
    }

protected:
    void paintEvent(QPaintEvent *) override {
        if (pictures_.empty()) return;
        QPainter p(this);
        // A slot not loaded yet holds a null pixmap. drawCover skips it, and the background stays
        // visible until the callback asks for a repaint.
        drawCover(p, QRectF(rect()), pictures_[size_t(index_)]);
    }
    void mousePressEvent(QMouseEvent *event) override { pressX_ = event->position().x(); }
    void mouseReleaseEvent(QMouseEvent *event) override {
        const double moved = event->position().x() - pressX_;
        // Movements under 30 pixels are not taken as a drag. From the first picture +45 goes to
        // index 1, while -45 is clamped and stays at 0; there is no wrapping at either end.
        if (std::abs(moved) < 30 || pictures_.empty()) return;
        // Right to left: a drag to the right brings the next picture.
        index_ = std::clamp(index_ + (moved > 0 ? 1 : -1), 0, int(pictures_.size()) - 1);
        update();
    }

private:
    std::vector<QPixmap> pictures_;
    int index_ = 0;
    double pressX_ = 0;
};

class PosterShade : public QWidget {
public:
    explicit PosterShade(QWidget *parent) : QWidget(parent) {
        setObjectName(QStringLiteral("posterDarkLayer"));
        // The layer covers the whole poster, so without this the pager and the background under it
        // would get no mouse events.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Black at alpha 66 of 255, about a quarter opaque.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 66)); }
};

// The shape of a slanted box, passed on to slantedBandPath: which side is slanted, and whether the
// shorter of the two horizontal edges is the top one.
struct Band {
    bool slantOnLeft = false;
    bool shortEdgeTop = false;
};

// Everything needed to create one PosterBox. The rectangle is in poster coordinates and not yet
// rounded. A band takes precedence over the corners, and without a text colour the field uses the
// default one.
struct BoxPlan {
    QRectF rect;
    QColor fill;
    PosterText text = PosterText::city;
    std::optional<QColor> textColour;
    CornerRadii corners;
    std::optional<Band> band;
    double fontSize = 18;
    QMargins padding;
};

BoxPlan makeBox(const QRectF &rect, QColor fill, PosterText text, std::optional<QColor> ink) {
    BoxPlan plan;
    plan.rect = rect;
    plan.fill = fill;
    plan.text = text;
    plan.textColour = ink;
    return plan;
}

// A filled shape with one field centred in it.
class PosterBox : public QWidget {
public:
    PosterBox(const BoxPlan &plan, std::shared_ptr<PosterTextModel> model, QWidget *parent)
        : QWidget(parent), plan_(plan) {
        setObjectName(QStringLiteral("posterBox"));
        // The geometry has to be set first, because the field below is placed from the box's
        // actual height and width after rounding.
        setGeometry(pixelRect(plan.rect));
        field_ = new PosterTextField(std::move(model), {plan.fontSize, plan.textColour}, this);
        // The field takes its preferred height, but no more than the box has, and is centred: a
        // field 24 high in a box of 30 starts at 3. Only the left and right padding are used here.
        const int fieldHeight = std::min(height(), field_->sizeHint().height());
        const QMargins &m = plan.padding;
        field_->setGeometry(m.left(), (height() - fieldHeight) / 2, width() - m.left() - m.right(), fieldHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath path = plan_.band ? slantedBandPath(size(), plan_.band->slantOnLeft, plan_.band->shortEdgeTop)
                                             : roundedPath(QRectF(rect()), plan_.corners);
        p.fillPath(path, plan_.fill);
    }

private:
    BoxPlan plan_;
    PosterTextField *field_;
};

// The round logo: the picked picture, else the user's profile picture.
class PosterLogo : public QWidget {
public:
    static constexpr int kSize = 65;
    PosterLogo(const std::optional<QString> &path, const QString &profilePicture, std::function<void()> onTap,
               QWidget *parent)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("posterLogo"));
        setFixedSize(kSize, kSize);
        setCursor(Qt::PointingHandCursor);
        if (path) picture_ = QPixmap(*path);
        // True both when no logo was picked and when the picked file can't be loaded; in either
        // case the avatar child fills the circle.
        if (picture_.isNull()) {
            auto *avatar = new PersonAvatar(profilePicture, kSize, kSize, AvatarBorder{kWhite, 1.5}, this);
            // Lets a tap on the avatar reach the logo widget, which runs the pick hook.
            avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override {
        if (picture_.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Inset by half the pen width of 1.5, so the white ring falls entirely inside the widget.
        const QRectF circle = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QPainterPath clip;
        clip.addEllipse(circle);
        // The clip applies to the picture only. Were it still set for the ring, the outer half of
        // its stroke would be cut off.
        p.save();
        p.setClipPath(clip);
        drawCover(p, QRectF(rect()), picture_);
        p.restore();
        p.setPen(QPen(kWhite, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    QPixmap picture_;
    std::function<void()> onTap_;
};

// The surface of one poster, with the building blocks the designs share. It keeps the exact size
// in w_ and h_ for computing positions, while the widget itself has the rounded size. Its copy of
// the data shares the text models with the designer, so typing here changes the designer's words.
class PosterCanvas : public QWidget {
public:
    PosterCanvas(const PosterData &data, QSizeF size, const PosterHooks &hooks, QWidget *parent)
        : QWidget(parent), w_(size.width()), h_(size.height()), data_(data), hooks_(hooks) {
        setObjectName(QStringLiteral("poster"));
        setLayoutDirection(Qt::RightToLeft);
        setFixedSize(int(std::lround(w_)), int(std::lround(h_)));
    }

    const PosterSwatch &swatch() const {
        // An index out of range takes the nearest swatch instead of reading outside the list.
        return posterSwatches()[size_t(std::clamp(data_.swatch, 0, int(posterSwatches().size()) - 1))];
    }

    // The text's enum value is the index of its model, so two boxes planned with the same text
    // edit the same words.
    void addBox(const BoxPlan &plan) {
        auto *box = new PosterBox(plan, data_.texts[size_t(plan.text)], this);
        box->show();
    }

    // Background, file pictures and, where the design has it, the dark layer.
    void addGround(bool withShade) {
        auto *ground = new PosterBackground(swatch().shade50, data_.backgroundImagePath, hooks_.pickBackground, this);
        ground->setGeometry(rect());
        if (data_.showFileImages) (new PosterPhotoPager(data_.filePictures, hooks_.images, this))->setGeometry(rect());
        if (withShade && data_.showDarkLayer) (new PosterShade(this))->setGeometry(rect());
    }

    // b is the space under the logo. With b 6 its centre is 38.5 above the bottom, between the two
    // contact rows of the square and bar designs; with 11 it is 43.5, between those of the band
    // design.
    void addLogo(double b) {
        auto *logo = new PosterLogo(data_.logoImagePath, data_.profilePicture, hooks_.pickLogo, this);
        logo->move(int(std::lround((w_ - PosterLogo::kSize) / 2)), int(std::lround(h_ - b - PosterLogo::kSize)));
    }

    void addPriceRow(bool rounded) {
        if (!data_.showPrice && !data_.showCode) return;
        // On a poster 700 wide with the code shown, each price is (700 - 80 - 10) / 2 = 305 wide:
        // price2 runs from 0 to 305, the code from 310 to 390 and price1 from 395 to 700. Without
        // the code the prices grow to 310 and leave 80 free between them.
        const double middle = data_.showCode ? 80 : 70;
        const double share = (w_ - middle - 10) / 2;
        const double top = h_ - 75 - 35;
        const QColor fill = faded(kWhite, 0.7);
        if (data_.showPrice) {
            BoxPlan first = makeBox(QRectF(w_ - share, top, share, 35), fill, PosterText::price1, AppColors::text);
            BoxPlan second = makeBox(QRectF(0, top, share, 35), fill, PosterText::price2, AppColors::text);
            if (rounded) {
                // The radii run from the top left corner clockwise. Both prices touch a poster
                // edge, so only the corners facing the middle are rounded.
                first.corners = {15, 0, 0, 15};
                second.corners = {0, 15, 15, 0};
            }
            addBox(first);
            addBox(second);
        }
        if (data_.showCode) {
            BoxPlan code = makeBox(QRectF(share + 5, top, 80, 35), fill, PosterText::code, AppColors::text);
            code.fontSize = 14;
            if (rounded) code.corners = {17.5, 17.5, 17.5, 17.5};
            addBox(code);
        }
    }

    void addCustomText(bool centred) {
        if (!data_.showCustomText) return;
        QFontMetrics metrics(appFont(20));
        // The height follows the font, with 10 above and below. The width is a fixed 350, so on a
        // poster 700 wide the box starts at 175.
        const double height = 10 + metrics.height() + 10;
        // The square design centres the text. The others put it at the very top, where their
        // columns leave the first 50 free.
        const double top = centred ? (h_ - height) / 2 : 0;
        BoxPlan box = makeBox(QRectF((w_ - 350) / 2, top, 350, height), kWhite, PosterText::custom, kBlue900);
        box.corners = {25, 25, 25, 25};
        box.fontSize = 20;
        box.padding = QMargins(5, 10, 5, 10);
        addBox(box);
    }

    double w_ = 0;
    double h_ = 0;
    PosterData data_;
    PosterHooks hooks_;
};

// The order of each array is the order on the poster: right to left in the rows of design 1, top
// to bottom in the columns of the others.
constexpr std::array<PosterText, 4> kInfoTop{PosterText::city, PosterText::district, PosterText::trade,
                                             PosterText::property};
constexpr std::array<PosterText, 4> kInfoBottom{PosterText::area, PosterText::rooms, PosterText::floor,
                                                PosterText::age};
constexpr std::array<PosterText, 4> kExtraTop{PosterText::extra1, PosterText::extra2, PosterText::extra3,
                                              PosterText::extra4};
constexpr std::array<PosterText, 4> kExtraBottom{PosterText::extra5, PosterText::extra6, PosterText::extra7,
                                                 PosterText::extra8};

// Four equal boxes across the poster, the first at the right.
void addFourRow(PosterCanvas &c, double top, double height, double opacity, const std::array<PosterText, 4> &texts) {
    // Fills and inks are paired by position, white words on the first and third and black on the
    // others. Only the fill is made translucent; the words stay opaque.
    const std::array<QColor, 4> fills{kPurple500, kDeepOrange500, kTeal500, kAmber500};
    const std::array<QColor, 4> inks{kWhite, kBlack, kWhite, kBlack};
    // At width 700 each box is 175 wide: i = 0 starts at 525 and i = 3 at 0.
    const double share = c.w_ / 4;
    for (size_t i = 0; i < 4; ++i)
        c.addBox(makeBox(QRectF(c.w_ - double(i + 1) * share, top, share, height), faded(fills[i], opacity), texts[i],
                  inks[i]));
}

void buildSquare(PosterCanvas &c) {
    c.addGround(false);
    // Each top is the sum of the heights above it: 38, then 38 + 34 = 72, then 72 + 30 = 102. The
    // two extra rows switch separately, and the fourth keeps its place at 102 when the third is
    // off.
    addFourRow(c, 0, 38, 0.9, kInfoTop);
    addFourRow(c, 38, 34, 0.7, kInfoBottom);
    if (c.data_.showThirdRow) addFourRow(c, 72, 30, 0.6, kExtraTop);
    if (c.data_.showFourthRow) addFourRow(c, 102, 30, 0.6, kExtraBottom);
    const double half = c.w_ / 2;
    const PosterSwatch &s = c.swatch();
    // The contact rows lie from 69 to 39 and from 38 to 8 above the bottom, with one pixel between
    // them.
    c.addBox(makeBox(QRectF(half, c.h_ - 39 - 30, half, 30), s.shade500, PosterText::agency, kWhite));
    c.addBox(makeBox(QRectF(0, c.h_ - 39 - 30, half, 30), s.shade500, PosterText::mobile, kWhite));
    c.addBox(makeBox(QRectF(half, c.h_ - 8 - 30, half, 30), s.shade800, PosterText::name, kWhite));
    c.addBox(makeBox(QRectF(0, c.h_ - 8 - 30, half, 30), s.shade800, PosterText::phone, kWhite));
    // After the contact boxes, because the logo covers the middle where their four corners meet.
    c.addLogo(6);
    c.addPriceRow(false);
    c.addCustomText(true);
}

// Widths and opacities mirror around the middle of the column, so the fourth and fifth bars are
// the widest and the strongest in colour. The bands use the same opacities.
constexpr std::array<double, 8> kBarWidths{90, 105, 120, 135, 135, 120, 105, 90};
constexpr std::array<double, 8> kBarOpacities{0.6, 0.7, 0.8, 0.9, 0.9, 0.8, 0.7, 0.6};

// Eight bars of 40 from top 50, flush with one edge; only the corners toward the middle round.
void addBarColumn(PosterCanvas &c, bool atRight, double r, bool fullyRounded, QColor topFill, QColor bottomFill,
                  const std::array<PosterText, 4> &top, const std::array<PosterText, 4> &bottom) {
    for (size_t i = 0; i < 8; ++i) {
        // The first four bars take the first fill with white words, the last four the second fill
        // with black ones; i - 4 brings the index back to 0 to 3 for the lower texts.
        const bool upper = i < 4;
        const double w = kBarWidths[i];
        BoxPlan bar = makeBox(QRectF(atRight ? c.w_ - w : 0, 50 + 40 * double(i), w, 40),
                    faded(upper ? topFill : bottomFill, kBarOpacities[i]), upper ? top[i] : bottom[i - 4],
                    upper ? kWhite : kBlack);
        // Without full rounding an upper bar rounds only its top inner corner and a lower bar only
        // its bottom one, so each step of the outline points away from the column's middle. With
        // it both inner corners are rounded.
        const double topR = upper || fullyRounded ? r : 0;
        const double bottomR = !upper || fullyRounded ? r : 0;
        if (atRight)
            bar.corners = {topR, 0, 0, bottomR};
        else
            bar.corners = {0, topR, bottomR, 0};
        c.addBox(bar);
    }
}

void buildBars(PosterCanvas &c, double r, bool fullyRounded) {
    c.addGround(true);
    addBarColumn(c, true, r, fullyRounded, kDeepPurple600, kDeepOrange600, kInfoTop, kInfoBottom);
    // Needs both flags, unlike design 1, where each flag has its own row. The extra column stands
    // at the left edge with the extra texts.
    if (c.data_.showThirdRow && c.data_.showFourthRow)
        addBarColumn(c, false, r, fullyRounded, kTeal500, kAmber500, kExtraTop, kExtraBottom);
    // Leaves 20 free at each side. At width 700 each half is 330, with the left boxes from 20 to
    // 350 and the right ones from 350 to 680. Each of the four rounds only its outer corner, so
    // together they look like one rounded panel.
    const double half = (c.w_ - 40) / 2;
    const PosterSwatch &s = c.swatch();
    BoxPlan agency = makeBox(QRectF(20 + half, c.h_ - 69, half, 30), s.shade500, PosterText::agency, kWhite);
    agency.corners = {0, r, 0, 0};
    BoxPlan mobile = makeBox(QRectF(20, c.h_ - 69, half, 30), s.shade500, PosterText::mobile, kWhite);
    mobile.corners = {r, 0, 0, 0};
    BoxPlan name = makeBox(QRectF(20 + half, c.h_ - 38, half, 30), s.shade800, PosterText::name, kWhite);
    name.corners = {0, 0, r, 0};
    BoxPlan phone = makeBox(QRectF(20, c.h_ - 38, half, 30), s.shade800, PosterText::phone, kWhite);
    phone.corners = {0, 0, 0, r};
    for (const BoxPlan &box : {agency, mobile, name, phone}) c.addBox(box);
    c.addLogo(6);
    c.addPriceRow(true);
    c.addCustomText(false);
}

// Eight bands 140 by 40 from top 50; the short edge alternates bottom, top, … from the first.
void addBandColumn(PosterCanvas &c, bool atRight, QColor topFill, QColor bottomFill) {
    for (size_t i = 0; i < 8; ++i) {
        const bool upper = i < 4;
        BoxPlan band = makeBox(QRectF(atRight ? c.w_ - 140 : 0, 50 + 40 * double(i), 140, 40),
                     faded(upper ? topFill : bottomFill, kBarOpacities[i]), upper ? kInfoTop[i] : kInfoBottom[i - 4],
                     upper ? kWhite : kBlack);
        // The slanted side faces the middle of the poster. As the short edge alternates, each band
        // meets the next with edges of equal length, and the column gets an unbroken zigzag
        // outline.
        band.band = Band{atRight, i % 2 == 1};
        c.addBox(band);
    }
}

void buildBands(PosterCanvas &c) {
    c.addGround(true);
    addBandColumn(c, true, kDeepPurple600, kDeepOrange600);
    // The second column repeats the info texts: both columns edit the same words.
    if (c.data_.showThirdRow && c.data_.showFourthRow) addBandColumn(c, false, kTeal500, kAmber500);
    const double bw = (c.w_ - 50) / 2;
    const PosterSwatch &s = c.swatch();
    BoxPlan agency = makeBox(QRectF(c.w_ - bw, c.h_ - 44 - 35, bw, 35), s.shade500, PosterText::agency, kWhite);
    // The upper pair has its short edge at the top and the lower pair at the bottom, so the four
    // boxes are widest along the seam between them, the line the logo is centred on.
    agency.band = Band{false, true};
    BoxPlan mobile = makeBox(QRectF(c.w_ - 2 * bw, c.h_ - 44 - 35, bw, 35), s.shade500, PosterText::mobile, kWhite);
    mobile.band = Band{true, true};
    BoxPlan name = makeBox(QRectF(c.w_ - bw, c.h_ - 8 - 35, bw, 35), s.shade800, PosterText::name, kWhite);
    name.band = Band{false, false};
    BoxPlan phone = makeBox(QRectF(c.w_ - 2 * bw, c.h_ - 8 - 35, bw, 35), s.shade800, PosterText::phone, kWhite);
    phone.band = Band{true, false};
    for (const BoxPlan &box : {agency, mobile, name, phone}) c.addBox(box);
    c.addLogo(11);
    c.addPriceRow(true);
    c.addCustomText(false);
}

}  // namespace

void PosterTextModel::setText(const QString &text) {
    // Setting the same text sends no signal, so an edit passed between a field and its model ends
    // after one round.
    if (text == text_) return;
    text_ = text;
    emit changed();
}

PosterTextField::PosterTextField(std::shared_ptr<PosterTextModel> model, PosterFieldStyle style, QWidget *parent)
    : QLineEdit(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("posterTextField"));
    setFrame(false);
    // Focus comes with a tap only: a poster shown anew has no caret in it.
    setFocusPolicy(Qt::ClickFocus);
    setAlignment(Qt::AlignCenter);
    setTextMargins(0, 0, 0, 0);
    setLayoutDirection(Qt::RightToLeft);
    setFont(appFont(style.fontSize));
    const QColor ink = style.colour.value_or(AppColors::text);
    // The colour is written with its alpha part, so a translucent ink stays translucent in the
    // style sheet.
    setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;padding:0px;margin:0px;color:%1;}")
                      .arg(ink.name(QColor::HexArgb)));
    setText(model_->text());
    // setText leaves the cursor at the end; moving it back makes a text too long for its box show
    // its beginning.
    setCursorPosition(0);
    // textEdited comes from the user's typing only, not from setText, so a text taken over from
    // the model is not sent back to it.
    connect(this, &QLineEdit::textEdited, model_.get(), &PosterTextModel::setText);
    connect(model_.get(), &PosterTextModel::changed, this, [this] {
        // The comparison matters for the field being typed in: its text already equals the
        // model's, and setting it again would throw the caret to the end. Other fields on the same
        // model do take the new text.
        if (text() != model_->text()) setText(model_->text());
    });
}

void PosterTextField::mousePressEvent(QMouseEvent *event) {
    pressedAt_ = event->position().toPoint();
    QLineEdit::mousePressEvent(event);
}

void PosterTextField::mouseReleaseEvent(QMouseEvent *event) {
    // The base class handles the release first, so that the selection made below is the one that
    // remains.
    QLineEdit::mouseReleaseEvent(event);
    // A tap, not a drag: the whole text, so typing replaces it.
    if ((event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance()) selectAll();
}

std::array<std::shared_ptr<PosterTextModel>, kPosterTextCount> makePosterTextModels(const PosterTexts &texts) {
    std::array<std::shared_ptr<PosterTextModel>, kPosterTextCount> out;
    for (size_t i = 0; i < out.size(); ++i) out[i] = std::make_shared<PosterTextModel>(texts[i]);
    return out;
}

QSizeF posterSize(int templateNumber, double width) {
    // Design 1 is square and the other three are 4 to 5, so a width of 700 gives a height of 875.
    // Any other number gets an empty size, which buildPoster turns into null.
    if (templateNumber == 1) return {width, width};
    if (templateNumber >= 2 && templateNumber <= 4) return {width, width * 5 / 4};
    return {};
}

// Returns null for an unknown design, a width of zero or a missing text model; callers have to
// check. Otherwise the canvas belongs to the given parent.
QWidget *buildPoster(const PosterData &data, double width, const PosterHooks &hooks, QWidget *parent) {
    const QSizeF size = posterSize(data.templateNumber, width);
    if (size.isEmpty()) return nullptr;
    // Every box uses its model without a further check, so one missing model stops the build
    // before any widget is created.
    for (const auto &text : data.texts)
        if (!text) return nullptr;
    auto *canvas = new PosterCanvas(data, size, hooks, parent);
    switch (data.templateNumber) {
        case 1: buildSquare(*canvas); break;
        // Designs 2 and 3 share one layout and differ only in the corner radius and in whether
        // both inner corners of a bar are rounded.
        case 2: buildBars(*canvas, 8, false); break;
        case 3: buildBars(*canvas, 20, true); break;
        // Only design 4 gets here, since posterSize has already refused the numbers outside 1 to
        // 4.
        default: buildBands(*canvas); break;
    }
    return canvas;
}

QPainterPath slantedBandPath(const QSizeF &size, bool slantOnLeft, bool shortEdgeTop) {
    const double w = size.width();
    const double h = size.height();
    // The slant leans 20 degrees from the vertical, so the cut grows with the height: a band 40
    // high loses about 14.6, and at a width of 140 its short edge is about 125.4. The path is not
    // limited to bands wider than the cut.
    const double cut = h * std::tan(20.0 * M_PI / 180.0);
    // Straight side at the left, short edge at the bottom; the other cases mirror it.
    std::array<QPointF, 4> points{QPointF(0, 0), QPointF(0, h), QPointF(w - cut, h), QPointF(w, 0)};
    QPainterPath path;
    for (size_t i = 0; i < points.size(); ++i) {
        QPointF p = points[i];
        // Both mirrorings can apply to the same point, so the one base shape covers all four
        // combinations. They stay within the given size.
        if (slantOnLeft) p.setX(w - p.x());
        if (shortEdgeTop) p.setY(h - p.y());
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

}  // namespace kelvaro::instagram
