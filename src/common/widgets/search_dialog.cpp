/*
 * Builds a modal panel as one column, with optional header, divider and search field over a
 * replaceable content widget, and paints it above a blurred picture of the host. SearchDialog's
 * constructor makes the fixed parts once and ends in rebuild(), which swaps the content. Typing
 * runs onSearch first and rebuild() second, so the builder reads the state the callback has just
 * changed. The functions that open a dialog look up a host first and return null without one. The
 * drop-down follows the same path, its filtered positions shared between search callback and
 * content builder.
 */
#include "common/widgets/search_dialog.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "common/await_signal.h"
#include "common/digits.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/palette.h"

namespace kelvaro {

// The round clear button of the search input.
class RoundClearButton : public Tappable {
public:
    using Tappable::Tappable;

protected:
    // The disc is inset by 2 on each side, so a button 30 wide shows a disc 26 across; the icon
    // stays 16 square whatever the button's size.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::secondaryText);
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        const QPointF c = QRectF(rect()).center();
        paintIcon(p, QRectF(c.x() - 8, c.y() - 8, 16, 16), AppIcon::close, AppColors::dialogBackground);
    }
};

SearchInput::SearchInput(Options options, QWidget *parent) : QWidget(parent), options_(std::move(options)) {
    setLayoutDirection(Qt::RightToLeft);
    edit_ = new QLineEdit(this);
    // A starting text longer than 50 characters is cut by the line edit as well, not just typed
    // input.
    edit_->setMaxLength(50);
    edit_->setAlignment(Qt::AlignCenter);
    edit_->setPlaceholderText(options_.hint);
    edit_->setFrame(false);
    edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The hint only steers an on-screen keyboard; other characters can still arrive from a
    // hardware keyboard or by pasting, so callbacks must not assume digits.
    if (options_.keyboard == KeyboardKind::number || options_.keyboard == KeyboardKind::phone) {
        edit_->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    // The button is a child of this widget but not part of the row layout: it floats over the line
    // edit, and resizeEvent() places it.
    clear_ = new RoundClearButton(this);
    clear_->setFixedSize(options_.clearSide, options_.clearSide);
    clear_->hide();
    clear_->onTap = [this] { clear(); };
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit_);
    // With the defaults the text decides the height: 18 * 1.6 + 24 = 52.8, rounded up to 53,
    // against 30 + 4 = 34 for the button. A large clear button would win instead.
    setFixedHeight(std::max(options_.clearSide + 4, int(std::ceil(options_.textSize.value_or(18) * 1.6 + 24))));
    // Set before textChanged is connected, so the starting text is not reported through onChanged;
    // the button's visibility therefore has to be set by hand on the next line.
    edit_->setText(options_.text);
    clear_->setVisible(!options_.text.isEmpty());
    // textChanged also fires for changes made in code, so clear() and a setText() through
    // lineEdit() reach onChanged just as typing does.
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString &text) {
        clear_->setVisible(!text.isEmpty());
        if (options_.onChanged) {
            options_.onChanged(text);
        }
    });
    connect(edit_, &QLineEdit::returnPressed, this, [this] {
        if (options_.onSubmitted) {
            options_.onSubmitted(edit_->text());
        }
    });
    followTheme(this, [this] { applyStyle(); });
}

void SearchInput::resizeEvent(QResizeEvent *) {
    // At the left edge, inside the field.
    clear_->move(options_.clearInset, (height() - clear_->height()) / 2);
    // The line edit fills the whole row, so the button must stay above it in the stacking order to
    // be seen and tapped.
    clear_->raise();
}

// Asks isHidden() rather than isVisible(), so the answer is right even while the window around the
// input is not on screen.
bool SearchInput::clearButtonShown() const {
    return !clear_->isHidden();
}
QWidget *SearchInput::clearButton() const {
    return clear_;
}

// On a field that is already empty the line edit signals no change, so onChanged stays silent
// while onCleared still runs.
void SearchInput::clear() {
    // Emptying the text reports the empty text through onChanged, then onCleared.
    edit_->clear();
    if (options_.onCleared) {
        options_.onCleared(QString());
    }
}

