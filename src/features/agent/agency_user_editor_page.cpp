/*
 * Shows the member editor as a view over AgencyUserEditorHolder. Taps and typing become events on
 * the holder, and the states it emits come back through onState, which builds the widgets once and
 * then passes the state to the sync method of each part. Editing shows the rights alone, while
 * creating puts the rights, the binders and the cabinets into a StepPager that the holder moves
 * through the state's pager link. The ticks of the option lists are the exception to this loop:
 * they are written straight into the shared option objects.
 */
#include "features/agent/agency_user_editor_page.h"

#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/form_rows.h"
#include "common/widgets/icons.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/segmented_tabs.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/titled_page.h"
#include "features/shared/faint_divider.h"

namespace kelvaro::agent {

namespace {

constexpr int kRowHeight = 44;

// The translucent content and the unfilled viewport let the page's background show through.
// setWidget makes the scroll area the owner of the content, so callers may create it without a
// parent.
QScrollArea *scrollOver(QWidget *content, QWidget *parent) {
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(scrollListStyle());
    content->setAttribute(Qt::WA_TranslucentBackground);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// The tabs are filled in the order of kAgencyUserTypes, so this position is also the tab index. A
// type outside the table gives -1, which callers must deal with before using it as an index.
int typeIndex(db::AgencyUserType type) {
    for (std::size_t i = 0; i < db::kAgencyUserTypes.size(); ++i)
        if (db::kAgencyUserTypes[i] == type) return int(i);
    return -1;
}

}  // namespace

// Step 0 and every number other than 1 and 2 get the user type heading.
QString stepHeading(int step) {
    switch (step) {
        case 1:
            return QStringLiteral("دسترسی کلوارو ها");
        case 2:
            return QStringLiteral("دسترسی کمدها");
        default:
            return QStringLiteral("نوع کاربر");
    }
}

// ---- Rights section ---------------------------------------------------------------------------

RightsSection::RightsSection(AgencyUserEditorHolder &holder, QWidget *parent) : QWidget(parent), holder_(&holder) {
    setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 5, 10, 5);
    column->setSpacing(0);

    SegmentedTabsOptions tabs;
    for (db::AgencyUserType type : db::kAgencyUserTypes) tabs.labels << db::agencyUserTypeCaption(type);
    tabs.width = 420;
    tabs.height = 45;
    tabs.slideMs = 150;
    // A type without a tab gives -1, which max raises to 0, so the first tab starts selected.
    tabs.selected = std::max(0, typeIndex(holder.state().userType));
    // The index is checked against the table before it is used as a subscript. The callback only
    // raises an event; the chosen type reaches the rows through the next sync.
    tabs.onChanged = [this](int index) {
        if (index >= 0 && index < int(db::kAgencyUserTypes.size()))
            holder_->add(ChooseUserType{db::kAgencyUserTypes[std::size_t(index)]});
    };
    tabs_ = new SegmentedTabs(std::move(tabs), this);
    tabs_->setObjectName(QStringLiteral("userTypeSelector"));
    column->addWidget(tabs_, 0, Qt::AlignHCenter);
    column->addSpacing(15);

    TextOptions heading;
    heading.size = 18;
    heading.bold = true;
    column->addWidget(new AppText(kRightsHeading, heading, this));
    column->addSpacing(5);
    column->addWidget(faintDivider(this));

