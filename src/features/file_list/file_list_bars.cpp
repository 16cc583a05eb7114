/*
 * Draws the strips around the file list: the sliding top bars, the property tabs, the chips and
 * buttons of a search result, and the channel bar. Data goes one way: the owner passes a list
 * state to showState, which updates the widgets, and taps go back through callbacks given at
 * construction. The bar stack passes its state on to its three inner bars, then works out which
 * bar to show and slides the rest out of sight. Tabs are kept between states so that they can
 * animate, while the search chips are built anew each time.
 */
#include "features/file_list/file_list_bars.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/own_assets.h"
#include "common/widgets/app_text.h"
#include "common/widgets/file_looks.h"
#include "common/widgets/icons.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/search_dialog.h"
#include "data/sync/file_record/type_names.h"
#include "data/sync/repositories.h"

namespace kelvaro::file_list {

namespace {

// Height of the stack and of each bar in it; the two must agree for a bar to fill the strip.
constexpr int kBarHeight = 60;
// Must be larger than the bar height. A bar moved to -200 covers -200 to -140, wholly above the
// stack, which clips it.
constexpr int kHiddenOffset = 200;
const QColor kWhite70{255, 255, 255, 179};

// An icon button of a bar: the glyph centred in a tappable cell.
Tappable *iconCell(AppIcon icon, int size, const QColor &colour, std::function<void()> onTap, IconView **view,
                   QWidget *parent) {
    // The cell belongs to the parent and the glyph to the cell. The glyph is also written through
    // view, which must not be null, so that a caller can recolour it later.
    auto *cell = new Tappable(parent);
    cell->setCursor(Qt::PointingHandCursor);
    cell->onTap = std::move(onTap);
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    *view = new IconView(icon, size, colour, cell);
    line->addWidget(*view, 0, Qt::AlignCenter);
    return cell;
}

// Gives back two more pointers besides the scroll area: the content widget and the row to fill.
// The scroll area owns the content and the content owns the row, so callers delete neither.
QScrollArea *sidewaysScroll(QWidget *parent, QWidget **content, QHBoxLayout **row) {
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content stretch to the full width while it fits; once it is wider, the sideways
    // scroll bar appears.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #sidewaysContent { background: transparent; } "
                                         "QScrollBar:horizontal { height: 4px; background: transparent; } "
                                         "QScrollBar::handle:horizontal { background: rgba(255, 255, 255, 120); "
                                         "border-radius: 2px; } "
                                         "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; }"));
    *content = new QWidget;
    (*content)->setObjectName(QStringLiteral("sidewaysContent"));
    (*content)->setAutoFillBackground(false);
    *row = new QHBoxLayout(*content);
    (*row)->setContentsMargins(5, 0, 5, 0);
    (*row)->setSpacing(5);
    // Qt wants the layout in place before the content is handed over, so this comes after the row
    // is made.
    scroll->setWidget(*content);
    // A filled viewport would cover the colour that the strip paints behind it.
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

}  // namespace

// -1 stands for all trades and has its own label. A missing type is passed on with the rest to the
// type names.
QString tradeChipText(std::optional<std::int64_t> tradeType) {
    if (tradeType && *tradeType == -1) return kAllTradesLabel;
    return sync::applicantTypeName(tradeType);
}

// ---- Trade-type chip ----

TradeTypeChip::TradeTypeChip(QWidget *parent) : Tappable(parent) {
    setObjectName(QStringLiteral("tradeTypeChip"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(32);
}

void TradeTypeChip::setTradeType(std::optional<std::int64_t> tradeType) {
    text_ = tradeChipText(tradeType);
    // The width depends on the text, so the layout has to ask for the size again; a repaint alone
    // would leave the old width.
    updateGeometry();
    update();
}

// 26 is the chevron's side and 20 the spare room beside the text. A text 50 wide asks for 96;
// painting then takes 36 off, which leaves 60 for the text.
QSize TradeTypeChip::sizeHint() const {
    const QFontMetrics m(appFont(14));
    return QSize(m.horizontalAdvance(text_) + 20 + 26, 32);
}

void TradeTypeChip::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kWhite70, 1));
    p.setBrush(QColor(255, 255, 255, 30));
    // The half-pixel inset keeps the 1 px outline whole inside the widget instead of cutting it at
    // the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    // Right to left: the name first, the chevron after it on the left.
    p.setFont(appFont(14));
    p.setPen(kWhite70);
    p.drawText(QRect(26, 0, width() - 36, height()), Qt::AlignVCenter | Qt::AlignRight, text_);
    paintIcon(p, QRectF(6, (height() - 18) / 2.0, 18, 18), AppIcon::chevronDown, kWhite70);
}