void SearchInput::applyStyle() {
    const QColor fill = options_.fill.value_or(AppColors::fieldFill);
    const double size = options_.textSize.value_or(18);
    edit_->setFont(appFont(size));
    // The border takes the fill's colour until focus, so gaining focus recolours it without
    // shifting the text. The side padding equals the button's inset plus its side, 6 + 30 = 36 by
    // default, and applies on both sides so centred text stays centred and clear of the button.
    edit_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %1; "
                                        "border-radius: 10px; padding: 6px %4px; }"
                                        "QLineEdit:focus { border: 1px solid %3; }")
                             .arg(cssColor(fill), cssColor(options_.textColour.value_or(AppColors::text)),
                                  cssColor(kit_colors::blue))
                             .arg(options_.clearInset + options_.clearSide));
    // The placeholder's colour comes from the palette, as the style sheet above sets only the
    // colour of entered text.
    QPalette pal = edit_->palette();
    pal.setColor(QPalette::PlaceholderText, AppColors::secondaryText);
    edit_->setPalette(pal);
}

namespace {
// Takes its argument by value so that strings and callbacks can be moved out. It is a separate
// function because the base class needs its finished options before AppTextInput's own body could
// run. A side of 35 and an inset of 15 give a text padding of 50.
SearchInput::Options textInputOptions(AppTextInputOptions o) {
    SearchInput::Options input;
    input.text = std::move(o.text);
    input.onChanged = std::move(o.onChanged);
    input.onCleared = std::move(o.onCleared);
    input.onSubmitted = std::move(o.onSubmitted);
    input.keyboard = o.keyboard;
    input.textSize = o.textSize;
    input.fill = o.fill;
    input.textColour = o.textColour;
    input.hint = std::move(o.hint);
    input.clearSide = 35;
    input.clearInset = 15;
    return input;
}
}  // namespace

AppTextInput::AppTextInput(AppTextInputOptions options, QWidget *parent)
    : SearchInput(textInputOptions(std::move(options)), parent) {}

// std::function has no equality beyond a test for being empty, so two options with different
// onClose callbacks can still compare equal. The member list is kept by hand: a field added to the
// struct is ignored here until it is added too.
bool operator==(const SearchDialogOptions &a, const SearchDialogOptions &b) {
    return a.width == b.width && a.title == b.title && bool(a.onClose) == bool(b.onClose) &&
           a.searchable == b.searchable && a.showDivider == b.showDivider && a.showHeader == b.showHeader &&
           bool(a.leading) == bool(b.leading) && a.showBackButton == b.showBackButton &&
           a.background == b.background && a.barrierDismissible == b.barrierDismissible &&
           bool(a.onSearch) == bool(b.onSearch) && bool(a.contentBuilder) == bool(b.contentBuilder) &&
           a.searchHint == b.searchHint && a.keyboard == b.keyboard && a.inputFlagA == b.inputFlagA &&
           a.inputFlagB == b.inputFlagB && a.inputFlagC == b.inputFlagC && a.inputValue == b.inputValue;
}

GradientDivider::GradientDivider(QWidget *parent) : QWidget(parent) {
    setFixedHeight(2);
}

void GradientDivider::paintEvent(QPaintEvent *) {
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    // Five colours at 0, 0.25, 0.5, 0.75 and 1; the divisor must be a floating-point 4.0, since
    // integer division would put the first four stops at 0.
    for (int i = 0; i < 5; ++i) {
        g.setColorAt(i / 4.0, kit_colors::dividerGradient[i]);
    }
    p.fillRect(QRectF(0, 0, width(), 1.25), g);
}

// Runs the picture through a throwaway graphics scene, because Qt offers its blur as an effect on
// scene items. The scene owns the item and the item owns the effect, so both go when the scene
// leaves scope. A null picture is handed back unchanged.
QImage blurImage(const QImage &source, double radius) {
    if (source.isNull()) {
        return source;
    }
    QGraphicsScene scene;
    auto *item = new QGraphicsPixmapItem(QPixmap::fromImage(source));
    auto *blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(radius);
    blur->setBlurHints(QGraphicsBlurEffect::PerformanceHint);
    item->setGraphicsEffect(blur);
    scene.addItem(item);
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the blurred edges are partly transparent, so it
    // must be filled before painting.
    out.fill(Qt::transparent);
    QPainter p(&out);
    scene.render(&p, QRectF(), QRectF(0, 0, source.width(), source.height()));
    return out;
}

