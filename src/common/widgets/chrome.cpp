/*
 * Builds the frame around a page: a bar with title and buttons, a column for the body and trailing
 * widgets, and the close, minimise and back actions behind those buttons. A tap runs the callback
 * from the options where there is one; otherwise close and minimise walk up the parent chain to
 * the enclosing PagePanelScope and act on the page of that name in its DesktopPages. The walk
 * happens at tap time, so a frame can be built before it is placed in a pane. The remaining pieces
 * (card, sliding door, search box) take their colours from AppColors and register with followTheme
 * to repaint or restyle.
 */
#include "common/widgets/chrome.h"
#include "common/widgets/titled_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "common/navigation.h"
#include "common/widgets/app_text.h"

namespace kelvaro {

PagePanelScope::PagePanelScope(DesktopPages *pages, QString name, QWidget *parent)
    : QWidget(parent), pages_(pages), name_(std::move(name)) {
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
}

// The walk starts at the widget itself, so a scope finds itself, and the innermost of nested
// scopes wins. It follows parentWidget(), which also leads from a dialog to its parent. A null
// widget skips the loop and gives nullptr.
PagePanelScope *panelScopeOf(QWidget *widget) {
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *scope = qobject_cast<PagePanelScope *>(w)) {
            return scope;
        }
    }
    return nullptr;
}

void closeHostingPane(QWidget *widget) {
    PagePanelScope *scope = panelScopeOf(widget);
    // pages() comes from a QPointer, so it turns null once the DesktopPages object is destroyed,
    // even while the scope still exists.
    if (!scope || !scope->pages()) {
        return;
    }
    // The desk page never closes: a page opened over it on its navigator goes back instead.
    if (scope->name() == QLatin1String(kDesktopPageName)) {
        closeHostingPage(widget);
        return;
    }
    requestCloseDesktopPage(*scope->pages(), scope->name());
}

void minimiseHostingPane(QWidget *widget) {
    PagePanelScope *scope = panelScopeOf(widget);
    if (!scope || !scope->pages()) {
        return;
    }
    // This is the height of the top-level window, not of the monitor. Together with the page's
    // slot it gives the point the pane is minimised to.
    const double screenHeight = widget->window()->height();
    const QPointF at = taskbarPosition(desktopPageSlot(*scope->pages(), scope->name()), screenHeight);
    minimiseDesktopPage(*scope->pages(), scope->name(), at);
}

BackOrCloseButton::BackOrCloseButton(std::function<void()> tap, std::optional<QColor> colour, bool withLabel,
                                     QWidget *parent)
    : Tappable(parent), colour_(colour), withLabel_(withLabel) {
    onTap = std::move(tap);
    if (withLabel_) {
        // The width is measured once: the label, 25 for the chevron and 4 at each end. A label 50
        // wide makes the button 83 wide; paintEvent then puts the chevron at 4 to 29 and the text
        // at 29 to 79. Change these numbers in both places together.
        const QFontMetrics m(appFont(defaultTextSize));
        setFixedSize(m.horizontalAdvance(kBackLabel) + 25 + 8, 40);
    } else {
        setFixedSize(40, 40);
    }
    followTheme(this, [this] { update(); });
}

QColor BackOrCloseButton::colour() const {
    // The fallback is looked up at each call rather than stored, so a button without a colour of
    // its own picks up the current accent when the theme repaints it.
    return colour_.value_or(AppColors::accentText);
}

void BackOrCloseButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = colour();
    if (!withLabel_) {
        paintIcon(p, QRectF((width() - 25) / 2.0, (height() - 25) / 2.0, 25, 25), AppIcon::close, c);
        return;
    }
    // Right to left: the label first (at the right), then the left chevron.
    const QRectF chevron(4, (height() - 25) / 2.0, 25, 25);
    paintIcon(p, chevron, AppIcon::chevronLeft, c);
    p.setPen(c);
    p.setFont(appFont(defaultTextSize));
    QTextOption option(Qt::AlignRight | Qt::AlignVCenter);
    option.setTextDirection(Qt::RightToLeft);
    p.drawText(QRectF(chevron.right(), 0, width() - chevron.right() - 4, height()), kBackLabel, option);
}

