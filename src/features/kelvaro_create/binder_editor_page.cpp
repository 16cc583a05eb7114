/*
 * Shows the holder's state as one of three views: an empty one, the colour wall, or the details
 * with the preview above the list of filter rows. Taps and dialogs only add events to the holder;
 * render() answers each state change by choosing the view and, for the details, redrawing the
 * preview and building the rows anew. The last row opens the access sheet, whose confirmation asks
 * the holder to create the binder. When the status becomes close, the page closes itself once,
 * after the current turn. Callbacks that can outlast the page hold guarded pointers.
 */
#include "features/kelvaro_create/binder_editor_page.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/navigation.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/chrome.h"
#include "common/widgets/multi_select_sheet.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/search_field.h"
#include "common/widgets/small_controls.h"
#include "features/kelvaro_create/binder_filter_dialogs.h"
#include "features/shared/binders/binder_menu.h"
#include "features/shared/binders/binder_tiles.h"
#include "features/shared/binders/cabinet_wall.h"

namespace kelvaro::kelvaro_create {

namespace {

inline const QString kUpperBackground = QStringLiteral("shelves_back/img_back01");

// The details' upper part: the tiled background, the preview 50 below the top running out of
// sight, and the two round buttons at the lower corners.
class PreviewStage : public QWidget {
public:
    // The three child pointers are filled in by the page after construction; resizeEvent accepts
    // them being null until then.
    explicit PreviewStage(QWidget *parent) : QWidget(parent) {
        background_ = themedAssetImage(kUpperBackground);
    }
    BinderPreview *preview = nullptr;
    QWidget *left = nullptr;
    QWidget *right = nullptr;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        if (!background_.isNull())
            p.drawTiledPixmap(rect(), background_);
        else
            p.fillRect(rect(), QColor(0x8D, 0x6E, 0x63));
    }
    void resizeEvent(QResizeEvent *) override {
        const int h = height();
        // The preview is taller than the stage, so its lower end is cut off. A stage 400 high
        // gives a preview of 500 by 300, as 500 / 2.2 + 60 is only 287; at 600 high it is 750 by
        // 400. A narrower stage limits the width to its own.
        const int previewHeight = std::max(1, int(h * 1.25));
        // Wide enough for the 270 of the filters' line; the picture keeps its own shape inside.
        const int previewWidth = std::min(width(), std::max(300, int(previewHeight / 2.2) + 60));
        if (preview) preview->setGeometry((width() - previewWidth) / 2, 50, previewWidth, previewHeight);
        // Placed by hand, 12 from the side and bottom edges, so the layout direction does not swap
        // the two buttons.
        if (left) left->move(12, h - left->height() - 12);
        if (right) right->move(width() - right->width() - 12, h - right->height() - 12);
    }

private:
    QPixmap background_;
};

// The common look of the two buttons that end the list, so choice and submit differ only in text,
// colour and action.
AppButton *listButton(const QString &text, QColor colour, std::function<void()> onTap, QWidget *parent) {
    AppButtonOptions o;
    o.text = text;
    o.height = 55;
    o.cornerRadius = 25;
    o.colour = colour;
    o.textColour = Qt::white;
    o.margin = QMargins(10, 10, 10, 10);
    o.onTap = std::move(onTap);
    return new AppButton(o, parent);
}

}  // namespace

BinderPreview::BinderPreview(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("binderPreview"));
    // The preview is only a picture; mouse events pass through it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Turns the state into the lines that paintEvent draws. A name replaces all filter lines.
// Otherwise there are up to three: the trade, the property once filtersAllowed is set, and the
// conditions joined into one line, so A and B become "A B".
void BinderPreview::show(const BinderEditorState &state) {
    // The picture is loaded again only for a new colour, as this runs at each state change.
    if (state.colour != colour_) {
        colour_ = state.colour;
        picture_ = themedAssetImage(binders::binderImageAsset(state.colour));
    }
    lines_.clear();
    named_ = state.name.has_value();
    if (named_) {
        lines_ << *state.name;
    } else {
        const auto &f = state.filters;
        // With a single entry the trade is still a placeholder, so nothing is written for it.
        if (f.size() >= 2) lines_ << f[0].title.value_or(QString());
        if (state.filtersAllowed && f.size() >= 2) lines_ << f[1].title.value_or(QString());
        // More than two entries occur only with filtersAllowed set, so this line is always the
        // third one; paintEvent relies on index 2 being the conditions.
        if (f.size() >= 3) {
            QStringList rest;
            for (std::size_t i = 2; i < f.size(); ++i) rest << f[i].title.value_or(QString());
            lines_ << rest.join(QLatin1Char(' '));
        }
    }
    update();
}