// ---- The binder list's bars ----

FileListBar visibleBar(const FileListState &s) {
    // Selection wins over the other flags. After it, an open search bar and an open label bar
    // cancel each other out and no bar shows, so this test has to come before the two single ones.
    if (s.selectionMode) return FileListBar::selection;
    if (s.searchBarOpen && s.labelBarOpen) return FileListBar::none;
    if (s.searchBarOpen) return FileListBar::quickSearch;
    if (s.labelBarOpen) return FileListBar::labels;
    return FileListBar::main;
}

// Fills two maps under the same names: buttons_ for showing and hiding, icons_ for colouring.
// showState reads "pin", "private" and "bin" from them without checking, so those names must stay
// registered here.
FileListAppBar::FileListAppBar(const FileListBarActions &actions, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fileListAppBar"));
    setLayoutDirection(Qt::RightToLeft);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(5, 0, 5, 0);
    row->setSpacing(0);
    const std::vector<std::tuple<QString, AppIcon, std::function<void()>>> entries{
        {QStringLiteral("search"), AppIcon::magnify, actions.search},
        {QStringLiteral("pin"), AppIcon::pin, actions.pin},
        {QStringLiteral("filter"), AppIcon::filterVariant, actions.filter},
        {QStringLiteral("sort"), AppIcon::sort, actions.sort},
        {QStringLiteral("private"), AppIcon::fileLock, actions.privateFiles},
    };
    for (const auto &[name, icon, tap] : entries) {
        IconView *view = nullptr;
        Tappable *cell = iconCell(icon, 20, Qt::white, tap, &view, this);
        cell->setObjectName(name + QStringLiteral("Button"));
        // Equal stretch shares the width evenly, and a hidden button leaves its share to the
        // others.
        row->addWidget(cell, 1);
        buttons_[name] = cell;
        icons_[name] = view;
    }
    // The bin: a round button with its count on a badge.
    auto *bin = new Tappable(this);
    bin->setObjectName(QStringLiteral("binButton"));
    bin->setCursor(Qt::PointingHandCursor);
    bin->onTap = actions.bin;
    auto *binLine = new QHBoxLayout(bin);
    binLine->setContentsMargins(0, 0, 0, 0);
    auto *round = new QWidget(bin);
    round->setFixedSize(36, 36);
    IconView *binIcon = new IconView(AppIcon::recycle, 20, Qt::white, round);
    // Centres the glyph by hand, since the round has no layout: (36 - 20) / 2 = 8.
    binIcon->move(8, 8);
    TextOptions badge;
    badge.size = 11;
    badge.colour = Qt::white;
    badge.alignment = Qt::AlignCenter;
    badge.fontFamily = QStringLiteral("roboto");
    binBadge_ = new AppText(QStringLiteral("0"), badge, round);
    binBadge_->setObjectName(QStringLiteral("binBadge"));
    binBadge_->setStyleSheet(QStringLiteral("background: #f44336; border-radius: 8px;"));
    binBadge_->setGeometry(22, 0, 16, 16);
    binLine->addWidget(round, 0, Qt::AlignCenter);
    row->addWidget(bin, 1);
    buttons_[QStringLiteral("bin")] = bin;
    icons_[QStringLiteral("bin")] = binIcon;
    // Icons only: their names come up under the pointer.
    const std::vector<std::pair<QString, QString>> names{
        {QStringLiteral("search"), QStringLiteral("جستجو")},
        {QStringLiteral("pin"), QStringLiteral("فایل های سنجاق شده")},
        {QStringLiteral("filter"), QStringLiteral("فیلتر")},
        {QStringLiteral("sort"), QStringLiteral("مرتب سازی")},
        {QStringLiteral("private"), QStringLiteral("فایل های شخصی")},
        {QStringLiteral("bin"), QStringLiteral("سطل بازیافت")},
    };
    // Each name here must already be in buttons_: operator[] would add a null pointer for an
    // unknown one, and the call would go through it.
    for (const auto &[name, title] : names) buttons_[name]->setToolTip(title);
}

