/*
 * Runs the notes and tasks page as two widget trees under one body, a wide and a narrow one, and
 * shows the one that fits the page's width. Taps and typing only send events to the holder; the
 * new state comes back through stateChanged, which rebuilds the cards and renders, so the widgets
 * follow the state. Resizes join the same path at relayout. The cards sit in the box of the layout
 * on show while the other box is emptied, so code that changes wide_ must rebuild them. The width
 * limits are free functions that need no page.
 */
#include "features/notes/notes_page.h"

#include <QDateTime>
#include <QEasingCurve>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/navigation.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/segmented_tabs.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/small_views.h"
#include "features/shared/routes/note_routes.h"
#include "data/sync/repositories.h"

namespace kelvaro::notes {

namespace {

const QColor kBlue900{0x0D, 0x47, 0xA1};
const QColor kRed400{0xEF, 0x53, 0x50};
const QColor kDeepPurple700{0x51, 0x2D, 0xA8};

// kind and filter are sent as they stand in NotesTabChosen and compared with the state's fields to
// find the selected entry.
struct MenuItem {
    AppIcon icon;
    const char *label;
    bool alert;
    int kind;
    int filter;
};

// The order is shared: entry i takes the i-th count in render and the i-th row of the menu, and
// the narrow filters take labels 0 and 1 for notes, 2 and 3 for tasks.
const std::array<MenuItem, 4> kMenu{{
    {AppIcon::calendarTextOutline, "یادداشت های امروز", true, 0, 0},
    {AppIcon::calendarTextOutline, "همه یادداشت ها", false, 0, 1},
    {AppIcon::calendarOutline, "وظایف انجام نشده", true, 1, 0},
    {AppIcon::calendarCheckOutline, "وظایف انجام شده", false, 1, 1},
}};

// Draws its snapshot fading out over what lies beneath.
class FadeCover : public QWidget {
public:
    // Mouse events pass through, so the new list can be used while the old picture still fades
    // above it.
    explicit FadeCover(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    QPixmap snapshot;
    double opacity = 0;

protected:
    void paintEvent(QPaintEvent *) override {
        if (opacity <= 0 || snapshot.isNull()) return;
        QPainter p(this);
        p.setOpacity(opacity);
        // Drawn unscaled from the corner, so the cover must have the geometry of the widget that
        // was grabbed.
        p.drawPixmap(0, 0, snapshot);
    }
};

// The desktop taskbar lies over the bottom of the pages under it.
constexpr int kTaskbarCover = 45;

// Layouts take this off the body's height so that their bottom buttons stay above the taskbar.
int coveredBottom(const QWidget *) {
    return inDesktopMode() ? kTaskbarCover : 0;
}

QScrollArea *plainScroll(QWidget *parent) {
    auto *s = new QScrollArea(parent);
    s->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which gives the card boxes their resize events,
    // and grows past its height only by its minimum height.
    s->setWidgetResizable(true);
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }") + scrollListStyle());
    s->viewport()->setAutoFillBackground(false);
    return s;
}

}  // namespace

bool notesWideLayout(int width) {
    return width >= kWideFrom;
}

int notesGridColumns(int width) {
    if (width > 1500) return 4;
    if (width > 1000) return 3;
    return 2;
}

// The limit falls at a page width of 1600: 0.25 * 1600 is 400, while 1599 still stacks the
// buttons.
bool notesButtonsSideBySide(int width) {
    return 0.25 * width >= 400;
}

// With filter and gridView at 0 or 1, notes give 1 to 3 and tasks 10 to 12, so a change of kind
// always changes the key.
int notesSwitcherKey(int kind, int filter, int gridView) {
    return filter + int(std::pow(10, kind)) + gridView;
}

// Holds the narrow column near 700 and centres it: 860 wide gives 80 on each side and a column of
// 700. An odd remainder leaves the column one pixel wider.
int notesNarrowMargin(int width) {
    return width > 700 ? (width - 700) / 2 : 0;
}

// ---- MasonryBox -----------------------------------------------------------------------------

MasonryBox::MasonryBox(QWidget *parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Takes over the new cards and discards the old ones, so a card already in the box must not be
// passed in again. The old ones go by deleteLater because the call can start from an event that
// one of them is still handling.
void MasonryBox::setCards(std::vector<QWidget *> cards, int columns, int spacing) {
    for (QWidget *w : cards_) w->deleteLater();
    cards_ = std::move(cards);
    // place divides by the column count, so it is kept at 1 or more.
    columns_ = std::max(1, columns);
    spacing_ = spacing;
    for (QWidget *w : cards_) {
        // Changing the parent hides a widget, so show has to come after it.
        w->setParent(this);
        w->show();
    }
    // Placed at once, since no resize event need follow when the box keeps its size.
    place(width(), true);
    updateGeometry();
}

// Works out the layout and returns its height; widgets move only with apply, so the size queries
// can run it as a trial. With 2 columns, spacing 10 and heights 100, 60 and 50, the first card
// goes right, the second left, and the third under the second at 70, for a height of 120.
int MasonryBox::place(int width, bool apply) const {
    if (width <= 0) return 0;
    const int colWidth = std::max(1, (width - spacing_ * (columns_ - 1)) / columns_);
    std::vector<int> tops(std::size_t(columns_), 0);
    for (QWidget *w : cards_) {
        // On a tie the first minimum wins, which is the rightmost column, so the first card lands
        // at the top right.
        const auto shortest = std::min_element(tops.begin(), tops.end());
        const int c = int(shortest - tops.begin());
        const int h = w->hasHeightForWidth() ? w->heightForWidth(colWidth) : w->sizeHint().height();
        // Columns run from the right edge, the reading side.
        const int x = width - (c + 1) * colWidth - c * spacing_;
        // At width 400 with 3 columns and spacing 10, each column is 126 wide and x is 274, 138
        // and 2; the pixels lost in the division stay at the left edge.
        if (apply) w->setGeometry(x, *shortest, colWidth, h);
        *shortest += h + spacing_;
    }
    const int tallest = *std::max_element(tops.begin(), tops.end());
    // Every column ends with one spacing too many, which is taken off here; an empty box would
    // otherwise come out negative.
    return cards_.empty() ? 0 : tallest - spacing_;
}

int MasonryBox::heightForWidth(int width) const {
    return place(width, false);
}

QSize MasonryBox::sizeHint() const {
    // Until the box has a width, the height is estimated for 400.
    return {400, place(width() > 0 ? width() : 400, false)};
}

void MasonryBox::resizeEvent(QResizeEvent *) {
    const int h = place(width(), true);
    // The minimum height makes the scrolled content as tall as the cards instead of squeezing it
    // into the viewport. Height does not affect the placing, so the resize this causes yields the
    // same value and the cycle ends.
    if (minimumHeight() != h) setMinimumHeight(h);
}

// ---- SideMenuEntry --------------------------------------------------------------------------

SideMenuEntry::SideMenuEntry(AppIcon icon, QString label, bool alertWhenAny, QWidget *parent)
    : Tappable(parent), icon_(icon), label_(std::move(label)), alert_(alertWhenAny) {
    setCursor(Qt::PointingHandCursor);
}

void SideMenuEntry::setState(bool selected, std::uint64_t count) {
    selected_ = selected;
    count_ = count;
    update();
}

QColor SideMenuEntry::badgeColour() const {
    // An alert entry turns red only while it has something to count; at zero it looks like the
    // others.
    return alert_ && count_ > 0 ? kRed400 : AppColors::secondaryText;
}

void SideMenuEntry::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = selected_ ? kBlue900 : AppColors::secondaryText;
    // Right to left: the icon, the label, then the badge at the far end.
    const int mid = height() / 2;
    QRectF icon(width() - 20 - 22, mid - 11, 22, 22);
    paintIcon(p, icon, icon_, ink);
    p.setPen(ink);
    p.setFont(appFont(selected_ ? 20 : 19, selected_));
    // The label fills what icon and badge leave: at width 300 the icon starts at 258 and the label
    // runs from 50 to 248, clear of the badge, which ends at 42.
    const QRect text(50, 0, int(icon.left()) - 10 - 50, height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignRight, label_);
    const QRectF badge(12, mid - 15, 30, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(badgeColour());
    p.drawEllipse(badge);
    p.setPen(selected_ ? QColor(Qt::white) : AppColors::dialogBackground);
    p.setFont(appFont(16));
    p.drawText(badge, Qt::AlignCenter, QString::number(count_));
}

// ---- NotesPage ------------------------------------------------------------------------------

NotesPage::NotesPage(NotesServices services, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("notesPage"));
    setLayoutDirection(Qt::RightToLeft);
    // Made before the widgets because their callbacks read it; services is moved from here and
    // cannot be used afterwards.
    holder_ = std::make_unique<NotesStateHolder>(std::move(services));

    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("notesBody"));
    // The layouts follow the body's size, which the frame sets after the page's own resize.
    body_->installEventFilter(this);
    PageScaffoldOptions frame;
    frame.title = kNotesPageTitle;
    frame.actionIcon = AppIcon::note;
    frame.showAction = true;
    frame.body = body_;
    scaffold_ = fillWithPageScaffold(this, std::move(frame));