void BinderPreview::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // Persian lines with dates and numbers in them read right to left.
    p.setLayoutDirection(Qt::RightToLeft);
    QRectF box(rect());
    if (!picture_.isNull()) {
        const QSizeF size = QSizeF(picture_.size()).scaled(box.size(), Qt::KeepAspectRatio);
        // The box shrinks to the scaled picture, centred across but kept at the top, so the text
        // below is placed on the binder and not on the widget.
        box = QRectF(QPointF(box.center().x() - size.width() / 2, 0), size);
        p.drawPixmap(box, picture_, QRectF(picture_.rect()));
    }
    if (lines_.isEmpty()) return;
    p.setPen(Qt::black);
    QFont font = this->font();
    font.setBold(true);
    // Shown part of the binder: the text sits in its upper part.
    const double visible =
        std::min(box.height(), double(parentWidget() ? parentWidget()->height() - 50 : height()));
    if (named_) {
        font.setPixelSize(24);
        p.setFont(font);
        // The line is 40 high with the free space split 2 to 5 above and below: with 350 visible
        // it starts at about 88.
        const QRectF area(box.left() + 10, std::max(0.0, (visible - 40) * 2 / 7), box.width() - 20, 40);
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, lines_.front());
        return;
    }
    // The block of lines sits in the shown part, free space above and below as 2 to 6.
    double block = 0;
    // Must add up the same heights and gaps as the drawing loop below. Three lines take 34 + 15 +
    // 34 + 20 + 35 = 138, so with 350 visible the block starts at (350 - 138) * 2 / 8 = 53.
    for (int i = 0; i < lines_.size(); ++i)
        block += (i == 2 ? 35 : 34) + (i + 1 < lines_.size() ? (i == 0 ? 15 : 20) : 0);
    double y = std::max(0.0, (visible - block) * 2 / 8);
    for (int i = 0; i < lines_.size(); ++i) {
        const bool last = i == 2;
        double size = 26;
        QRectF area(box.center().x() - 135, y, 270, last ? 35 : 34);
        // Only the joined conditions can grow without limit, so only this line is measured. It
        // goes down from 26 one pixel at a time and stops at 10 even if it is still too wide.
        if (last) {
            // Shrunk until it fits the box.
            while (size > 10) {
                font.setPixelSize(int(size));
                if (QFontMetricsF(font).horizontalAdvance(lines_[i]) <= area.width()) break;
                size -= 1;
            }
        }
        font.setPixelSize(int(size));
        p.setFont(font);
        p.drawText(area, Qt::AlignCenter, lines_[i]);
        y += area.height() + (i == 0 ? 15 : 20);
    }
}

// One entry of the filter list as a card. onTap may be empty, and then the row neither reacts nor
// shows the hand cursor. The row keeps no link to the holder; the page puts that into the
// callbacks.
BinderFilterRow::BinderFilterRow(const FilterItem &item, std::function<void()> onTap,
                                 std::function<void()> onRemove, QWidget *parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("binderFilterRow"));
    setFixedHeight(70);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(6);
    TextOptions t;
    t.size = 17;
    t.maxLines = 1;
    t.ellipsis = true;
    title_ = new AppText(item.title.value_or(QString()), t, this);
    row->addWidget(title_, 1);
    // An entry without the flag counts as a condition and can be removed; the trade and property
    // entries carry it and get no button.
    if (!item.isDefault.value_or(false)) {
        RoundIconButtonOptions o;
        o.icon = AppIcon::close;
        o.radius = 14;
        o.iconSize = 16;
        o.colour = kit_colors::red;
        o.iconColour = Qt::white;
        o.onTap = std::move(onRemove);
        auto *remove = new RoundIconButton(o, this);
        remove->setObjectName(QStringLiteral("binderFilterRemove"));
        remove_ = remove;
        row->addWidget(remove);
    }
    if (onTap_) setCursor(Qt::PointingHandCursor);
}

QString BinderFilterRow::title() const {
    return title_->fullText();
}

void BinderFilterRow::tap() {
    if (onTap_) onTap_();
}

void BinderFilterRow::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The row is 70 high, so the card inside is 50, and a radius of 25 makes its ends full half
    // circles.
    const QRectF card = QRectF(rect()).adjusted(10, 10, -10, -10);
    QPainterPath path;
    path.addRoundedRect(card, 25, 25);
    paintShadow(p, path, 2);
    p.fillPath(path, AppColors::surface);
}