// The three colour tests compare the same status, so at most one icon is red at a time.
void FileListAppBar::showState(const FileListState &s) {
    icons_[QStringLiteral("pin")]->setColour(s.status == FileListStatus::pinMode ? kActiveRed : QColor(Qt::white));
    icons_[QStringLiteral("private")]->setColour(s.status == FileListStatus::isPrivateMode ? kActiveRed
                                                                                            : QColor(Qt::white));
    icons_[QStringLiteral("bin")]->setColour(s.status == FileListStatus::binMode ? kActiveRed : QColor(Qt::white));
    buttons_[QStringLiteral("private")]->setVisible(s.agencyHasMembers);
    // Without an account the button is hidden; the test also guards the dereference after it.
    buttons_[QStringLiteral("bin")]->setVisible(s.account && sync::isManagerLevel(*s.account));
    binBadge_->setFullText(QString::number(s.binCount));
    binBadge_->setFixedWidth(std::max(16, binBadge_->fontMetrics().horizontalAdvance(binBadge_->fullText()) + 6));
}

// Uses find, so asking for an unknown name gives null and does not add an entry.
Tappable *FileListAppBar::button(const QString &name) const {
    const auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

// An unknown name gives an invalid colour.
QColor FileListAppBar::iconColour(const QString &name) const {
    const auto it = icons_.find(name);
    return it == icons_.end() ? QColor() : it->second->colour();
}

// What is typed is written straight into the controller that came with the state, not sent as an
// event. The list hears of it when the text is submitted.
QuickSearchBar::QuickSearchBar(const FileListBarActions &actions, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("quickSearchBar"));
    setLayoutDirection(Qt::RightToLeft);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    IconView *view = nullptr;
    // The tap is set at the end of the constructor, next to the input whose focus it takes away.
    close_ = iconCell(AppIcon::close, 20, Qt::white, {}, &view, this);
    close_->setObjectName(QStringLiteral("quickSearchClose"));
    close_->setFixedWidth(36);
    row->addWidget(close_);
    SearchInput::Options o;
    o.hint = kQuickSearchHint;
    o.fill = QColor(255, 255, 255, 235);
    o.textSize = 16;
    o.onChanged = [this](const QString &text) {
        // There is no controller before the first showState, and typing is then not recorded.
        if (controller_) controller_->text = text;
    };
    o.onCleared = [this](const QString &) {
        if (controller_) controller_->text.clear();
    };
    // Copied because the actions are borrowed for the constructor, while the input calls this
    // later.
    const auto submitted = actions.searchSubmitted;
    o.onSubmitted = [this, submitted](const QString &text) {
        input_->lineEdit()->clearFocus();
        // Stored before the callback runs, so a handler that reads the controller finds the
        // submitted text.
        if (controller_) controller_->text = text;
        if (submitted) submitted(text);
    };
    input_ = new SearchInput(o, this);
    input_->setObjectName(QStringLiteral("quickSearchInput"));
    input_->lineEdit()->setLayoutDirection(Qt::RightToLeft);
    row->addWidget(input_, 1);
    const auto closeSearch = actions.closeSearch;
    close_->onTap = [this, closeSearch] {
        input_->lineEdit()->clearFocus();
        if (closeSearch) closeSearch();
    };
}