    // ---- wide
    wideRoot_ = new QWidget(body_);
    highlight_ = new RoundedBox(5, AppColors::dialogBackground, wideRoot_);
    highlight_->setObjectName(QStringLiteral("notesHighlight"));
    slide_ = new QVariantAnimation(this);
    slide_->setDuration(100);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // These control points are the usual ease-in-out curve, slow at both ends.
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    slide_->setEasingCurve(curve);
    // Each step stores the position and lays the page out again. In the narrow layout the position
    // still advances, so the highlight is in the right place when the wide one returns.
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        highlightTop_ = v.toInt();
        if (wide_) layoutWide();
    });
    for (std::size_t i = 0; i < kMenu.size(); ++i) {
        const MenuItem m = kMenu[i];
        auto *e = new SideMenuEntry(m.icon, QString::fromUtf8(m.label), m.alert, wideRoot_);
        e->setObjectName(QStringLiteral("notesMenu%1").arg(i));
        // The loop's item is captured by value because it ends with the iteration. The tap does
        // not mark the entry itself; render does so once the state has changed.
        e->onTap = [this, m] { holder_->add(NotesTabChosen{m.kind, m.filter}); };
        entries_[i] = e;
    }
    panel_ = new RoundedBox(5, AppColors::dialogBackground, wideRoot_);
    panel_->setObjectName(QStringLiteral("notesListPanel"));
    auto *panelCol = new QVBoxLayout(panel_);
    panelCol->setContentsMargins(10, 10, 10, 10);
    panelCol->setSpacing(10);
    auto *searchRow = new QHBoxLayout;
    SearchInput::Options so;
    so.hint = kNotesSearchHint;
    // wideSearch_ is read when the text changes, by which time the assignment below has been made.
    so.onChanged = [this](const QString &t) { searchChanged(t, wideSearch_); };
    so.fill = AppColors::fieldFill;
    wideSearch_ = new SearchInput(so, panel_);
    wideSearch_->setObjectName(QStringLiteral("notesSearch"));
    wideSearch_->setFixedHeight(55);
    searchRow->addWidget(wideSearch_, 1);
    RoundIconButtonOptions to;
    to.radius = 5;
    to.width = 55;
    to.height = 55;
    to.colour = kBlue900;
    to.icon = AppIcon::viewList;
    to.iconSize = 30;
    to.iconColour = Qt::white;
    to.onTap = [this] { holder_->add(NotesViewModeToggled{}); };
    toggle_ = new RoundIconButton(to, panel_);
    toggle_->setObjectName(QStringLiteral("notesViewToggle"));
    toggle_->setFixedSize(55, 55);
    searchRow->addWidget(toggle_);
    panelCol->addLayout(searchRow);
    wideScroll_ = plainScroll(panel_);
    wideCards_ = new MasonryBox;
    wideScroll_->setWidget(wideCards_);
    panelCol->addWidget(wideScroll_, 1);
    // Kept out of the panel's layout so that it can lie over the list; crossFade gives it its
    // place.
    fadeCover_ = new FadeCover(panel_);
    fadeCover_->hide();

    AppButtonOptions bo;
    bo.height = 55;
    bo.cornerRadius = 25;
    bo.margin = QMargins(5, 5, 5, 5);
    bo.text = kNewNoteLabel;
    bo.onTap = [this] { openNewNote(); };
    newNote_ = new AppButton(bo, wideRoot_);
    newNote_->setObjectName(QStringLiteral("notesNewNote"));
    bo.text = kNewTaskLabel;
    bo.onTap = [this] { openNewTask(); };
    newTask_ = new AppButton(bo, wideRoot_);
    newTask_->setObjectName(QStringLiteral("notesNewTask"));

    // ---- narrow
    narrowScroll_ = plainScroll(body_);
    narrowColumn_ = new QWidget;
    auto *col = new QVBoxLayout(narrowColumn_);
    col->setSpacing(5);
    // These first selectors have neither a width nor a kind property, so rebuildSelectors replaces
    // both as soon as the body has a usable width.
    SegmentedTabsOptions ko;
    ko.labels = {QStringLiteral("یادداشت ها"), QStringLiteral("وظایف")};
    ko.indicatorColour = kDeepPurple700;
    // Only the kind changes and the filter is carried over: from all notes (0, 1) the event asks
    // for done tasks (1, 1).
    ko.onChanged = [this](int kind) { holder_->add(NotesTabChosen{kind, holder_->state().filter}); };
    kindTabs_ = new SegmentedTabs(ko, narrowColumn_);
    kindTabs_->setObjectName(QStringLiteral("notesKindTabs"));
    col->addWidget(kindTabs_);
    SegmentedTabsOptions fo = ko;
    fo.labels = {QString::fromUtf8(kMenu[0].label), QString::fromUtf8(kMenu[1].label)};
    fo.onChanged = [this](int filter) { holder_->add(NotesTabChosen{holder_->state().kind, filter}); };
    filterTabs_ = new SegmentedTabs(fo, narrowColumn_);
    filterTabs_->setObjectName(QStringLiteral("notesFilterTabs"));
    col->addWidget(filterTabs_);
    SearchInput::Options no = so;
    no.fill = AppColors::dialogBackground;
    // Each input names itself as the source, so that searchChanged knows which other one to
    // update.
    no.onChanged = [this](const QString &t) { searchChanged(t, narrowSearch_); };
    narrowSearch_ = new SearchInput(no, narrowColumn_);
    narrowSearch_->setObjectName(QStringLiteral("notesNarrowSearch"));
    narrowSearch_->setFixedHeight(55);
    col->addWidget(narrowSearch_);
    narrowCards_ = new MasonryBox(narrowColumn_);
    col->addWidget(narrowCards_);
    col->addStretch(1);
    narrowScroll_->setWidget(narrowColumn_);
    RoundIconButtonOptions fab;
    fab.radius = 28;
    fab.width = 56;
    fab.height = 56;
    fab.colour = kBlue900;
    fab.icon = AppIcon::plus;
    fab.iconSize = 25;
    fab.iconColour = Qt::white;
    fab.elevation = 4;
    fab.onTap = [this] {
        // The kind is read at the tap, so the one button serves both lists without being rebuilt.
        if (holder_->state().kind == 0)
            openNewNote();
        else
            openNewTask();
    };
    fab_ = new RoundIconButton(fab, body_);
    fab_->setObjectName(QStringLiteral("notesFab"));
    fab_->setFixedSize(56, 56);

    // Connected before the first event is added, so that no state it leads to is missed.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &NotesPage::stateChanged);
    holder_->add(NotesPageStarted{});
    followTheme(this, [this] { update(); });
}