void BinderFilterRow::mouseReleaseEvent(QMouseEvent *event) {
    // A press that is dragged off the row and released outside does not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos())) tap();
    QWidget::mouseReleaseEvent(event);
}

BinderEditorPage::BinderEditorPage(BinderEditorServices services, QString shelvesId, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("binderEditorPage"));
    setLayoutDirection(Qt::RightToLeft);
    setFocusPolicy(Qt::StrongFocus);
    // A callback given by the caller is kept. Otherwise the binder goes out as the page's result,
    // and false is returned if the page is already gone. This has to be set before the services
    // are moved into the holder.
    if (!services.deliverResult) {
        QPointer<BinderEditorPage> self(this);
        services.deliverResult = [self](const sync::KelvaroListItem &item) {
            return self && deliverPageResult(self, QVariant::fromValue(item));
        };
    }
    holder_ = std::make_unique<BinderEditorHolder>(std::move(services));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    HeaderBarOptions bar;
    bar.title = kEditorTitle;
    bar.actionIcon = AppIcon::palette;
    bar.showAction = true;
    bar.onAction = [] {};
    bar.barColour = kit_colors::darkBlue;
    bar.canGoBack = true;
    bar.onBack = [this] {
        if (backAction()) closeHostingPage(this);
    };
    auto *header = new HeaderBar(std::move(bar), this);
    header->setObjectName(QStringLiteral("binderEditorHeader"));
    // The icon only marks the page.
    if (ChromeIconButton *icon = header->actionButton()) icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    header->titleView()->setObjectName(QStringLiteral("binderEditorTitle"));
    header->backButton()->setObjectName(QStringLiteral("binderEditorBack"));
    column->addWidget(header);

    body_ = new QWidget(this);
    stack_ = new QStackedLayout(body_);
    empty_ = new QWidget(body_);
    colorWall_ = new binders::ColorWall(
        [this](int colour) {
            if (holder_) holder_->add(BinderColorChosen{colour});
        },
        body_);
    details_ = new QWidget(body_);
    details_->setObjectName(QStringLiteral("binderEditorDetails"));
    details_->setAutoFillBackground(true);
    QPalette page = details_->palette();
    page.setColor(QPalette::Window, AppColors::pageBackground);
    details_->setPalette(page);
    // The stacked layout sizes the details, so their resize has to be watched separately from the
    // page's own.
    details_->installEventFilter(this);
    column_ = new QWidget(details_);
    auto *parts = new QVBoxLayout(column_);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(0);
    auto *stage = new PreviewStage(column_);
    upper_ = stage;
    upper_->setObjectName(QStringLiteral("binderEditorStage"));
    // Created before the two buttons, which as later siblings lie above it where they overlap.
    preview_ = new BinderPreview(stage);
    RoundIconButtonOptions colour;
    colour.icon = AppIcon::palette;
    colour.radius = 24;
    colour.iconSize = 26;
    colour.elevation = 3;
    colour.onTap = [this] { holder_->add(BinderColorStepRequested{}); };
    colourButton_ = new RoundIconButton(colour, stage);
    colourButton_->setObjectName(QStringLiteral("binderColourButton"));
    colourButton_->setFixedSize(48, 48);
    // Copies the colour button's look; the icon and the action must both be replaced, or the
    // button would open the colour step.
    RoundIconButtonOptions rename = colour;
    rename.icon = AppIcon::pencil;
    rename.onTap = [this] { openRename(); };
    renameButton_ = new RoundIconButton(rename, stage);
    renameButton_->setObjectName(QStringLiteral("binderRenameButton"));
    renameButton_->setFixedSize(48, 48);
    // Right to left: the colour button at the left corner, rename at the right.
    stage->preview = preview_;
    stage->left = colourButton_;
    stage->right = renameButton_;
    // The stage and the list share the height 3 to 4: out of 700 the stage gets 300 and the list
    // 400.
    parts->addWidget(upper_, 3);

    list_ = new QScrollArea(column_);
    list_->setObjectName(QStringLiteral("binderEditorList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setStyleSheet(scrollListStyle());
    // Made without a parent because setWidget hands it to the scroll area.
    auto *rowsBox = new QWidget;
    rowsBox->setAutoFillBackground(false);
    rows_ = new QVBoxLayout(rowsBox);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    // The stretch stays the last item and keeps a short list at the top; rebuildRows inserts in
    // front of it.
    rows_->addStretch(1);
    list_->setWidget(rowsBox);
    list_->viewport()->setAutoFillBackground(false);
    parts->addWidget(list_, 4);

    stack_->addWidget(empty_);
    stack_->addWidget(colorWall_);
    stack_->addWidget(details_);
    column->addWidget(body_, 1);

    // Connected before the start event. The render() below draws the state the holder begins with,
    // for which no signal is sent.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &BinderEditorPage::render);
    connect(holder_.get(), &BinderEditorHolder::creatingChanged, this, [this](bool busy) {
        if (submit_) submit_->setBusy(busy);
    });
    render();
    holder_->add(BinderEditorStarted{std::move(shelvesId)});
}

// holder_ is destroyed before QWidget deletes the children, so the guarded pointers in the rows'
// remove callbacks are null by then.
BinderEditorPage::~BinderEditorPage() {
    if (holder_) holder_->close();
}

bool BinderEditorPage::showingColorWall() const {
    return stack_->currentWidget() == colorWall_;
}

// Counts what is on screen: three filters with both buttons make 5. The buttons count only while
// they exist.
int BinderEditorPage::rowCount() const {
    return int(filterRows_.size()) + (choice_ ? 1 : 0) + (submit_ ? 1 : 0);
}

BinderFilterRow *BinderEditorPage::filterRow(int index) const {
    return index >= 0 && index < int(filterRows_.size()) ? filterRows_[std::size_t(index)] : nullptr;
}

// Runs at each state change. The view is switched only if it differs from the one in front, but
// the details are refreshed each time they are the chosen view.
void BinderEditorPage::render() {
    const BinderEditorState &s = holder_->state();
    if (s.status == BinderEditorStatus::close) {
        // Further state changes after the first close must not ask for the page to be closed
        // again.
        if (closeRequested_) return;
        closeRequested_ = true;
        // After this turn: the holder is still emitting.
        QPointer<BinderEditorPage> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) closeHostingPage(self);
        });
        return;
    }
    // Any status other than open and colorSelect shows the details; close has already returned
    // above.
    QWidget *next = s.status == BinderEditorStatus::open          ? empty_
                    : s.status == BinderEditorStatus::colorSelect ? static_cast<QWidget *>(colorWall_)
                                                                  : details_;
    if (stack_->currentWidget() != next) {
        auto *fade = new QGraphicsOpacityEffect(next);
        // Set to 0 before the view comes to the front, so it does not appear at full strength for
        // a moment.
        fade->setOpacity(0);
        next->setGraphicsEffect(fade);
        stack_->setCurrentWidget(next);
        auto *anim = new QVariantAnimation(next);
        anim->setDuration(200);
        anim->setStartValue(0.0);
        anim->setEndValue(1.0);
        QPointer<QWidget> target(next);
        // With the effect as the receiver the connection ends when the effect is deleted, so the
        // plain pointer in the lambda is not used after that.
        connect(anim, &QVariantAnimation::valueChanged, fade,
                [fade](const QVariant &v) { fade->setOpacity(v.toDouble()); });
        connect(anim, &QVariantAnimation::finished, next, [target] {
            if (target) target->setGraphicsEffect(nullptr);
        });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }
    if (next == details_) {
        preview_->show(s);
        rebuildRows();
        placeColumn();
    }
}