void QuickSearchBar::showState(const FileListState &s) {
    // With the same controller the field is the source of the text. Writing it back on every state
    // would move the cursor while the user types.
    if (s.searchController == controller_) return;
    // A new input: the field starts from its text.
    controller_ = s.searchController;
    // The new controller is already in place at this point, so a change reported by setText is
    // written to it and not to the old one.
    const QString text = controller_ ? controller_->text : QString();
    if (input_->text() != text) input_->lineEdit()->setText(text);
}

// Keeps its own copy of the actions, because the dots that use them are made later and more than
// once.
LabelFilterBar::LabelFilterBar(const FileListBarActions &actions, QWidget *parent)
    : QWidget(parent), actions_(actions) {
    setObjectName(QStringLiteral("labelFilterBar"));
    setLayoutDirection(Qt::RightToLeft);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(10, 0, 10, 0);
    row_->setSpacing(0);
}

// The dots exist just while they are needed, and asking for the state they are already in does
// nothing.
void LabelFilterBar::setDotsPresent(bool present) {
    if (present == dotsPresent()) return;
    if (!present) {
        // Deleting a widget also takes it out of its layout, so the row needs no clearing.
        for (auto &[label, dot] : dots_) delete dot;
        dots_.clear();
        return;
    }
    // The row runs right to left, so counting down puts label 6 at the right and label 1 at the
    // left.
    for (std::int64_t label = 6; label >= 1; --label) {
        ColorDotOptions o;
        o.diameter = 34;
        o.ringWidth = 2;
        o.checkSize = 22;
        o.colour = labelDotColor(label);
        // The code is kept even while there are no dots, so new ones come up with the right tick.
        o.selected = labelCode_ && *labelCode_ == label;
        const auto chosen = actions_.labelChosen;
        o.onTap = [chosen, label] {
            if (chosen) chosen(label);
        };
        auto *dot = new ColorDot(o, this);
        dot->setObjectName(QStringLiteral("labelDot%1").arg(label));
        row_->addWidget(dot, 1, Qt::AlignCenter);
        dots_.emplace_back(label, dot);
    }
}

// Stores the code before touching the dots. Without a code no dot is selected.
void LabelFilterBar::showState(const FileListState &s) {
    labelCode_ = s.labelCode;
    for (auto &[label, dot] : dots_) dot->setSelected(labelCode_ && *labelCode_ == label);
}

// Null for a label outside 1 to 6, and for all labels while the dots are away.
ColorDot *LabelFilterBar::dot(std::int64_t label) const {
    for (const auto &[l, d] : dots_)
        if (l == label) return d;
    return nullptr;
}

// The four bars lie in the same place and in no layout; place() alone sets their size and
// position. The stack paints the background colour, so it stays still while the bars slide over
// it.
FileListBarStack::FileListBarStack(const FileListBarActions &actions, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fileListBarStack"));
    setFixedHeight(kBarHeight);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // An empty slot: it slides like the other bars, but nothing is put into it here.
    selection_ = new QWidget(this);
    selection_->setObjectName(QStringLiteral("selectionBarSlot"));
    appBar_ = new FileListAppBar(actions, this);
    searchBar_ = new QuickSearchBar(actions, this);
    labelBar_ = new LabelFilterBar(actions, this);
    for (QWidget *bar : {selection_, static_cast<QWidget *>(appBar_), static_cast<QWidget *>(searchBar_),
                         static_cast<QWidget *>(labelBar_)}) {
        // One animation per bar, kept for reuse, so a change in mid-slide can stop the running one
        // and turn it round.
        auto *slide = new QPropertyAnimation(bar, "pos", this);
        slide->setDuration(400);
        slide->setEasingCurve(QEasingCurve::OutCubic);
        slides_[bar] = slide;
    }
}

// none gives null, which equals no bar, so place() then moves all four away.
QWidget *FileListBarStack::barWidget(FileListBar bar) const {
    switch (bar) {
        case FileListBar::selection:
            return selection_;
        case FileListBar::main:
            return appBar_;
        case FileListBar::quickSearch:
            return searchBar_;
        case FileListBar::labels:
            return labelBar_;
        case FileListBar::none:
            break;
    }
    return nullptr;
}