    TextOptions label;
    label.size = 16;
    for (std::size_t i = 0; i < db::kAgencyAccessRights.size(); ++i) {
        const db::AgencyAccessRight right = db::kAgencyAccessRights[i];
        // The callback finds its own row as rows_[i], so rows_ has to keep the order of
        // kAgencyAccessRights. sync relies on the same pairing.
        auto *row = new TapCheckRow(
            db::accessRightCaption(right), label, kRowHeight, false,
            [this, i, right](bool ticked) {
                // A vice manager's rights are fixed: the tap changes nothing, the box included.
                if (inert_) {
                    // ticked is the value after the tap, so its opposite is what the box showed
                    // before.
                    rows_[i]->checkBox()->setValue(!ticked);
                    return;
                }
                holder_->add(ToggleRight{right, ticked});
            },
            this);
        row->setObjectName(QStringLiteral("right_%1").arg(db::rightValue(right)));
        rows_.push_back(row);
        column->addWidget(row);
        // Dividers stand between rows only: five rows would get four.
        if (i + 1 < db::kAgencyAccessRights.size()) column->addWidget(faintDivider(this));
    }
    column->addStretch(1);
}

// Controls are written only where they differ from the state, so a sync that changes nothing
// leaves them untouched.
void RightsSection::sync(const AgencyUserEditorState &state) {
    const int index = typeIndex(state.userType);
    // A type missing from the table leaves the selected tab where it was.
    if (index >= 0 && tabs_->selectedIndex() != index) tabs_->setSelectedIndex(index);
    inert_ = state.userType == db::AgencyUserType::viceManager;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // This attribute stops mouse input only, so the row callback tests inert_ as well. The
        // type tabs stay active, which lets the user switch from vice manager to another type and
        // get the rows back.
        rows_[i]->setAttribute(Qt::WA_TransparentForMouseEvents, inert_);
        const bool held = db::hasRight(db::kAgencyAccessRights[i], state.access);
        if (rows_[i]->value() != held) rows_[i]->checkBox()->setValue(held);
    }
}

// ---- Header -------------------------------------------------------------------------------------

EditorHeader::EditorHeader(std::function<void()> onBack, QWidget *parent)
    : QWidget(parent), onBack_(std::move(onBack)) {
    setLayoutDirection(Qt::RightToLeft);
    // An empty layout, so that rebuild finds one to clear and delete on its first run as on later
    // ones.
    new QVBoxLayout(this);
}

// Rebuilds on the first call, on a switch between the large and the compact form, and when the
// picture changes. While creating, going from step 0 to 1 rebuilds, but going from 1 to 2 stays
// compact and returns early.
void EditorHeader::sync(const AgencyUserEditorState &state) {
    const bool compact = !state.isEditing && state.step > 0;
    if (shown_ && compact == compact_ && shownImage_ == state.image) return;
    // These fields are set before rebuild because it picks the form from compact_.
    compact_ = compact;
    shown_ = true;
    shownImage_ = state.image;
    rebuild(state);
}

void EditorHeader::rebuild(const AgencyUserEditorState &state) {
    QLayout *old = layout();
    // A tap on the back button can lead here, so the old widgets must outlive the current call;
    // their deletion is left to the event loop.
    clearLayout(old, LayoutWidgets::hideAndDeleteLater);
    // Only the compact form sets this again, so backControl() is null while the header is large.
    back_ = nullptr;
    // A widget holds one layout at a time, and Qt refuses a second one. The old layout has to be
    // gone before either form below installs its own.
    delete old;
    TextOptions name;
    name.size = 22;
    name.bold = true;
    name.maxLines = 1;
    name.ellipsis = true;
    TextOptions mobile;
    mobile.size = 16;
    mobile.colour = AppColors::secondaryText;
    if (compact_) {
        setFixedHeight(65);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(5, 2, 5, 2);
        row->setSpacing(10);
        auto *back = new ChromeIconButton(AppIcon::chevronRight, 26, AppColors::text, [this] {
            if (onBack_) onBack_();
        });
        back->setObjectName(QStringLiteral("stepBack"));
        back_ = back;
        row->addWidget(back);
        row->addWidget(new PersonAvatar(state.image, 60, 60));
        // This layout belongs to no widget yet; the texts become children of the header when
        // addLayout joins it to the row.
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(new AppText(state.fullName, name));
        // A number reads left to right inside the right-to-left row.
        mobile.alignment = Qt::AlignRight | Qt::AlignVCenter;
        texts->addWidget(new AppText(state.mobile, mobile));
        row->addLayout(texts, 1);
        return;
    }
    setFixedHeight(200);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 5);
    column->setSpacing(4);
    column->addWidget(new PersonAvatar(state.image, 100, 100), 0, Qt::AlignHCenter);
    name.alignment = Qt::AlignCenter;
    mobile.alignment = Qt::AlignCenter;
    column->addWidget(new AppText(state.fullName, name));
    column->addWidget(new AppText(state.mobile, mobile));
    column->addStretch(1);
}

// ---- Pager --------------------------------------------------------------------------------------