NotesPage::~NotesPage() {
    // The holder is closed while the page is still whole: its members are destroyed after this
    // body, and the child widgets after them.
    if (holder_) holder_->closeHolder();
}

// Looks only in the layout on show, and the result is empty while tasks are listed, since the cast
// drops the other card type.
std::vector<NoteCard *> NotesPage::noteCards() const {
    std::vector<NoteCard *> out;
    for (QWidget *w : cardsBox()->cards())
        if (auto *c = qobject_cast<NoteCard *>(w)) out.push_back(c);
    return out;
}

std::vector<TaskCard *> NotesPage::taskCards() const {
    std::vector<TaskCard *> out;
    for (QWidget *w : cardsBox()->cards())
        if (auto *c = qobject_cast<TaskCard *>(w)) out.push_back(c);
    return out;
}

void NotesPage::openNewNote() {
    openNoteEditor(this, holder_.get(), newNoteArgs(QDateTime::currentMSecsSinceEpoch()), std::nullopt);
}

void NotesPage::openNewTask() {
    openTaskEditor(this, holder_.get(), QStringLiteral("{}"), std::nullopt);
}

void NotesPage::searchChanged(const QString &text, SearchInput *source) {
    // Setting the other input's text below can call back into this method; without the flag one
    // keystroke could send two requests.
    if (syncingSearch_) return;
    const NotesState &s = holder_->state();
    if (!s.searchController) return;
    s.searchController->text = text;
    // Both layouts show the one controller's text.
    syncingSearch_ = true;
    SearchInput *other = source == wideSearch_ ? narrowSearch_ : wideSearch_;
    // Equal text is left alone because setText would move the cursor to the end.
    if (other && other->text() != text) other->lineEdit()->setText(text);
    syncingSearch_ = false;
    // The request carries no text, so the controller has to hold the new one before it is sent.
    holder_->add(NotesSearchRequested{});
}

