/*
 * Shows the cabinet editor as one form, or as a two-step wizard with a member list when the state
 * asks for the user step. Taps and typed searches become holder events, and the states that come
 * back are drawn by render, which passes them to the form and the list. The page's body is built
 * on the first normal state, since that decides between form and wizard. Back, close and Escape
 * share the leaving rules, while a closing state from the holder makes the page leave by itself.
 */
#include "features/shelves/cabinet_editor_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/cabinet_pictures.h"
#include "common/widgets/chrome.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "features/shelves/cabinet_style_pager.h"

namespace kelvaro::shelves {

namespace {

const QString kStartLine = QStringLiteral("برای شروع ابتدا یک کمد بسازید.");
const QString kSubmitLabel = QStringLiteral("ثبت");
const QString kNextLabel = QStringLiteral("ادامه");
const QString kAllMembers = QStringLiteral("انتخاب همه");

AppText *heading(const QString &text, QWidget *parent) {
    TextOptions t;
    t.size = 22;
    t.alignment = Qt::AlignCenter;
    return new AppText(text, t, parent);
}

}  // namespace

// The margin is 150 at a width of 1000 and 10 at a width of 600.
int editorSideMargin(int width) {
    return width > 700 ? (width - 700) / 2 : 10;
}

// ---- CabinetForm ----------------------------------------------------------------------------

CabinetForm::CabinetForm(CabinetEditorHolder *holder, QWidget *parent)
    : QWidget(parent), holder_(holder) {
    setObjectName(QStringLiteral("cabinetForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    first_ = heading(kStartLine, this);
    first_->setObjectName(QStringLiteral("cabinetFirstLine"));
    column->addWidget(first_);
    column->addSpacing(10);

    AppTextFieldOptions name;
    name.label = QStringLiteral("نام کمد");
    name.direction = Qt::RightToLeft;
    // Typing goes straight into the shared controller and raises no holder event, so the form is
    // not drawn again for each letter.
    name.onChanged = [this](const QString &text) {
        if (bound_) bound_->text = text;
    };
    name_ = new AppTextField(name, this);
    name_->setObjectName(QStringLiteral("cabinetName"));
    auto *nameRow = new QWidget(this);
    auto *nameLine = new QHBoxLayout(nameRow);
    nameLine->setContentsMargins(10, 10, 10, 0);
    nameLine->addWidget(name_);
    column->addWidget(nameRow);
    // Rows in inset_ have their side margins follow the window width; the headings and the style
    // pager are not in it and keep the full width.
    inset_.push_back(nameRow);
    column->addSpacing(20);

    column->addWidget(heading(QStringLiteral("رنگ تابلو"), this));

    colours_ = new QWidget(this);
    colours_->setFixedHeight(70);
    auto *row = new QHBoxLayout(colours_);
    row->setContentsMargins(10, 0, 10, 0);
    row->addStretch(1);
    // Colours count from 1, and the number is captured by value for the tap. The stretches before,
    // between and after the dots space them evenly.
    for (int i = 1; i <= kBoardColours; ++i) {
        ColorDotOptions o;
        o.index = i;
        o.diameter = 36;
        o.colour = cabinetBannerColour(i);
        o.checkSize = 20;
        o.onTap = [this, i] {
            if (holder_) holder_->add(CabinetBoardColorChosen{i});
        };
        auto *dot = new ColorDot(o, colours_);
        dot->setObjectName(QStringLiteral("boardColour%1").arg(i));
        dots_.push_back(dot);
        row->addWidget(dot);
        row->addStretch(1);
    }
    column->addWidget(colours_);
    inset_.push_back(colours_);

    pager_ = new CabinetStylePager(
        [this](int style) {
            if (holder_) holder_->add(CabinetStyleChosen{style});
        },
        this);
    column->addWidget(pager_, 1);
}

// Takes the colour's number, so 1 gives dots_[0]; a number out of range gives null.
ColorDot *CabinetForm::colourButton(int index) const {
    if (index < 1 || index > int(dots_.size())) return nullptr;
    return dots_[std::size_t(index - 1)];
}

// Changes just left and right, so the name row keeps its top margin of 10.
void CabinetForm::setSideMargin(int d) {
    for (QWidget *w : inset_) {
        QMargins m = w->layout()->contentsMargins();
        m.setLeft(d);
        m.setRight(d);
        w->layout()->setContentsMargins(m);
    }
}

void CabinetForm::render(const CabinetEditorState &state) {
    first_->setVisible(state.firstCabinet);
    // Compares pointers, not texts. While the controller stays the same the field is left alone,
    // which spares the user's cursor as other choices change.
    if (state.nameController != bound_) {
        // A new text controller (the start): the field shows its text.
        bound_.reset();
        // bound_ is empty during setText, so a change reported by it writes into neither the old
        // controller nor the new one.
        name_->setText(state.nameController ? state.nameController->text : QString());
        bound_ = state.nameController;
    }
    // dots_ counts from 0 and colours from 1: board colour 3 selects dots_[2], and a colour
    // outside the range selects no dot.
    for (std::size_t i = 0; i < dots_.size(); ++i)
        dots_[i]->setSelected(std::int64_t(i + 1) == state.boardColor);
    pager_->setState(state.style, state.boardColor);
}

// ---- CabinetUserList ------------------------------------------------------------------------

CabinetUserList::CabinetUserList(CabinetEditorHolder *holder, QWidget *parent)
    : QWidget(parent), holder_(holder) {
    setObjectName(QStringLiteral("cabinetUserList"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    card_ = new QWidget(this);
    card_->setObjectName(QStringLiteral("cabinetUserCard"));
    card_->setAttribute(Qt::WA_StyledBackground);
    card_->setStyleSheet(QStringLiteral("#cabinetUserCard { background: %1; border-radius: 12px; }")
                             .arg(cssColor(AppColors::dialogBackground)));
    outer->addWidget(card_);
    auto *column = new QVBoxLayout(card_);
    column->setContentsMargins(10, 10, 10, 10);
    search_ = new QLineEdit(card_);
    search_->setObjectName(QStringLiteral("cabinetUserSearch"));
    search_->setPlaceholderText(QStringLiteral("جستجو"));
    search_->setClearButtonEnabled(true);
    search_->setMinimumHeight(40);
    // The list does not filter itself: the holder works out shownUsers, and render rebuilds the
    // rows from them.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (holder_) holder_->add(CabinetUserSearchChanged{text});
    });
    column->addWidget(search_);
    auto *scroll = new QScrollArea(card_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The rows stand on the card.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *list = new QWidget;
    list_ = new QVBoxLayout(list);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    // This stretch must stay the last item; it holds the rows at the top, and render inserts new
    // rows just before it.
    list_->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
}

void CabinetUserList::setSideMargin(int d) {
    layout()->setContentsMargins(d, 10, d, 10);
}

// Row 0 is the row that ticks everyone, and members start at row 1. A row out of range gives null.
AppCheckBox *CabinetUserList::rowBox(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    return rows_[std::size_t(row)]->findChild<AppCheckBox *>();
}

QString CabinetUserList::rowTitle(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    auto *text = rows_[std::size_t(row)]->findChild<AppText *>();
    return text ? text->fullText() : QString();
}

// Serves both the check box and the row around it. The new value is the opposite of the holder's
// state, not what the box reports, so both ways of tapping do the same.
void CabinetUserList::tapRow(int row) {
    if (!holder_ || row < 0 || row >= rowCount()) return;
    const CabinetEditorState &s = holder_->state();
    if (row == 0) {
        holder_->add(CabinetAllUsersToggled{!s.allSelected});
        return;
    }
    // Goes from row to shown_ to allUsers: with shown_ holding 0 and 2, row 2 reads shown_[1] and
    // means allUsers[2].
    const int index = shown_[std::size_t(row - 1)];
    if (index < 0 || index >= int(s.allUsers.size())) return;
    const db::User &u = s.allUsers[std::size_t(index)];
    holder_->add(CabinetUserToggled{u.id, !u.selected});
}

void CabinetUserList::render(const CabinetEditorState &state) {
    // Rows are rebuilt when the set of shown members changes, not for a tick. built_ covers the
    // first call: with no members both lists are empty and equal, and row 0 would otherwise not be
    // made.
    if (!built_ || state.shownUsers != shown_) {
        built_ = true;
        shown_ = state.shownUsers;
        // Deletion waits for the event loop, so old rows stay in the layout for a moment. New ones
        // still land in the right order, because they go in after them and before the stretch.
        for (QWidget *row : rows_) row->deleteLater();
        rows_.clear();
        // Runs one past the member count because of row 0: two shown members make three rows.
        for (int r = 0; r <= int(shown_.size()); ++r) {
            auto *row = new Tappable;
            row->setObjectName(QStringLiteral("cabinetUserRow"));
            row->setFixedHeight(44);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(5, 0, 5, 0);
            auto *box = new AppCheckBox(
                false, [this, r](bool) { tapRow(r); }, row);
            line->addWidget(box);
            line->addSpacing(10);
            TextOptions t;
            t.size = 18;
            t.maxLines = 1;
            t.ellipsis = true;
            QString title = kAllMembers;
            if (r > 0) {
                const std::size_t index = std::size_t(shown_[std::size_t(r - 1)]);
                title = index < state.allUsers.size() ? state.allUsers[index].fullName.value_or(QString())
                                                      : QString();
            }
            line->addWidget(new AppText(title, t, row), 1);
            row->onTap = [this, r] { tapRow(r); };
            list_->insertWidget(list_->count() - 1, row);
            rows_.push_back(row);
        }
    }
    // Ticks are set on every render, whether or not the rows were rebuilt, so a tick made through
    // the holder shows on the existing row.
    for (int r = 0; r < rowCount(); ++r) {
        bool ticked = state.allSelected;
        if (r > 0) {
            const std::size_t index = std::size_t(shown_[std::size_t(r - 1)]);
            ticked = index < state.allUsers.size() && state.allUsers[index].selected;
        }
        rowBox(r)->setValue(ticked);
    }
}

// ---- CabinetEditorPage ----------------------------------------------------------------------

CabinetEditorPage::CabinetEditorPage(CabinetEditorServices services, const QString &query, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cabinetEditorPage"));
    setLayoutDirection(Qt::RightToLeft);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette fill = palette();
    fill.setColor(QPalette::Window, AppColors::divider);
    setPalette(fill);
    stack_ = new QStackedLayout(this);
    stack_->addWidget(new QWidget(this));  // open: nothing
    holder_ = std::make_unique<CabinetEditorHolder>(std::move(services));
    // Connected before the start event is added, so that the first state it emits reaches render.
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &CabinetEditorPage::render);
    holder_->add(CabinetEditorStarted{query});
}

CabinetEditorPage::~CabinetEditorPage() {
    // holder_ is a member and is destroyed before the child widgets, which QWidget's destructor
    // deletes afterwards.
    if (holder_) holder_->close();
}

// Runs once, from the first render with a normal state. wizard_ is fixed here, so a later change
// of showUserStep does not alter the page.
void CabinetEditorPage::build(const CabinetEditorState &state) {
    wizard_ = state.showUserStep;
    body_ = new QWidget(this);
    auto *column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    HeaderBarOptions bar;
    bar.title = kNewCabinetTitle;
    bar.actionIcon = AppIcon::wardrobe;
    bar.showAction = true;
    bar.onAction = [] {};
    bar.barColour = AppColors::systemBar;
    bar.canGoBack = true;
    // backAction may use up the tap by sliding to the first step or by refusing; the page leaves
    // when it returns true.
    bar.onBack = [this] {
        if (backAction()) leave();
    };
    bar.onClose = [this] {
        if (!mayClose()) return;
        // The navigator asks the back rule on the way out: this is no back step.
        closing_ = true;
        leave();
    };
    auto *header = new HeaderBar(std::move(bar), body_);
    header->setObjectName(QStringLiteral("cabinetEditorHeader"));
    // The icon only marks the page.
    if (ChromeIconButton *icon = header->actionButton()) icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    header_ = header;
    title_ = header->titleView();
    title_->setObjectName(QStringLiteral("cabinetEditorTitle"));
    back_ = header->backButton();
    back_->setObjectName(QStringLiteral("cabinetEditorBack"));
    close_ = header->closeButton();
    if (close_) close_->setObjectName(QStringLiteral("cabinetEditorClose"));
    minimise_ = header->minimiseButton();
    column->addWidget(header_);

    form_ = new CabinetForm(holder_.get());
    if (wizard_) {
        users_ = new CabinetUserList(holder_.get());
        // This widget has no layout: placeSteps sets the geometry of both steps, which lets them
        // slide past its edges.
        pagerView_ = new QWidget(body_);
        pagerView_->setObjectName(QStringLiteral("cabinetWizardPager"));
        form_->setParent(pagerView_);
        users_->setParent(pagerView_);
        column->addWidget(pagerView_, 1);
        slide_ = new QVariantAnimation(this);
        slide_->setDuration(200);
        slide_->setEasingCurve(QEasingCurve::InOutCubic);
        // slideAt_ is the position between the steps, 0 for the form and 1 for the members, with
        // fractions during a slide.
        connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            slideAt_ = v.toDouble();
            placeSteps();
        });
    } else {
        form_->setParent(body_);
        column->addWidget(form_, 1);
    }

    AppButtonOptions o;
    o.height = 75;
    o.cornerRadius = 22.5;
    o.text = wizard_ ? kNextLabel : kSubmitLabel;
    o.onTap = [this] { bottomAction(); };
    buttonRow_ = new QWidget(body_);
    auto *buttonLine = new QHBoxLayout(buttonRow_);
    buttonLine->setContentsMargins(10, 20, 10, 10);
    button_ = new AppButton(o, buttonRow_);
    button_->setObjectName(QStringLiteral("cabinetEditorButton"));
    buttonLine->addWidget(button_);
    column->addWidget(buttonRow_);

    stack_->addWidget(body_);
    stack_->setCurrentWidget(body_);
    // The page may already have its final size, with no further resize event to come, so the
    // margins and steps are set now. The null event skips the base class call.
    resizeEvent(nullptr);
}

void CabinetEditorPage::placeSteps() {
    if (!pagerView_) return;
    const int w = pagerView_->width();
    // With a width of 400 and slideAt_ at 0.25 the form stands at x 100 and the member list at
    // -300, edge to edge.
    const int h = pagerView_->height();
    // Right to left: the second step comes in from the left.
    form_->setGeometry(int(slideAt_ * w), 0, w, h);
    users_->setGeometry(int((slideAt_ - 1) * w), 0, w, h);
    // A step that has slid fully out is hidden, so it cannot take the keyboard focus.
    form_->setVisible(slideAt_ < 1);
    users_->setVisible(slideAt_ > 0);
}

void CabinetEditorPage::resizeEvent(QResizeEvent *event) {
    if (event) QWidget::resizeEvent(event);
    if (!body_) return;
    const int d = editorSideMargin(width());
    form_->setSideMargin(d);
    buttonRow_->layout()->setContentsMargins(d, 20, d, 10);
    if (users_) users_->setSideMargin(d);
    // The layout may size pagerView_ after this handler returns. The steps are placed at once with
    // the present size and again from the event queue with the settled one; a queued call is
    // dropped if the page is gone by then.
    if (pagerView_) {
        pagerView_->updateGeometry();
        QMetaObject::invokeMethod(
            this, [this] { placeSteps(); }, Qt::QueuedConnection);
        placeSteps();
    }
}

void CabinetEditorPage::render() {
    const CabinetEditorState &s = holder_->state();
    if (s.status == CabinetEditorStatus::open) return;
    if (s.status == CabinetEditorStatus::close) {
        // closed_ is set before leave, so another state that arrives with the close status does
        // not leave twice.
        if (!closed_) {
            closed_ = true;
            leave();
        }
        return;
    }
    if (!body_) build(s);
    form_->render(s);
    if (users_) users_->render(s);
    if (s.submitting) {
        button_->setBusy(true);
    } else {
        // Also runs after a failed save: the button becomes usable again and gets the label of the
        // current step back.
        button_->setBusy(false);
        button_->setText(wizard_ && step_ == 0 ? kNextLabel : kSubmitLabel);
    }
}

void CabinetEditorPage::goToStep(int step) {
    // Without the wizard slide_ is never created, so this guard also protects the calls below.
    if (!wizard_ || step == step_) return;
    // step_ changes at once, not when the slide ends, so back and the bottom button already act on
    // the new step during the animation.
    step_ = step;
    slide_->stop();
    // Starts from the current position: going back when the slide is at 0.4 runs from 0.4 to 0
    // without a jump.
    slide_->setStartValue(slideAt_);
    slide_->setEndValue(double(step));
    slide_->start();
    // During a save the label is left alone; render sets it once the save is over.
    if (!holder_->state().submitting) button_->setText(step_ == 0 ? kNextLabel : kSubmitLabel);
}

void CabinetEditorPage::bottomAction() {
    const CabinetEditorState &s = holder_->state();
    if (s.submitting || s.status != CabinetEditorStatus::normal) return;
    // The name is checked before the member step, so its absence is reported while the field is in
    // view. The form without a wizard goes straight to the submit, where the holder makes the same
    // check.
    if (wizard_ && step_ == 0) {
        if (!s.nameController || s.nameController->text.isEmpty()) {
            showToast(kCabinetNameMissing, true);
            return;
        }
        goToStep(1);
        return;
    }
    holder_->add(CabinetSubmitRequested{});
}

// Returns true when the page has to stay, and has then already told the user why. A closing state
// is let through, since the cabinet is saved by then.
bool CabinetEditorPage::firstCabinetRefuses() {
    const CabinetEditorState &s = holder_->state();
    if (s.status == CabinetEditorStatus::close || !s.firstCabinet) return false;
    showToast(kFirstCabinetNeeded);
    return true;
}

// Returns true when the page may go. The closing_ test must come before the step test, or the
// close button on the member step would just slide back to the form.
bool CabinetEditorPage::backAction() {
    if (closing_ || holder_->state().status == CabinetEditorStatus::close) return true;
    if (wizard_ && step_ > 0) {
        goToStep(0);
        return false;
    }
    return !firstCabinetRefuses();
}

bool CabinetEditorPage::mayClose() {
    // Even the first cabinet's page closes outright: the desk behind it is where the account
    // menu (sign out) and the settings (refresh) are, and the window must stay closable.
    return true;
}

void CabinetEditorPage::leave() {
    // Inside a panel the hosting pane is closed, elsewhere the hosting page.
    if (panelScopeOf(this) != nullptr) {
        closeHostingPane(this);
        return;
    }
    closeHostingPage(this);
}

void CabinetEditorPage::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepted even when the back step is refused, so that Escape does not travel on to a
        // parent widget.
        event->accept();
        if (backAction()) leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace kelvaro::shelves