ChromeIconButton::ChromeIconButton(AppIcon icon, int iconSize, QColor colour, std::function<void()> tap,
                                   QWidget *parent)
    : Tappable(parent), icon_(icon), iconSize_(iconSize), colour_(std::move(colour)) {
    onTap = std::move(tap);
    // Leaves 9 pixels around the icon on each side, so the usual icon size of 22 gives a 40 by 40
    // tap area.
    setFixedSize(iconSize + 18, iconSize + 18);
}

void ChromeIconButton::setIcon(AppIcon icon) {
    icon_ = icon;
    update();
}

void ChromeIconButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = iconSize_;
    paintIcon(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s), icon_, colour_);
}

// The title, the button strip and the back button are placed by hand in resizeEvent; only the
// inside of the strip has a layout. The callbacks stay in options_, and most handlers test them
// when tapped.
HeaderBar::HeaderBar(HeaderBarOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)) {
    setFixedHeight(50);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The strip inherits this direction, so the first widget added to its row ends up rightmost:
    // close at the edge, then minimise, then the action.
    setLayoutDirection(Qt::RightToLeft);
    TextOptions t;
    t.colour = options_.foregroundColour;
    t.size = 20;
    t.alignment = Qt::AlignCenter;
    t.maxLines = 2;
    t.ellipsis = true;
    title_ = new AppText(options_.title, t, this);
    // The bar watches the title's mouse events itself; eventFilter turns a release on it into
    // showWholeTitle().
    title_->installEventFilter(this);
    title_->setCursor(Qt::PointingHandCursor);

    buttons_ = new QWidget(this);
    auto *row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QColor fg = options_.foregroundColour;
    if (options_.desktop) {
        close_ = new ChromeIconButton(AppIcon::closeBox, 22, fg, [this] {
            if (options_.onClose) {
                options_.onClose();
                return;
            }
            closeHostingPane(this);
        });
        minimise_ =
            new ChromeIconButton(AppIcon::windowMinimize, 22, fg, [this] { minimiseHostingPane(this); });
        row->addWidget(close_);
        row->addWidget(minimise_);
        // On the desktop an action without a handler gets no button at all. In the phone branch
        // showAction alone is enough, and a tap without a handler does nothing.
        if (options_.showAction && options_.onAction) {
            action_ = new ChromeIconButton(options_.actionIcon, 22, fg, options_.onAction);
            row->addWidget(action_);
        }
    } else if (options_.showAction) {
        action_ = new ChromeIconButton(options_.actionIcon, 22, fg, [this] {
            if (options_.onAction) {
                options_.onAction();
            }
        });
        row->addWidget(action_);
        if (options_.actionExtra) {
            // The factory runs once, here, and may return null to add nothing. Its widget is
            // wrapped in a Tappable so that a tap on it runs the same action as the icon beside
            // it.
            if (QWidget *extra = options_.actionExtra()) {
                auto *tap = new Tappable;
                auto *l = new QHBoxLayout(tap);
                l->setContentsMargins(0, 0, 0, 0);
                l->addWidget(extra);
                tap->onTap = [this] {
                    if (options_.onAction) {
                        options_.onAction();
                    }
                };
                row->addWidget(tap);
            }
        }
    }
    for (QWidget *more : options_.moreActions) {
        // Null entries are skipped. Adding a widget to the row makes the strip its parent, so the
        // bar owns these buttons from here on.
        if (more) row->addWidget(more);
    }
    if (options_.canGoBack) {
        back_ = new ChromeIconButton(
            options_.backIcon == AppIcon::none ? AppIcon::chevronLeft : options_.backIcon, 22, fg, [this] {
                if (options_.onBack) {
                    options_.onBack();
                    return;
                }
                // A page without a back step of its own goes back in its navigator, or closes its pane.
                QPointer<HeaderBar> self(this);
                emit backRequested();
                // A slot on backRequested may delete this bar. The QPointer then reads null and
                // the default step is skipped; using the captured this after the signal would
                // touch freed memory.
                if (self) closeHostingPage(self);
            });
        // The other buttons get their parent from the row. This one stands outside it at the left
        // edge, so it needs the bar as parent explicitly, or it would be a window of its own.
        back_->setParent(this);
    }
}