bool NotesPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == body_ && event->type() == QEvent::Resize) relayout();
    return QWidget::eventFilter(watched, event);
}

void NotesPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Crossing the 900 limit needs new cards because the layout coming into view has an empty box.
// wide_ is set first, since rebuildCards chooses its box by it. It starts as true, so a first
// width under 900 already counts as a change.
void NotesPage::relayout() {
    const bool wide = notesWideLayout(width());
    const bool changed = wide != wide_;
    wide_ = wide;
    if (changed) rebuildCards();
    render();
}

void NotesPage::stateChanged() {
    const NotesState &s = holder_->state();
    const int key = notesSwitcherKey(s.kind, s.filter, s.gridView);
    // The fade has to start before the cards are rebuilt, as it takes a picture of the old ones. A
    // key of -1 means no state has been shown yet, so the first list appears without a fade.
    if (wide_ && shownKey_ != -1 && key != shownKey_) crossFade();
    shownKey_ = key;
    rebuildCards();
    render();
}

void NotesPage::crossFade() {
    // A hidden or unsized list has nothing worth grabbing.
    if (!panel_->isVisible() || wideScroll_->width() <= 0) return;
    auto *cover = static_cast<FadeCover *>(fadeCover_);
    cover->snapshot = wideScroll_->grab();
    cover->setGeometry(wideScroll_->geometry());
    cover->opacity = 1;
    cover->show();
    cover->raise();
    ++fades_;
    auto *fade = new QVariantAnimation(this);
    fade->setDuration(200);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // The callbacks belong to the page, but the cover belongs to the panel; the guard turns null
    // if the cover is deleted first.
    QPointer<QWidget> guard(cover);
    connect(fade, &QVariantAnimation::valueChanged, this, [guard, cover](const QVariant &v) {
        if (!guard) return;
        cover->opacity = v.toDouble();
        cover->update();
    });
    connect(fade, &QVariantAnimation::finished, this, [guard] {
        if (guard) guard->hide();
    });
    // Each fade has its own animation, which deletes itself at the end.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Makes every card anew from the state and gives them to the box on show. Each card gets its
// position in the list, so a kept card could carry an old index after a change.
void NotesPage::rebuildCards() {
    const NotesState &s = holder_->state();
    const CardContext context{holder_.get()};
    std::vector<QWidget *> cards;
    if (s.kind == 1) {
        // Without an account the task cards get a default scope.
        const sync::AccountScope account = s.account.value_or(sync::AccountScope{});
        for (std::size_t i = 0; i < s.tasks.size(); ++i)
            cards.push_back(new TaskCard(s.tasks[i], int(i), account, context));
    } else {
        for (std::size_t i = 0; i < s.notes.size(); ++i) cards.push_back(new NoteCard(s.notes[i], int(i), context));
    }
    MasonryBox *target = wide_ ? wideCards_ : narrowCards_;
    MasonryBox *other = wide_ ? narrowCards_ : wideCards_;
    other->setCards({}, 1, 5);
    const bool grid = wide_ && s.gridView == 1;
    // The grid exists only in the wide layout: with gridView 1, a page 1200 wide gets 3 columns
    // spaced by 10. The list is a single column spaced by 5.
    target->setCards(std::move(cards), grid ? notesGridColumns(width()) : 1, grid ? 10 : 5);
}

// Brings the widgets of the shown layout in line with the state without making cards, except when
// the column count no longer fits. It runs on every resize as well, so it must be cheap to repeat.
void NotesPage::render() {
    const NotesState &s = holder_->state();
    wideRoot_->setVisible(wide_);
    narrowScroll_->setVisible(!wide_);
    const bool manager = s.account && isManagerLevel(*s.account);
    if (wide_) {
        // Listed in the order of kMenu, with open tasks before done ones; the state declares those
        // two the other way round.
        const std::array<std::uint64_t, 4> counts{s.todayNotesCount, s.allNotesCount, s.openTasksCount,
                                                  s.doneTasksCount};
        int selected = 0;
        for (std::size_t i = 0; i < kMenu.size(); ++i) {
            const bool on = kMenu[i].kind == s.kind && kMenu[i].filter == s.filter;
            if (on) selected = int(i);
            entries_[i]->setState(on, counts[i]);
        }
        // Rows are 80 high and start at 80, so the third entry, selected = 2, puts the highlight
        // at 240.
        const int target = 80 + 80 * selected;
        // A slide already on its way to this target is left running, since a render during a
        // resize would otherwise keep restarting it. A new one starts from the current position,
        // so a change of mind halfway does not jump.
        if (slide_->endValue().toInt() != target || slide_->state() != QAbstractAnimation::Running) {
            if (highlightTop_ != target) {
                slide_->stop();
                slide_->setStartValue(highlightTop_);
                slide_->setEndValue(target);
                slide_->start();
            }
        }
        // The icon shows the look a tap leads to, not the current one.
        toggle_->setIcon(s.gridView == 1 ? AppIcon::viewList : AppIcon::apps);
        // Has to precede layoutWide, which reads this visibility to share out the space for the
        // buttons.
        newTask_->setVisible(manager);
        fab_->hide();
        layoutWide();
        // Catches a resize across 1000 or 1500 and a box still holding the other look; comparing
        // the count spares a rebuild at every pixel.
        if (wideCards_->columns() != (s.gridView == 1 ? notesGridColumns(width()) : 1)) rebuildCards();
    } else {
        // May replace both selectors, so the indexes are set only afterwards, on the new ones.
        rebuildSelectors();
        kindTabs_->setSelectedIndex(s.kind);
        filterTabs_->setSelectedIndex(s.filter);
        // Anyone may add a note, but a new task needs a manager.
        fab_->setVisible(s.kind == 0 || manager);
        layoutNarrow();
    }
}

// Splits the body at about 70 percent of its width, with the list on the left and the menu on the
// right. At 1000 wide the panel spans 20 to 640, the highlight 650 to 980, the entries 660 to 980
// and the buttons 700 to 980.
void NotesPage::layoutWide() {
    const int w = body_->width();
    const int h = body_->height() - coveredBottom(this);
    wideRoot_->setGeometry(0, 0, w, h);
    const int menuLeft = int(0.7 * w) - 40;
    panel_->setGeometry(20, 20, std::max(0, int(0.7 * w) - 60 - 20), std::max(0, h - 40));
    highlight_->setGeometry(int(0.7 * w) - 50, highlightTop_, w - 20 - (int(0.7 * w) - 50), 80);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i]->setGeometry(menuLeft, 80 + 80 * int(i), w - 20 - menuLeft, 80);
    // Kept at the bottom of the stack so that the entries draw their text over it.
    highlight_->lower();
    const int left = int(0.7 * w);
    const int span = w - 20 - left;
    // isVisibleTo gives the button's own setting even while the page is not yet on screen, where
    // isVisible would be false.
    const bool both = newTask_->isVisibleTo(wideRoot_);
    if (!both) {
        newNote_->setGeometry(left, h - 20 - 55, span, 55);
    } else if (notesButtonsSideBySide(width())) {
        // The note button takes the right half and the odd pixel: a span of 281 gives it 141 and
        // the task button 140.
        newNote_->setGeometry(left + span / 2, h - 20 - 55, span - span / 2, 55);
        newTask_->setGeometry(left, h - 20 - 55, span / 2, 55);
    } else {
        // Stacked, the note button sits one 55 row above the task button.
        newNote_->setGeometry(left, h - 20 - 110, span, 55);
        newTask_->setGeometry(left, h - 20 - 55, span, 55);
    }
}