SearchDialog::SearchDialog(SearchDialogOptions options, QWidget *host)
    : ModalRoute(host, 200, 200), options_(std::move(options)) {
    setBarrierColour(kit_colors::barrier);
    setBarrierDismissible(options_.barrierDismissible);
    if (host) {
        // Taken once, before open(), so the dialog is not in its own backdrop and later changes of
        // the page do not show there. Without a host the picture stays null and paintBackdrop()
        // skips it.
        blurred_ = blurImage(host->grab().toImage(), 20);
    }
    QWidget *p = panel();
    p->setAttribute(Qt::WA_StyledBackground);
    // The name must match the selector in the style sheet below; selecting by id keeps the
    // background and the rounded corners off the panel's children.
    p->setObjectName(QStringLiteral("searchDialogPanel"));
    followTheme(p, [this, p] {
        p->setStyleSheet(QStringLiteral("#searchDialogPanel { background: %1; border-radius: 20px; }")
                             .arg(cssColor(options_.background.value_or(AppColors::dialogBackground))));
    });
    column_ = new QVBoxLayout(p);
    // The side margins of 10 are the 20 that panelRect() adds to options_.width, so that width is
    // the content's and not the panel's. Change the two together.
    column_->setContentsMargins(10, 10, 10, 10);
    column_->setSpacing(0);
    if (options_.showHeader) {
        header_ = new QWidget;
        header_->setFixedHeight(55);
        auto *row = new QHBoxLayout(header_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        if (options_.leading) {
            // The builder may return null; then neither the view nor its gap is added.
            if (QWidget *leading = options_.leading()) {
                row->addWidget(leading);
                row->addSpacing(10);
            }
        }
        if (!options_.title.isEmpty()) {
            row->addWidget(singleLineText(AppColors::accentText, options_.title, 20), 1);
        } else {
            // Without a title the stretch takes its place and keeps the back button at the far end
            // of the header.
            row->addStretch(1);
        }
        if (options_.showBackButton) {
            auto *button = new BackOrCloseButton(
                [this] {
                    // A given onClose replaces closing: the dialog stays open unless that callback
                    // closes it.
                    if (options_.onClose) {
                        options_.onClose();
                    } else {
                        close();
                    }
                },
                std::nullopt, false);
            back_ = button;
            row->addWidget(button);
        }
        column_->addWidget(header_);
    }
    if (options_.showDivider) {
        divider_ = new GradientDivider;
        column_->addWidget(divider_);
    }
    if (options_.searchable) {
        column_->addSpacing(10);
        SearchInput::Options input;
        input.hint = kSearchHint;
        input.keyboard = KeyboardKind::text;
        // onSearch must run before rebuild(), or the content would be built from the previous
        // search. Only the content is replaced, so the search field keeps its text, cursor and
        // focus while the user types.
        auto report = [this](const QString &text) {
            if (options_.onSearch) {
                options_.onSearch(text);
            }
            rebuild();
        };
        input.onChanged = report;
        search_ = new SearchInput(input);
        column_->addWidget(search_);
    }
    if (options_.showHeader) {
        column_->addSpacing(10);
    }
    // The first content is built inside the constructor, with the dialog not yet shown, so the
    // builder receives a dialog that is neither open nor sized.
    rebuild();
}

// Leaves content_ non-null, with a widget of height 0 standing in when there is no builder or it
// returns null. The content goes to the end of the column, so the fixed parts keep their places. A
// builder must not call its rebuild argument while it runs, as that would start the builder again
// from within itself.
void SearchDialog::rebuild() {
    if (content_) {
        column_->removeWidget(content_);
        content_->hide();
        // Deferred because the rebuild may have been triggered by a widget inside this content,
        // whose handler is still running; hiding it first takes it off the screen meanwhile.
        content_->deleteLater();
        content_ = nullptr;
    }
    if (options_.contentBuilder) {
        content_ = options_.contentBuilder(this, [this] { rebuild(); });
    }
    if (!content_) {
        content_ = new QWidget;
        content_->setFixedHeight(0);
    }
    column_->addWidget(content_);
    if (isVisible()) {
        // A child added to a shown dialog stays hidden until the next event loop turn, and the
        // layouts leave hidden widgets out: show it now so the panel is sized with it.
        if (!content_->testAttribute(Qt::WA_WState_ExplicitShowHide)) content_->show();
        fitContent();
    }
}

void SearchDialog::fitContent() {
    // Layouts cache their size hints, so without this panelRect() could measure the height of the
    // former content.
    column_->invalidate();
    if (QLayout *outer = panel()->layout()) outer->invalidate();
    if (isVisible()) relayout();
}

QRect SearchDialog::panelRect() const {
    const int hostW = width();
    const int hostH = height();
    // The wanted width gives way to the available one: 550 becomes a panel 570 wide at x = 115 in
    // a width of 800, but fills a width of 400 from x = 0.
    const int w = std::min(int(std::ceil(options_.width)) + 20, std::max(0, hostW));
    QLayout *l = panel()->layout();
    int h = l ? l->totalHeightForWidth(w) : 0;
    // A layout without any height-for-width item answers -1, and its plain size hint is used
    // instead. Wrapped text does depend on the width, which is why that question is asked first.
    if (h < 0 && l) {
        h = l->totalSizeHint().height();
    }
    // Content taller than the dialog is not scrolled here; a builder that can exceed it has to
    // bring its own scroll area.
    h = std::min(h, std::max(0, hostH));
    return QRect((hostW - w) / 2, (hostH - h) / 2, w, h);
}

void SearchDialog::paintBackdrop(QPainter &painter, double progress) {
    // The page behind blurs in as the dialog opens.
    if (!blurred_.isNull()) {
        painter.setOpacity(progress);
        painter.drawImage(rect(), blurred_);
        // Restored so that the base class paints the barrier at its own strength and not
        // multiplied by the progress.
        painter.setOpacity(1);
    }
    ModalRoute::paintBackdrop(painter, progress);
}

// Scales the snapshot about the panel's centre while fading it: at 0.5 a panel of 570 by 300 is
// drawn 285 by 150 at half opacity. The scale has no upper limit, so a progress above 1 draws it
// slightly larger, while the opacity is held to 0 to 1.
void SearchDialog::paintTransition(QPainter &painter, const QPixmap &snapshot, double progress) {
    const QRectF target = panelRect();
    const QPointF c = target.center();
    const double s = std::max(0.0, progress);
    painter.setOpacity(std::clamp(progress, 0.0, 1.0));
    painter.drawPixmap(QRectF(c.x() - target.width() * s / 2, c.y() - target.height() * s / 2,
                              target.width() * s, target.height() * s),
                       snapshot, QRectF(snapshot.rect()));
}

SearchDialog *showSearchDialog(SearchDialogOptions options, QWidget *context) {
    QWidget *host = routeHostOf(context);
    if (!host) {
        return nullptr;
    }
    auto *dialog = new SearchDialog(std::move(options), host);
    dialog->open();
    return dialog;
}

SearchDialog *showFramedDialog(QWidget *context, double width, const QString &title, AppIcon icon, bool divider,
                               std::function<QWidget *()> body) {
    SearchDialogOptions options;
    options.width = width;
    options.title = title;
    options.showHeader = true;
    options.showBackButton = true;
    options.showDivider = divider;
    options.barrierDismissible = true;
    options.leading = [icon] { return new IconView(icon, 22, AppColors::accentText); };
    // The rebuild argument is ignored, so body runs again only if someone calls rebuild() on the
    // returned dialog. A null result is allowed and leaves the frame empty.
    options.contentBuilder = [body = std::move(body)](SearchDialog *, std::function<void()>) { return body(); };
    return showSearchDialog(std::move(options), context);
}

QCoro::Task<QVariant> searchDialogResult(SearchDialog *dialog) {
    // The dialog removes itself after its exit transition, or with its host at any time.
    const std::optional<QVariant> result = co_await awaitSignal(dialog, &ModalRoute::finished);
    // An empty result turns into an invalid QVariant, so callers have one value to test for when
    // the dialog ended without an answer.
    co_return result.value_or(QVariant());
}

// Returns positions in entries, in their order, rather than the entries themselves, so a kept row
// can still be traced to its place in the full list. Labels Red, Green and Grey searched for "gr"
// give 1 and 2.
std::vector<int> filterMenuEntries(const std::vector<MenuEntry> &entries, const QString &search) {
    std::vector<int> kept;
    for (int i = 0; i < int(entries.size()); ++i) {
        if (containsQuery(entries[i].label, search)) {
            kept.push_back(i);
        }
    }
    return kept;
}

// For a height of 800 the limit is 480: 5 entries take 275, while 20 would need 1100 and get 480
// with scrolling.
double dropdownListHeight(int entryCount, double screenHeight) {
    return std::min(55.0 * entryCount, 0.6 * screenHeight);
}

SearchDialog *buildSearchableDropdown(SearchableDropdown dropdown, QWidget *context) {
    QWidget *host = routeHostOf(context);
    if (!host) {
        return nullptr;
    }
    struct Shared {
        SearchableDropdown dropdown;
        std::vector<int> filtered;
    };
    // Shared ownership because both closures outlive this function and must see the same list:
    // onSearch replaces filtered, and the content builder reads it in the rebuild that follows.
    auto shared = std::make_shared<Shared>();
    shared->dropdown = std::move(dropdown);
    for (int i = 0; i < int(shared->dropdown.entries.size()); ++i) {
        shared->filtered.push_back(i);
    }
    // Measured once, when the drop-down opens; a later resize of the host does not change the
    // list's height.
    const double screenHeight = host->height();
    const bool searchable = int(shared->dropdown.entries.size()) > kDropdownSearchThreshold;

    SearchDialogOptions options;
    options.width = kDropdownWidth;
    options.title = shared->dropdown.title;
    options.leading = shared->dropdown.leading;
    options.searchable = searchable;
    if (searchable) {
        options.onSearch = [shared](const QString &text) {
            shared->filtered = filterMenuEntries(shared->dropdown.entries, text);
        };
    }
    options.showHeader = shared->dropdown.withHeader;
    options.showDivider = shared->dropdown.withHeader;
    options.showBackButton = true;
    options.barrierDismissible = true;
    options.contentBuilder = [shared, screenHeight](SearchDialog *, std::function<void()>) -> QWidget * {
        const auto &entries = shared->dropdown.entries;
        auto *box = new QScrollArea;
        box->setObjectName(QStringLiteral("dropdownList"));
        box->setFrameShape(QFrame::NoFrame);
        box->setWidgetResizable(true);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Counts all entries, not the filtered ones, so the panel does not jump while the user
        // types: 12 entries at a host height of 800 keep 480 even when two rows remain.
        box->setFixedHeight(int(std::lround(dropdownListHeight(int(entries.size()), screenHeight))));
        box->setStyleSheet(scrollListStyle());
        auto *list = new QWidget;
        auto *col = new QVBoxLayout(list);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        for (int position : shared->filtered) {
            const MenuEntry &entry = entries[position];
            // The fallback is the position in the full list, not the row on screen: if a search
            // leaves entry 5 as the first row, tapping it reports 5.
            const int reported = entry.index.value_or(position);
            auto *row = new MenuRow({}, entry);
            row->onTap = [shared, row, reported] {
                // Copied to a local before the route is popped. The pop comes before the callback,
                // so a callback that opens another dialog does not have this one popped in its
                // place.
                auto onSelected = shared->dropdown.onSelected;
                popNearestRoute(row);
                if (onSelected) {
                    onSelected(reported);
                }
            };
            col->addWidget(row);
        }
        // Takes up the spare height, so a few filtered rows stay together at the top of the
        // fixed-height box.
        col->addStretch(1);
        box->setWidget(list);
        box->viewport()->setAutoFillBackground(false);
        return box;
    };
    auto *dialog = new SearchDialog(std::move(options), host);
    dialog->open();
    return dialog;
}

}  // namespace kelvaro