void HeaderBar::resizeEvent(QResizeEvent *) {
    // The title keeps 30 free at both ends so that it stays centred in the bar: a bar 400 wide
    // gives it 30 to 370. Below 60 the width is held at 0 instead of going negative.
    title_->setGeometry(30, 0, std::max(0, width() - 60), height());
    // The strip must take its real size before its position is worked out from that size. With two
    // buttons of 40 in a bar 400 wide it starts at 320 and overlaps the title, hence the raise()
    // that keeps its buttons on top for clicks.
    buttons_->adjustSize();
    buttons_->move(width() - buttons_->width(), (height() - buttons_->height()) / 2);
    buttons_->raise();
    if (back_) {
        back_->move(0, (height() - back_->height()) / 2);
        back_->raise();
    }
}

void HeaderBar::setBarColour(const QColor &colour) {
    if (options_.barColour == colour) return;
    options_.barColour = colour;
    update();
}

void HeaderBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), options_.barColour);
}

QWidget *HeaderBar::showWholeTitle() {
    // A hidden or zero-width title gives no place or width to lay the overlay out on, so callers
    // must expect nullptr.
    if (!title_->isVisible() || title_->width() <= 0) {
        return nullptr;
    }
    QWidget *top = window();
    // The overlay is a child of the window, not of the bar, so a long title can reach below the
    // bar's 50 pixels without being clipped.
    auto *overlay = new QWidget(top);
    overlay->setAttribute(Qt::WA_StyledBackground);
    overlay->setObjectName(QStringLiteral("wholeTitle"));
    // The rule names the overlay's id so that the background and rounding stay off the text inside
    // it.
    overlay->setStyleSheet(QStringLiteral("#wholeTitle { background: %1; border-radius: 6px; }")
                               .arg(cssColor(options_.barColour)));
    TextOptions t;
    t.colour = options_.foregroundColour;
    t.size = 16;
    t.alignment = Qt::AlignCenter;
    auto *full = new AppText(options_.title, t, overlay);
    const QPoint at = title_->mapTo(top, QPoint(0, 0));
    const int w = title_->width();
    // The title's width is kept and only the height grows. If the title is 340 by 50 and the
    // wrapped text needs 72, the overlay is 340 by 72 and hangs 22 below the title.
    const int h = std::max(title_->height(), full->heightForWidth(w));
    overlay->setGeometry(at.x(), at.y(), w, h);
    full->setGeometry(0, 0, w, h);
    overlay->show();
    overlay->raise();
    // The overlay is the timer's context object, so if the window takes it down earlier the
    // callback never runs. The returned pointer is valid only until this deletion.
    QTimer::singleShot(3000, overlay, [overlay] { overlay->deleteLater(); });
    return overlay;
}

bool HeaderBar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == title_ && event->type() == QEvent::MouseButtonRelease) {
        showWholeTitle();
        // Returning true consumes the release, so the title does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Copies the page's options into those of the bar and stacks bar, body and trailing widgets. No
// onClose is passed on, so the desktop close button closes the hosting pane. Missing colours are
// settled here once; a later change of the bar's colour goes through HeaderBar::setBarColour.
PageScaffold::PageScaffold(PageScaffoldOptions options, QWidget *parent) : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    HeaderBarOptions h;
    h.title = options.title;
    h.actionIcon = options.actionIcon;
    h.showAction = options.showAction;
    h.backIcon = options.backIcon;
    h.barColour = options.barColour.value_or(AppColors::systemBar);
    h.foregroundColour = options.foregroundColour.value_or(QColor(Qt::white));
    h.onAction = options.onAction;
    h.onBack = options.onBack;
    h.actionExtra = options.actionExtra;
    h.canGoBack = options.canGoBack;
    h.desktop = options.desktop;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    header_ = new HeaderBar(h);
    col->addWidget(header_);
    if (options.body) {
        col->addWidget(options.body, 1);
    } else {
        // The stretch takes the body's place, holding the header at the top and any trailing
        // widgets at the bottom.
        col->addStretch(1);
    }
    for (QWidget *w : options.trailing) {
        col->addWidget(w);
    }
}