StepPager::StepPager(std::vector<QWidget *> pages, QWidget *parent) : QWidget(parent), pages_(std::move(pages)) {
    // The pager has no layout: it takes the pages as children and place sets their geometry by
    // hand.
    for (QWidget *p : pages_) p->setParent(this);
    slide_ = new QVariantAnimation(this);
    slide_->setEasingCurve(QEasingCurve::InOutCubic);
    // position_ is a page number with a fraction, so 0.5 is halfway between pages 0 and 1. Each
    // animation step stores it and moves the pages accordingly.
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        position_ = v.toDouble();
        place();
    });
    // setParent hides a widget, so this first placement also makes page 0 visible again.
    place();
}

void StepPager::slideTo(int page, int durationMs) {
    // The target is recorded at once, so page() already names the new page while position() is
    // still on its way.
    page_ = page;
    slide_->stop();
    // With no duration, or while the pager is not visible, the pages jump to the target without an
    // animation.
    if (durationMs <= 0 || !isVisible()) {
        position_ = page;
        place();
        return;
    }
    slide_->setDuration(durationMs);
    // The slide starts from position_, not from a whole page, because an earlier slide may have
    // been stopped partway.
    slide_->setStartValue(position_);
    slide_->setEndValue(double(page));
    slide_->start();
}

bool StepPager::sliding() const { return slide_->state() == QAbstractAnimation::Running; }

void StepPager::resizeEvent(QResizeEvent *) { place(); }

void StepPager::place() {
    const int w = width();
    // Right to left: the next step comes in from the left.
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // With a width of 400 and position_ at 0.25, page 0 lies at x = 100 and page 1 at x =
        // -300, so the right-hand 100 pixels of page 1 show at the left edge.
        const double x = (position_ - double(i)) * w;
        pages_[i]->setGeometry(int(std::lround(x)), 0, w, height());
        // A page a full step away lies wholly outside and is hidden. At rest one page is visible,
        // during a slide between neighbours two.
        pages_[i]->setVisible(std::abs(position_ - double(i)) < 1.0);
    }
}

// ---- Option lists -------------------------------------------------------------------------------

OptionListPage::OptionListPage(AgencyUserEditorHolder &holder, bool binders, QWidget *parent)
    : QWidget(parent), holder_(&holder), binders_(binders) {
    setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 5, 10, 5);
    column->setSpacing(5);
    SearchInput::Options search;
    search.hint = QStringLiteral("جستجو");
    // Both lists raise the same SearchOptions and ChooseAllOptions events, and neither event says
    // which list it came from.
    search.onChanged = [this](const QString &text) { holder_->add(SearchOptions{text}); };
    search_ = new SearchInput(search, this);
    search_->setObjectName(binders ? QStringLiteral("binderSearch") : QStringLiteral("cabinetSearch"));
    column->addWidget(search_);

    TextOptions label;
    label.size = 18;
    label.bold = true;
    selectAll_ = new TapCheckRow(kSelectAllLabel, label, kRowHeight, false,
                                 [this](bool value) { holder_->add(ChooseAllOptions{value}); }, this);
    selectAll_->setObjectName(binders ? QStringLiteral("selectAllBinders") : QStringLiteral("selectAllCabinets"));
    column->addWidget(selectAll_);
    column->addWidget(faintDivider(this));

    list_ = new QWidget;
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    // The stretch at the end keeps a short list at the top instead of spreading its rows over the
    // height.
    listLayout_->addStretch(1);
    scroll_ = scrollOver(list_, this);
    column->addWidget(scroll_, 1);
}

// The rows come in the order of the shown options, as rows_ is refilled from shown_.
QList<TapCheckRow *> OptionListPage::rows() const {
    QList<TapCheckRow *> out;
    for (const auto &[option, row] : rows_) out << row;
    return out;
}