// Makes new selectors when the available width or the kind has changed, because both are fixed
// when a selector is built. Pointers to the old ones must not be kept across a call.
void NotesPage::rebuildSelectors() {
    const NotesState &s = holder_->state();
    const int width = body_->width() - 2 * notesNarrowMargin(body_->width());
    if (width <= 0) return;
    const bool sameWidth = kindTabs_->width() == width;
    // A missing property reads as 0, the same as notes, so isValid is needed to tell the first
    // selectors from ones built for notes.
    const bool sameKind = filterTabs_->property("kind").toInt() == s.kind && filterTabs_->property("kind").isValid();
    if (sameWidth && sameKind) return;
    // The selectors are as wide as the window less both margins; the filters are the kind's.
    auto *col = static_cast<QVBoxLayout *>(narrowColumn_->layout());
    SegmentedTabsOptions ko;
    ko.width = width;
    ko.indicatorColour = kDeepPurple700;
    ko.labels = {QStringLiteral("یادداشت ها"), QStringLiteral("وظایف")};
    ko.selected = s.kind;
    ko.onChanged = [this](int kind) { holder_->add(NotesTabChosen{kind, holder_->state().filter}); };
    auto *kinds = new SegmentedTabs(ko, narrowColumn_);
    kinds->setObjectName(QStringLiteral("notesKindTabs"));
    // replaceWidget keeps the position in the column and hands back the old layout item, which the
    // caller must delete. The old widget itself goes later, as this may be running inside its own
    // onChanged.
    delete col->replaceWidget(kindTabs_, kinds);
    kindTabs_->deleteLater();
    kindTabs_ = kinds;
    SegmentedTabsOptions fo = ko;
    fo.labels = s.kind == 0 ? QStringList{QString::fromUtf8(kMenu[0].label), QString::fromUtf8(kMenu[1].label)}
                            : QStringList{QString::fromUtf8(kMenu[2].label), QString::fromUtf8(kMenu[3].label)};
    fo.selected = s.filter;
    fo.onChanged = [this](int filter) { holder_->add(NotesTabChosen{holder_->state().kind, filter}); };
    auto *filters = new SegmentedTabs(fo, narrowColumn_);
    filters->setObjectName(QStringLiteral("notesFilterTabs"));
    // Remembered for the comparison at the next call.
    filters->setProperty("kind", s.kind);
    delete col->replaceWidget(filterTabs_, filters);
    filterTabs_->deleteLater();
    filterTabs_ = filters;
}

void NotesPage::layoutNarrow() {
    const int w = body_->width();
    narrowScroll_->setGeometry(0, 0, w, body_->height());
    const int margin = notesNarrowMargin(w);
    narrowColumn_->layout()->setContentsMargins(margin, 5, margin, 5);
    rebuildSelectors();
    // In desktop mode a body 800 high puts the button at 800 - 45 - 15 - 56 = 684. It is then
    // raised, since the scroll area covers the whole body.
    fab_->move(15, body_->height() - coveredBottom(this) - 15 - fab_->height());
    fab_->raise();
}

}  // namespace kelvaro::notes