// Throws away all rows and builds them again from the state, so no row has to be updated in place.
// binderEditorRowCount decides how many there are: the filters first, then the choice and submit
// rows as far as they are allowed.
void BinderEditorPage::rebuildRows() {
    const BinderEditorState &s = holder_->state();
    // Deleted later because a tap in one of these rows may have led here; the widget must last
    // until its own handler has returned.
    for (BinderFilterRow *r : filterRows_) r->deleteLater();
    filterRows_.clear();
    if (choice_) choice_->deleteLater();
    if (submit_) submit_->deleteLater();
    // Cleared at once, so rowCount() and the busy signal do not reach buttons that are waiting for
    // deletion.
    choice_ = nullptr;
    submit_ = nullptr;
    QWidget *box = list_->widget();
    const int n = int(s.filters.size());
    const int count = binderEditorRowCount(n, s.filtersAllowed);
    QPointer<BinderEditorHolder> holder(holder_.get());
    for (int i = 0; i < count; ++i) {
        QWidget *w = nullptr;
        if (i < n) {
            // A copy, because the remove callback sends the record as this row showed it, together
            // with its index; the holder compares the two before it erases.
            const FilterItem item = s.filters[std::size_t(i)];
            std::function<void()> onTap;
            // Only the two fixed entries open a picker; other rows keep an empty onTap and can
            // only be removed.
            if (item.key == u"trade")
                onTap = [this] { openBinderTradePicker(this, holder_.get()); };
            else if (item.key == u"property")
                onTap = [this] { openBinderPropertyPicker(this, holder_.get()); };
            auto *row = new BinderFilterRow(
                item, onTap,
                [holder, item, i] {
                    if (holder) holder->add(BinderFilterRemoved{item, i});
                },
                box);
            filterRows_.push_back(row);
            w = row;
        } else if (binderEditorChoiceRow(i, n, s.filtersAllowed)) {
            choice_ = listButton(
                kChooseFilterTitle, AppColors::brandGreen,
                [this] { openBinderFilterChoice(this, holder_.get()); }, box);
            choice_->setObjectName(QStringLiteral("binderChoiceButton"));
            w = choice_;
        } else {
            submit_ = listButton(
                QStringLiteral("ثبت"), kit_colors::blue, [this] { openAccessSheet(); }, box);
            submit_->setObjectName(QStringLiteral("binderSubmitButton"));
            // A button built while a request is running has missed creatingChanged, so it takes
            // the busy look from the holder.
            submit_->setBusy(holder_->creating());
            w = submit_;
        }
        // The last place belongs to the stretch, so each row goes just before it and the order of
        // the list is kept.
        rows_->insertWidget(rows_->count() - 1, w);
    }
}