void OptionListPage::sync(const AgencyUserEditorState &state) {
    const bool all = binders_ ? state.allBindersChosen : state.allCabinetsChosen;
    if (selectAll_->value() != all) selectAll_->checkBox()->setValue(all);
    const std::vector<EditorOption> &shown = binders_ ? state.shownBinders : state.shownCabinets;
    // The options are shared pointers, so this compares identity and order, not titles or ticks. A
    // search that returns the same objects in the same order keeps the rows.
    if (shown != shown_) {
        shown_ = shown;
        for (auto &[option, row] : rows_) {
            // Hidden at once because deleteLater leaves the row alive until the event loop runs,
            // and it would otherwise still be drawn among the new rows.
            row->hide();
            row->deleteLater();
        }
        rows_.clear();
        // Clearing takes the final stretch away too, which is why one is added again after the new
        // rows.
        clearLayout(listLayout_, LayoutWidgets::keep);
        TextOptions label;
        label.size = 16;
        for (const EditorOption &option : shown_) {
            // A replaced row can outlive its option while it waits for deletion. The weak pointer
            // neither keeps the option alive nor touches it once it is gone.
            std::weak_ptr<SelectOption> weak = option;
            auto *row = new TapCheckRow(
                option->title, label, kRowHeight, option->selected,
                [weak](bool value) {
                    // The tick is the option's own: no event.
                    if (auto o = weak.lock()) o->selected = value;
                },
                list_);
            rows_.emplace_back(option, row);
            listLayout_->addWidget(row);
        }
        listLayout_->addStretch(1);
    }
    // Runs on every sync, since select all, for example, can change the ticks of the same option
    // objects without causing a rebuild above.
    for (auto &[option, row] : rows_)
        if (row->value() != option->selected) row->checkBox()->setValue(option->selected);
}

// ---- Page ---------------------------------------------------------------------------------------

AgencyUserEditorPage::AgencyUserEditorPage(ApiHub &hub, sync::LocalStore &local, QString query, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("agencyUserEditorPage"));
    area_ = new QWidget;
    area_->setLayoutDirection(Qt::RightToLeft);
    auto *outer = new QVBoxLayout(area_);
    outer->setContentsMargins(0, 0, 0, 0);
    column_ = new QWidget(area_);
    column_->setObjectName(QStringLiteral("agencyUserColumn"));
    outer->addWidget(contentRow(column_, kColumnWidth));
    columnLayout_ = new QVBoxLayout(column_);
    columnLayout_->setContentsMargins(0, 5, 0, 10);
    columnLayout_->setSpacing(5);

    // The callbacks below are handed to other objects that may call them after the page is gone,
    // so they hold a guarded pointer instead of this. For a vanished page, deliver returns false.
    QPointer<AgencyUserEditorPage> self(this);
    auto deliver = [self](const QVariant &result) { return self && deliverPageResult(self, result); };
    holder_ = std::make_unique<AgencyUserEditorHolder>(hub, local, std::move(query), std::move(deliver));

    // Read once: the title and the icon follow the state the holder has right after construction,
    // and sync does not change them.
    const bool editing = holder_->state().isEditing;
    PageScaffoldOptions frame;
    frame.title = editing ? kEditMemberTitle : kNewMemberTitle;
    frame.actionIcon = editing ? AppIcon::accountDetails : AppIcon::accountCheck;
    frame.showAction = true;
    frame.onAction = [] {};
    frame.body = area_;
    frame.canGoBack = true;
    frame.onBack = [self] {
        if (self) self->goBack();
    };
    scaffold_ = fillWithPageScaffold(this, std::move(frame));

    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { onState(); });
    // A state set before the connection gives no signal here, so the first one is handled by hand.
    onState();
}

// holder_ is destroyed with the members, before QWidget's destructor deletes the child widgets.
// The raw holder pointers in RightsSection and OptionListPage must therefore not be used during
// their destruction.
AgencyUserEditorPage::~AgencyUserEditorPage() {
    if (holder_) holder_->close();
}

// While creating, step 2 goes back to 1 and step 1 to 0; from step 0 the page closes. It also
// closes from any step when editing or when the status is not normal.
void AgencyUserEditorPage::goBack() {
    const AgencyUserEditorState &s = holder_->state();
    if (!s.isEditing && s.status == AgencyUserEditorStatus::normal && s.step > 0) {
        holder_->add(GoToStep{s.step - 1});
        return;
    }
    closeHostingPage(this);
}