void FileListBarStack::showState(const FileListState &s) {
    colour_ = s.actionBarColor.value_or(AppColors::systemBar);
    appBar_->showState(s);
    searchBar_->showState(s);
    labelBar_->showState(s);
    const FileListBar next = visibleBar(s);
    // Compared before shown_ is overwritten, or no change would be seen.
    const bool changed = next != shown_;
    shown_ = next;
    if (next == FileListBar::labels) {
        labelBar_->setDotsPresent(true);
        labelBar_->showState(s);
    } else if (changed && labelBar_->dotsPresent()) {
        // The dots go once the bar has slid away.
        QPointer<FileListBarStack> self(this);
        // At 300 of the 400 ms the OutCubic curve has covered 1 - 0.25³, about 98%, which is some
        // 197 of the 200 px, so the bar is already out of sight. The second look at shown_ keeps
        // the dots if the label bar was opened again meanwhile.
        QTimer::singleShot(300, this, [self] {
            if (self && self->shown_ != FileListBar::labels) self->labelBar_->setDotsPresent(false);
        });
    }
    // The first state is placed without a slide, so the bars do not fly about when the page opens.
    place(changed && placed_);
    placed_ = true;
    // An opened search bar takes the typing, once the tap that opened it is over.
    if (changed && next == FileListBar::quickSearch) {
        QLineEdit *field = searchBar_->input()->lineEdit();
        // The field is also the timer's context, so the call is dropped if the field is destroyed
        // first.
        QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    }
    update();
}

// Puts the shown bar at 0 and the others at -200. Safe to repeat: a bar already at its target is
// simply moved to where it is.
void FileListBarStack::place(bool animate) {
    for (QWidget *bar : {selection_, static_cast<QWidget *>(appBar_), static_cast<QWidget *>(searchBar_),
                         static_cast<QWidget *>(labelBar_)}) {
        bar->resize(width(), kBarHeight);
        const QPoint target(0, bar == barWidget(shown_) ? 0 : -kHiddenOffset);
        QPropertyAnimation *slide = slides_[bar];
        // Must come first: a slide still running would carry the bar away again after a plain
        // move.
        slide->stop();
        if (animate && bar->pos() != target) {
            // Starts from where the bar is now, so a slide turned round halfway does not jump.
            slide->setStartValue(bar->pos());
            slide->setEndValue(target);
            slide->start();
        } else {
            bar->move(target);
        }
    }
}

// The bars are in no layout, so their width has to follow here. A slide under way ends at once at
// its target.
void FileListBarStack::resizeEvent(QResizeEvent *) {
    place(false);
}

void FileListBarStack::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), colour_);
}

// ---- Tabs ----