// Limits the details to about 700 and centres them: at 1000 wide there are 150 free on both sides,
// while at 700 or less the column fills the width.
void BinderEditorPage::placeColumn() {
    const int w = details_->width();
    const int side = w > 700 ? (w - 700) / 2 : 0;
    column_->setGeometry(side, 0, w - 2 * side, details_->height());
}

void BinderEditorPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeColumn();
}

bool BinderEditorPage::eventFilter(QObject *watched, QEvent *event) {
    // The event is only observed; it goes on to the details as usual.
    if (watched == details_ && event->type() == QEvent::Resize) placeColumn();
    return QWidget::eventFilter(watched, event);
}

// On the colour wall with a colour already chosen, choosing the same colour again leads back to
// the details and the page stays. Before the first choice the colour is not above 0, so there is
// nothing to go back to and the page may close.
bool BinderEditorPage::backAction() {
    const BinderEditorState &s = holder_->state();
    if (s.status == BinderEditorStatus::colorSelect && s.colour > 0) {
        holder_->add(BinderColorChosen{s.colour});
        return false;
    }
    return true;
}

// Starts with the present name, or empty without one. Submitting an empty text removes the name,
// as the holder turns it into no value.
SearchDialog *BinderEditorPage::openRename() {
    QPointer<BinderEditorHolder> holder(holder_.get());
    SearchField field(
        binders::kRenameLabel,
        [holder](const QString &text) {
            if (holder) holder->add(BinderNameChanged{text});
        },
        binders::kRenameTitle);
    field.startingText = holder_->state().name.value_or(QString());
    field.icon = AppIcon::pencil;
    return field.show(this);
}

// Returns null while a create request runs, so no second sheet opens. The options are made for an
// empty binder, as none exists yet.
SearchDialog *BinderEditorPage::openAccessSheet() {
    if (holder_->creating()) return nullptr;
    const std::vector<db::User> users = holder_->accountMembers();
    MultiSelectSheet sheet;
    sheet.title = kAccessTitle;
    sheet.icon = AppIcon::account;
    sheet.options = std::make_shared<SelectOptions>(binders::binderAccessOptions(db::Kelvaro{}, users));
    QPointer<BinderEditorHolder> holder(holder_.get());
    // The sheet and this callback share one set of options, so the marks made in the sheet are
    // seen here. The pointer is copied before the sheet is moved away.
    sheet.onSubmit = [holder, chosen = sheet.options] {
        QStringList access;
        for (const SelectOption &o : *chosen)
            if (o.selected) access << o.payload.toString();
        // Sent even if nobody is marked; the list of access is then empty.
        if (holder) holder->add(BinderCreateRequested{access});
    };
    return showMultiSelectSheet(std::move(sheet), this);
}

void BinderEditorPage::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepted even when the key only leaves the colour wall, so no parent widget acts on it
        // as well.
        event->accept();
        if (backAction()) closeHostingPage(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kelvaro::kelvaro_create