// The page must not have a layout yet: Qt refuses a second one on the same widget, and the
// scaffold would then not follow the page's size.
PageScaffold *fillWithPageScaffold(QWidget *page, PageScaffoldOptions options) {
    auto *scaffold = new PageScaffold(std::move(options), page);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
    return scaffold;
}

// No onAction is set, so the icon is only a picture on the phone layout and is left out on the
// desktop. With no onBack either, the back button emits backRequested and then leaves the page.
PageScaffold *fillWithTitledPage(QWidget *page, const QString &title, AppIcon icon, QWidget *body) {
    PageScaffoldOptions frame;
    frame.title = title;
    frame.actionIcon = icon;
    frame.showAction = true;
    frame.canGoBack = true;
    frame.body = body;
    return fillWithPageScaffold(page, std::move(frame));
}

namespace {

// Keeps its one row's content centred at a width at the most.
class CentredRow : public QWidget {
public:
    CentredRow(int maxWidth, int narrowSide) : maxWidth_(maxWidth), narrowSide_(narrowSide) {}

protected:
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        const int w = event->size().width();
        // With a maximum of 600, a row 1000 wide gets 200 on each side, leaving exactly 600; a row
        // 500 wide gets narrowSide instead.
        const int side = w > maxWidth_ ? (w - maxWidth_) / 2 : narrowSide_;
        if (layout()) layout()->setContentsMargins(side, 0, side, 0);
    }

private:
    int maxWidth_;
    int narrowSide_;
};

}  // namespace

// The box is returned without a parent, so the caller has to place it in a layout or give it one.
// narrowSide has no effect when maxWidth is 0 or less.
QWidget *contentRow(QWidget *content, int maxWidth, int narrowSide) {
    // Without a width the host keeps the margins itself.
    QWidget *box = maxWidth > 0 ? new CentredRow(maxWidth, narrowSide) : new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(content);
    return box;
}

// The margins count from the widget's edge, not from the painted card. With a margin of 16 and an
// inset of 4 the content sits 12 inside the card, so a larger inset needs larger margins.
RaisedCard::RaisedCard(double radius, int inset, QMargins margins, int spacing, QWidget *parent)
    : QWidget(parent), radius_(radius), inset_(inset) {
    column = new QVBoxLayout(this);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    followTheme(this, [this] { update(); });
}

void RaisedCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The inset leaves room for the shadow, since a widget cannot paint outside its own rectangle.
    path.addRoundedRect(QRectF(rect()).adjusted(inset_, inset_, -inset_, -inset_), radius_, radius_);
    // The shadow goes first so that the card's fill covers the part of it under the card.
    paintShadow(p, path, 2);
    p.fillPath(path, AppColors::surface);
}

// On builds other than the desktop the row stays empty and both button getters return nullptr.
PaneButtons::PaneButtons(QColor colour, bool desktop, QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (!desktop) {
        return;
    }
    close_ = new ChromeIconButton(AppIcon::closeBox, 22, colour, [this] { closeHostingPane(this); });
    minimise_ =
        new ChromeIconButton(AppIcon::windowMinimize, 22, colour, [this] { minimiseHostingPane(this); });
    row->addWidget(close_);
    row->addWidget(minimise_);
}

StartingDoorPanel::StartingDoorPanel(bool closed, QSize screenSize, QWidget *parent)
    : QWidget(parent), closed_(closed), screen_(screenSize) {
    slide_ = new QPropertyAnimation(this, "geometry", this);
    slide_->setEasingCurve(QEasingCurve::Linear);
    // The door starts in its final place for the given state; only setClosed animates.
    setGeometry(targetGeometry());
    followTheme(this, [this] { update(); });
}

void StartingDoorPanel::setImages(QImage logo, QImage line) {
    logo_ = std::move(logo);
    line_ = std::move(line);
    update();
}

int StartingDoorPanel::openingDurationMs() {
    return kitStyle().openStartingDoor.value_or(true) ? 2000 : 10;
}