namespace {

// One tab: its title in white, its count under it, on a pill that grows when it is selected.
class PropertyTab : public Tappable {
public:
    // pill_ is the width painted now, between 0 and 60, while tab_.selected is the state it is
    // heading for.
    PropertyTab(const PropertyTypeTab &tab, QWidget *parent) : Tappable(parent), tab_(tab) {
        setObjectName(QStringLiteral("propertyTab"));
        setFixedSize(120, 60);
        setCursor(Qt::PointingHandCursor);
        grow_ = new QVariantAnimation(this);
        grow_->setDuration(220);
        QObject::connect(grow_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            pill_ = v.toDouble();
            update();
        });
        // Set directly, so a tab that is selected from the start shows its full pill without
        // growing.
        pill_ = tab.selected ? 60 : 0;
    }
    void showTab(const PropertyTypeTab &tab, const QColor &theme) {
        theme_ = theme;
        // Read before tab_ is replaced, since the comparison below needs the old state.
        const bool was = tab_.selected;
        tab_ = tab;
        setProperty("selected", tab.selected);
        if (was != tab.selected) {
            grow_->stop();
            // Goes on from the present width, so a quick change back does not jump.
            grow_->setStartValue(pill_);
            grow_->setEndValue(tab.selected ? 60.0 : 0.0);
            grow_->start();
        }
        // Needed without an animation too, as the title, the count or the colour may have changed.
        update();
    }
    const PropertyTypeTab &tab() const { return tab_; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::white);
        p.setFont(appFont(15));
        p.drawText(QRect(0, 4, width(), 28), Qt::AlignCenter, tab_.title);
        const QRectF countBox((width() - 60) / 2.0, 34, 60, 22);
        if (pill_ > 0.5) {
            // Grows from the middle: in a tab 120 wide the box covers 30 to 90, and a pill of 20
            // covers 50 to 70.
            const QRectF pill(countBox.center().x() - pill_ / 2, countBox.top(), pill_, countBox.height());
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(pill, 11, 11);
        }
        // On the white pill the number takes the bar's colour, as white on white could not be
        // read.
        p.setPen(tab_.selected ? theme_ : QColor(Qt::white));
        p.setFont(appFont(14, false, QStringLiteral("roboto")));
        p.drawText(countBox, Qt::AlignCenter, QString::number(tab_.count));
    }

private:
    PropertyTypeTab tab_;
    QColor theme_;
    double pill_ = 0;
    QVariantAnimation *grow_;
};

}  // namespace

PropertyTabStrip::PropertyTabStrip(std::function<void(const PropertyTypeTab &)> chosen, QWidget *parent)
    : QWidget(parent), chosen_(std::move(chosen)) {
    setObjectName(QStringLiteral("propertyTabStrip"));
    setFixedHeight(70);
    setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 5, 0, 0);
    QWidget *content = nullptr;
    scroll_ = sidewaysScroll(this, &content, &row_);
    column->addWidget(scroll_);
    // Stays the last item of the row: it takes up the spare width and keeps the tabs together at
    // the start.
    row_->addStretch(1);
}

void PropertyTabStrip::showState(const FileListState &s) {
    colour_ = s.actionBarColor.value_or(AppColors::systemBar);
    // Rebuilt just when the number of tabs changes. Otherwise the widgets are kept and updated,
    // which lets a pill grow or shrink from its old state.
    if (s.tabs.size() != tabs_.size()) {
        for (Tappable *t : tabs_) delete t;
        tabs_.clear();
        for (std::size_t i = 0; i < s.tabs.size(); ++i) {
            auto *tab = new PropertyTab(s.tabs[i], scroll_->widget());
            // Inserting at the index keeps the tabs in order and ahead of the stretch.
            row_->insertWidget(int(i), tab);
            tabs_.push_back(tab);
        }
    }
    for (std::size_t i = 0; i < s.tabs.size(); ++i) {
        // The cast holds because the loop above puts nothing but PropertyTab objects into tabs_.
        auto *tab = static_cast<PropertyTab *>(tabs_[i]);
        tab->showTab(s.tabs[i], colour_);
        // Each tap carries a copy of the record, renewed with every state, so a kept tab does not
        // report an old one.
        const PropertyTypeTab record = s.tabs[i];
        tab->onTap = [this, record] {
            if (chosen_) chosen_(record);
        };
    }
    update();
}

// Gives null outside the range, negative numbers included.
Tappable *PropertyTabStrip::tab(int index) const {
    return index >= 0 && index < int(tabs_.size()) ? tabs_[std::size_t(index)] : nullptr;
}

void PropertyTabStrip::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), colour_);
}

// ---- Search result ----

SearchFilterChips::SearchFilterChips(std::function<void(int)> removed, QWidget *parent)
    : QWidget(parent), removed_(std::move(removed)) {
    setObjectName(QStringLiteral("searchFilterChips"));
    setFixedHeight(50);
    setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget *content = nullptr;
    column->addWidget(sidewaysScroll(this, &content, &row_));
}