void AgencyUserEditorPage::onState() {
    const AgencyUserEditorState &state = holder_->state();
    if (state.status == AgencyUserEditorStatus::close) {
        // Further states may arrive before the timer fires; the flag keeps the page from being
        // closed twice.
        if (closing_) return;
        closing_ = true;
        // After this turn: the state's handler is still on the stack.
        QPointer<AgencyUserEditorPage> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) closeHostingPage(self);
        });
        return;
    }
    // Nothing to show before the arguments are read.
    if (state.status == AgencyUserEditorStatus::open) return;
    // The first state past open fixes the set of widgets; the sync that follows fills them, on
    // this first pass as well.
    if (!built_) build(state);
    sync(state);
}

void AgencyUserEditorPage::build(const AgencyUserEditorState &state) {
    built_ = true;
    QPointer<AgencyUserEditorPage> self(this);
    // The button exists only in the compact header, which means step 1 or later, so the requested
    // step is at least 0.
    header_ = new EditorHeader([self] {
        if (self) self->holder_->add(GoToStep{self->holder_->state().step - 1});
    }, column_);
    columnLayout_->addWidget(header_);

    TextOptions heading;
    heading.size = 22;
    heading.bold = true;
    heading_ = new AppText(stepHeading(0), heading, column_);
    heading_->setObjectName(QStringLiteral("stepHeading"));
    heading_->setContentsMargins(10, 0, 10, 0);
    columnLayout_->addWidget(heading_);

    auto *rightsContent = new QWidget;
    rights_ = new RightsSection(*holder_, rightsContent);
    auto *rightsLayout = new QVBoxLayout(rightsContent);
    rightsLayout->setContentsMargins(0, 0, 0, 0);
    rightsLayout->addWidget(rights_);
    QScrollArea *rightsScroll = scrollOver(rightsContent, column_);
    rightsScroll->setObjectName(QStringLiteral("rightsScroll"));
    // When editing, pager_, binderPage_ and cabinetPage_ stay null, and code using them has to
    // check.
    if (state.isEditing) {
        columnLayout_->addWidget(rightsScroll, 1);
    } else {
        binderPage_ = new OptionListPage(*holder_, true);
        cabinetPage_ = new OptionListPage(*holder_, false);
        // The position in this list is the step number: rights 0, binders 1, cabinets 2. It must
        // agree with stepHeading.
        pager_ = new StepPager({rightsScroll, binderPage_, cabinetPage_}, column_);
        pager_->setObjectName(QStringLiteral("stepPager"));
        columnLayout_->addWidget(pager_, 1);
        // The pager moves only through this callback; sync changes the heading and the button but
        // never the page. The link may be called after the pager is gone, hence the guarded
        // pointer.
        if (state.pager) {
            QPointer<StepPager> view(pager_);
            state.pager->onAnimate = [view](int page, int ms) {
                if (view) view->slideTo(page, ms);
            };
        }
    }

    AppButtonOptions button;
    button.height = 61;
    button.textSize = 22.5;
    button.cornerRadius = 15;
    button.margin = QMargins(10, 0, 10, 0);
    button.text = kContinueText;
    button.onTap = [self] {
        if (self) self->press();
    };
    button_ = new AppButton(button, column_);
    button_->setObjectName(QStringLiteral("editorButton"));
    columnLayout_->addWidget(button_);
}

void AgencyUserEditorPage::sync(const AgencyUserEditorState &state) {
    header_->sync(state);
    // Editing has a single step, so the heading stays on step 0 whatever the state's step says.
    const int step = state.isEditing ? 0 : state.step;
    heading_->setFullText(stepHeading(step));
    rights_->sync(state);
    if (binderPage_) binderPage_->sync(state);
    if (cabinetPage_) cabinetPage_->sync(state);
    button_->setText(state.isEditing || step == 2 ? kSubmitText : kContinueText);
}

void AgencyUserEditorPage::press() {
    const AgencyUserEditorState &s = holder_->state();
    // Presses in any other status are dropped.
    if (s.status != AgencyUserEditorStatus::normal) return;
    // Editing has no further steps and a vice manager's rights are fixed, so both submit from
    // wherever they are. Others go from step 0 to 1 and from 1 to 2, and submit there.
    if (s.userType == db::AgencyUserType::viceManager || s.isEditing || s.step >= 2) {
        holder_->add(SubmitUser{});
        return;
    }
    holder_->add(GoToStep{s.step + 1});
}

}  // namespace kelvaro::agent