// Closed covers the parent from its top; open has the same size but lies directly above it. With a
// screen 1080 high and a parent 1800 wide, that is 1800 by 1080 at y 0 or at y -1080. The width
// comes from the parent where there is one, the height from the screen size given at construction.
QRect StartingDoorPanel::targetGeometry() const {
    const int h = screen_.height();
    const int w = parentWidget() ? parentWidget()->width() : screen_.width();
    return closed_ ? QRect(0, 0, w, h) : QRect(0, -h, w, h);
}

// closed() reports the new state at once, while the slide is still running. The state must change
// before targetGeometry() is read, as that method depends on it.
void StartingDoorPanel::setClosed(bool closed) {
    if (closed == closed_) {
        return;
    }
    closed_ = closed;
    slide_->stop();
    slide_->setDuration(openingDurationMs());
    // Starting from the current geometry lets a door reversed halfway turn around without a jump.
    // The duration is not shortened for the smaller distance.
    slide_->setStartValue(geometry());
    slide_->setEndValue(targetGeometry());
    slide_->start();
}

void StartingDoorPanel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), AppColors::divider);
    if (!logo_.isNull()) {
        // The size is in logical pixels, so a logo 400 wide with a device pixel ratio of 2 is
        // drawn 200 wide and stays sharp.
        const QSize s = logo_.deviceIndependentSize().toSize();
        p.drawImage(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), logo_);
    }
    if (!line_.isNull()) {
        // An image brush repeats, so the line image is tiled over the whole door, on top of the
        // logo.
        p.fillRect(rect(), QBrush(line_));
    }
}

HomeSearchBox::HomeSearchBox(std::vector<HomeShortcut> shortcuts,
                             std::function<void(const QString &)> onSubmit, QWidget *parent)
    : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    field_ = new QLineEdit;
    field_->setAlignment(Qt::AlignCenter);
    field_->setPlaceholderText(kHomeSearchHint);
    field_->setFixedHeight(50);
    connect(field_, &QLineEdit::returnPressed, this, [this, onSubmit] {
        if (onSubmit) {
            // The text is passed as typed, untrimmed and possibly empty, so the receiver has to
            // cope with both.
            onSubmit(field_->text());
        }
    });
    col->addWidget(field_);
    col->addSpacing(10);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    for (const HomeShortcut &shortcut : shortcuts) {
        auto *tap = new Tappable;
        tap->onTap = shortcut.action;
        auto *c = new QVBoxLayout(tap);
        c->setContentsMargins(0, 4, 0, 4);
        c->setSpacing(5);
        auto *icon = new IconView(shortcut.icon, 22, AppColors::shortcutIcon);
        c->addWidget(icon, 0, Qt::AlignHCenter);
        TextOptions t;
        t.size = 16;
        t.colour = AppColors::shortcutLabel;
        t.alignment = Qt::AlignCenter;
        t.maxLines = 1;
        c->addWidget(new AppText(shortcut.label, t));
        // Equal stretch gives the shortcuts equal shares of the row, whatever the length of their
        // labels.
        row->addWidget(tap, 1);
    }
    col->addLayout(row);
    followTheme(this, [this] { applyStyle(); });
}

void HomeSearchBox::applyStyle() {
    field_->setFont(appFont(18));
    // The resting border has the background's colour, so it is invisible but still takes its
    // pixel, and the text does not shift when focus colours it. The radius of 25 is half the
    // field's fixed height of 50, which gives round ends; change the two together.
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %1; "
                                         "border-radius: 25px; padding: 0 16px; }"
                                         "QLineEdit:focus { border: 1px solid %3; }")
                              .arg(cssColor(AppColors::dialogBackground), cssColor(AppColors::text),
                                   cssColor(AppColors::searchBorder)));
    QPalette pal = field_->palette();
    pal.setColor(QPalette::PlaceholderText, AppColors::secondaryText);
    field_->setPalette(pal);
}

void slideFromLeftTransition(QWidget *child, double value, QPoint place) {
    // The offset is the part of the width still to travel. A child 300 wide with its place at x 20
    // is at -280 for value 0, at -205 for 0.25 and at 20 for 1.
    const int offset = int(std::lround(-(1.0 - value) * child->width()));
    child->move(place.x() + offset, place.y());
}

}  // namespace kelvaro