// Builds all chips anew. The first two are the trade type and the property type, and the filters
// follow, so filter 0 is chip 2. The marks are forgotten along with the chips because they are
// their children and are deleted with them.
void SearchFilterChips::showState(const FileListState &s) {
    for (QWidget *c : chips_) delete c;
    chips_.clear();
    marks_.clear();
    // The deleted chips have left the row already, but the stretch from the last call has not, and
    // without this one more would gather each time.
    clearLayout(row_, LayoutWidgets::keep);
    // Makes the chip and also enters it in chips_ and in the row, so the order of the calls is the
    // order on screen and in chip().
    const auto plainChip = [this](const QString &text, bool highlighted) {
        auto *chip = new QWidget;
        chip->setObjectName(QStringLiteral("searchChip"));
        chip->setAttribute(Qt::WA_StyledBackground, true);
        chip->setStyleSheet(highlighted ? QStringLiteral("#searchChip { background: #e3f2fd; border: 1px solid #1565c0; "
                                                         "border-radius: 15px; }")
                                        : QStringLiteral("#searchChip { background: %1; border-radius: 15px; }")
                                              .arg(AppColors::fieldFill.name()));
        chip->setFixedHeight(32);
        auto *line = new QHBoxLayout(chip);
        line->setContentsMargins(12, 0, 12, 0);
        line->setSpacing(6);
        // A null text gives a chip without words, which the label filter uses to show a coloured
        // dot instead.
        if (!text.isNull()) {
            TextOptions t;
            t.size = 15;
            t.maxLines = 1;
            line->addWidget(new AppText(text, t, chip));
        }
        chips_.push_back(chip);
        row_->addWidget(chip, 0, Qt::AlignVCenter);
        return chip;
    };
    plainChip(tradeChipText(s.tradeType), false);
    plainChip(sync::propertyTypeName(s.propertyType.value_or(0)), false);
    for (std::size_t i = 0; i < s.filters.size(); ++i) {
        const db::FilterItem &f = s.filters[i];
        // A filter that does not say whether it is a default counts as removable, and removable
        // chips are the highlighted ones.
        const bool removable = !f.isDefault.value_or(false);
        const bool isLabel = f.key == QLatin1String("label");
        QWidget *chip = plainChip(isLabel ? QString() : f.title.value_or(QString()), removable);
        auto *line = static_cast<QHBoxLayout *>(chip->layout());
        if (isLabel) {
            bool ok = false;
            const std::int64_t code = f.value.value1.value_or(QString()).toLongLong(&ok);
            ColorDotOptions o;
            o.diameter = 24;
            o.ringWidth = 1.2;
            o.checkSize = 12;
            o.selected = true;
            // A missing or unreadable code falls back to the colour for 0.
            o.colour = labelDotColor(ok ? code : 0);
            line->addWidget(new ColorDot(o, chip));
        }
        if (removable) {
            IconView *view = nullptr;
            // This is the place in s.filters, not the chip's number. It stays right because the
            // chips are rebuilt whenever a state is shown.
            const int index = int(i);
            Tappable *mark = iconCell(
                AppIcon::close, 18, AppColors::blue800, [this, index] {
                    if (removed_) removed_(index);
                },
                &view, chip);
            mark->setObjectName(QStringLiteral("chipRemove"));
            mark->setFixedSize(22, 22);
            line->addWidget(mark);
            // Stored under the chip's number, so removeMark() and chip() take the same index: the
            // mark of filter 0 is at 2.
            marks_[int(i) + 2] = mark;
        }
    }
    row_->addStretch(1);
}

QWidget *SearchFilterChips::chip(int index) const {
    return index >= 0 && index < int(chips_.size()) ? chips_[std::size_t(index)] : nullptr;
}

// Null for a chip that cannot be removed, such as the first two.
Tappable *SearchFilterChips::removeMark(int index) const {
    const auto it = marks_.find(index);
    return it == marks_.end() ? nullptr : it->second;
}

SearchResultActions::SearchResultActions(std::function<void()> clear, std::function<void()> change,
                                         std::function<void()> sort, std::function<void()> displayMode,
                                         QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("searchResultActions"));
    setFixedHeight(50);
    setLayoutDirection(Qt::RightToLeft);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The callbacks are moved into this table, so below this point they must be taken from its
    // entries.
    const std::vector<std::tuple<QString, AppIcon, QColor, std::function<void()>>> entries{
        {kClearFiltersLabel, AppIcon::close, QColor(0xF4, 0x43, 0x36), std::move(clear)},
        {kChangeFiltersLabel, AppIcon::filter, QColor(0x21, 0x96, 0xF3), std::move(change)},
        {kSortLabel, AppIcon::sort, QColor(0x67, 0x3A, 0xB7), std::move(sort)},
        {kDisplayModeLabel, AppIcon::viewList, QColor(0x00, 0x96, 0x88), std::move(displayMode)},
    };
    for (const auto &[label, icon, colour, tap] : entries) {
        auto *cell = new Tappable(this);
        cell->setObjectName(QStringLiteral("searchAction"));
        cell->setCursor(Qt::PointingHandCursor);
        cell->onTap = tap;
        auto *line = new QHBoxLayout(cell);
        line->setContentsMargins(4, 0, 4, 0);
        line->setSpacing(6);
        // With the matching stretch after the label, this centres the icon and the text as one
        // group.
        line->addStretch(1);
        line->addWidget(new IconView(icon, 28, colour, cell));
        TextOptions t;
        // The four must fit an 800-wide window: the label shrinks before it is cut.
        t.size = 18;
        t.colour = colour;
        t.maxLines = 1;
        t.ellipsis = true;
        line->addWidget(new AppText(label, t, cell));
        line->addStretch(1);
        row->addWidget(cell, 1);
        buttons_.push_back(cell);
    }
}

ChannelBar::ChannelBar(std::function<void()> settings, std::function<void()> edit, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("channelBar"));
    setFixedHeight(60);
    setLayoutDirection(Qt::RightToLeft);
    // Qt paints a style sheet background on a plain QWidget subclass just with this attribute set.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#channelBar { background: %1; }").arg(AppColors::surface.name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    picture_ = new QWidget(this);
    picture_->setFixedSize(40, 40);
    row->addWidget(picture_);
    TextOptions t;
    t.size = 18;
    t.maxLines = 1;
    t.ellipsis = true;
    title_ = new AppText(QString(), t, this);
    row->addWidget(title_, 1);
    // Serves both calls below because iconCell must have somewhere to write; the glyphs are not
    // needed afterwards.
    IconView *view = nullptr;
    settings_ = iconCell(AppIcon::cog, 24, AppColors::iconColor, std::move(settings), &view, this);
    settings_->setObjectName(QStringLiteral("channelSettings"));
    settings_->setFixedSize(40, 40);
    edit_ = iconCell(AppIcon::pencil, 24, AppColors::iconColor, std::move(edit), &view, this);
    edit_->setObjectName(QStringLiteral("channelEdit"));
    edit_->setFixedSize(40, 40);
    row->addWidget(settings_);
    row->addWidget(edit_);
}

void ChannelBar::showChannel(const QString &title, const QString &picture, bool manager) {
    title_->setFullText(title);
    settings_->setVisible(manager);
    edit_->setVisible(manager);
    // Removes the picture of the previous call, which would otherwise lie under the new one. On
    // the first call there is none, and deleting null does nothing.
    delete picture_->findChild<QWidget *>();
    ProfilePictureOptions o;
    o.width = 40;
    o.height = 40;
    o.shape = PictureShape::circle;
    o.pictureUrl = picture;
    // A channel without a picture gets the one that comes with the app.
    if (picture.isEmpty()) o.localPicturePath = ownAssetPath(QStringLiteral("assets/image/general/img_channel.png"));
    o.placeholderIcon = AppIcon::televisionClassic;
    auto *view = new ProfilePicture(o, picture_);
    view->setGeometry(0, 0, 40, 40);
    // A child added to a parent that is already visible stays hidden until it is shown.
    view->show();
}

}  // namespace kelvaro::file_list
