#include "features/my_agency/my_agency_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/app_folders.h"
#include "common/event_emitter.h"
#include "common/navigation.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/icons.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/titled_page.h"
#include "common/widgets/toast.h"
#include "data/db/agency_rights.h"
#include "data/sync/account_members.h"
#include "features/shared/faint_divider.h"
#include "features/shared/user_search_dialog.h"
#include "features/shared/routes/home_routes.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::my_agency {

namespace {

constexpr int kLeadWidth = 60;
constexpr int kRowHeight = 55;

// Active members stand out with a green bar on the card; any other status is greyed with a red one.
QColor barColour(bool active) { return active ? QColor(0x43, 0xA0, 0x47) : QColor(0xE5, 0x39, 0x35); }
QColor rowBackground(bool active) { return active ? AppColors::surface : AppColors::fieldFillMuted; }
QColor rowText(bool active) { return active ? AppColors::text : AppColors::secondaryText; }

class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::surface);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

}  // namespace

// ---- Head -----------------------------------------------------------------------------------

SortHead::SortHead(const QString &title, int ascending, int descending, std::function<void(int)> onSort,
                   QWidget *parent)
    : QWidget(parent), ascending_(ascending), descending_(descending), onSort_(std::move(onSort)) {
    setLayoutDirection(Qt::RightToLeft);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    TextOptions text;
    text.size = 16;
    text.bold = true;
    text.maxLines = 1;
    auto *label = new AppText(title, text, this);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    icon_ = new IconView(AppIcon::chevronUp, 18, AppColors::text, this);
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon_->hide();
    row->addWidget(icon_);
    row->addStretch(1);
    setFixedHeight(40);
}

void SortHead::showSort(int code) {
    current_ = code;
    arrow_ = code == ascending_ ? 1 : code == descending_ ? -1 : 0;
    icon_->setVisible(arrow_ != 0);
    if (arrow_ != 0) icon_->setIcon(arrow_ > 0 ? AppIcon::chevronUp : AppIcon::chevronDown);
}

void SortHead::tap() {
    if (onSort_) onSort_(nextSortCode(current_, ascending_, descending_));
}

void SortHead::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
}

// ---- Row ------------------------------------------------------------------------------------

MemberRow::MemberRow(const db::User &member, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), member_(member), onTap_(std::move(onTap)) {
    setLayoutDirection(Qt::RightToLeft);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kRowHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *lead = new QWidget(this);
    lead->setFixedWidth(kLeadWidth);
    auto *leadRow = new QHBoxLayout(lead);
    // The bar is painted along the leading edge; the avatar stands beside it.
    leadRow->setContentsMargins(14, 0, 6, 0);
    auto *avatar = new PersonAvatar(member.image.value_or(QString()), 35, 35);
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    leadRow->addWidget(avatar, 0, Qt::AlignCenter);
    row->addWidget(lead);
    TextOptions text;
    text.size = 16;
    text.maxLines = 1;
    text.ellipsis = true;
    text.colour = rowText(active());
    auto *name = new AppText(member.fullName.value_or(QString()), text, this);
    name->setObjectName(QStringLiteral("memberName"));
    name->setContentsMargins(4, 0, 4, 0);
    row->addWidget(name, 1);
    auto *type = new AppText(db::agencyUserTypeCaption(member.agencyUserType.value_or(db::AgencyUserType::unknown)),
                             text, this);
    type->setObjectName(QStringLiteral("memberType"));
    type->setContentsMargins(4, 0, 4, 0);
    row->addWidget(type, 1);
    for (QWidget *w : {static_cast<QWidget *>(name), static_cast<QWidget *>(type), lead})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MemberRow::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF box = QRectF(rect()).adjusted(4, 3, -4, -3);
    p.setBrush(rowBackground(active()));
    p.drawRoundedRect(box, 8, 8);
    // The leading edge is the right one in this right-to-left row.
    const QRectF bar(box.right() - 6, box.top() + 6, 5, box.height() - 12);
    p.setBrush(barColour(active()));
    p.drawRoundedRect(bar, 2.5, 2.5);
}

void MemberRow::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

// ---- Page -----------------------------------------------------------------------------------

MyAgencyPage::MyAgencyPage(ApiHub &hub, sync::LocalStore &local, EventEmitter &emitter, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("myAgencyPage"));
    setLayoutDirection(Qt::RightToLeft);
    holder_ = std::make_unique<MyAgencyHolder>(hub, local, emitter);
    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { onState(); });
    onState();
}

MyAgencyPage::~MyAgencyPage() {
    if (holder_) holder_->closeHolder();
}

void MyAgencyPage::onState() {
    const MyAgencyState &state = holder_->state();
    switch (state.status) {
        case MyAgencyStatus::open:
            return;  // nothing at all before the first load
        case MyAgencyStatus::newAgent:
            openUserSearch(state);
            return;
        case MyAgencyStatus::contextMenu:
            openMemberMenu(state);
            return;
        case MyAgencyStatus::normal:
            break;
    }
    if (!built_) build();
    sync(state);
}

void MyAgencyPage::build() {
    built_ = true;
    area_ = new QWidget;
    area_->setLayoutDirection(Qt::RightToLeft);
    auto *outer = new QVBoxLayout(area_);
    outer->setContentsMargins(0, 10, 0, 10);
    column_ = new QWidget(area_);
    column_->setObjectName(QStringLiteral("myAgencyColumn"));
    outer->addWidget(contentRow(column_, kAgencyColumnWidth));
    auto *columnLayout = new QVBoxLayout(column_);
    columnLayout->setContentsMargins(8, 0, 8, 0);
    card_ = new Card(column_);
    card_->setObjectName(QStringLiteral("myAgencyCard"));
    columnLayout->addWidget(card_);

    auto *inner = new QVBoxLayout(card_);
    inner->setContentsMargins(10, 10, 10, 10);
    inner->setSpacing(8);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    AppButtonOptions button;
    button.text = kNewMemberButton;
    button.height = 44;
    button.width = 160;
    button.textSize = 16;
    button.cornerRadius = 10;
    QPointer<MyAgencyPage> self(this);
    button.onTap = [self] {
        if (self) self->holder_->add(OpenNewMember{});
    };
    newMember_ = new AppButton(button, card_);
    newMember_->setObjectName(QStringLiteral("newMemberButton"));
    bar->addWidget(newMember_);
    bar->addStretch(1);
    inner->addLayout(bar);

    SearchInput::Options search;
    search.hint = QStringLiteral("جستجو");
    search.onChanged = [self](const QString &text) {
        if (self && !self->syncing_) self->holder_->add(SearchMembers{text});
    };
    search_ = new SearchInput(search, card_);
    search_->setObjectName(QStringLiteral("memberSearch"));
    inner->addWidget(search_);

    auto *head = new QWidget(card_);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(4, 0, 4, 0);
    headRow->setSpacing(0);
    auto *lead = new QWidget(head);
    lead->setFixedWidth(kLeadWidth);
    headRow->addWidget(lead);
    auto sortBy = [self](int code) {
        if (self) self->holder_->add(SortMembers{code});
    };
    nameHead_ = new SortHead(kNameColumn, sync::kMemberSortNameAsc, sync::kMemberSortNameDesc, sortBy, head);
    nameHead_->setObjectName(QStringLiteral("nameHead"));
    typeHead_ = new SortHead(kTypeColumn, sync::kMemberSortTypeAsc, sync::kMemberSortTypeDesc, sortBy, head);
    typeHead_->setObjectName(QStringLiteral("typeHead"));
    headRow->addWidget(nameHead_, 1);
    headRow->addWidget(typeHead_, 1);
    inner->addWidget(head);
    inner->addWidget(faintDivider(card_));

    list_ = new QWidget;
    // Painted with the card's colour: a see-through list would show the page underneath.
    list_->setAutoFillBackground(true);
    QPalette listPalette = list_->palette();
    listPalette.setColor(QPalette::Window, AppColors::surface);
    list_->setPalette(listPalette);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    listLayout_->addStretch(1);
    scroll_ = new QScrollArea(card_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(list_);
    scroll_->viewport()->setPalette(listPalette);
    inner->addWidget(scroll_, 1);

    PageScaffoldOptions frame;
    frame.title = kMyAgencyTitle;
    frame.actionIcon = AppIcon::accountMultiple;
    frame.showAction = true;
    frame.onAction = [] {};
    frame.body = area_;
    frame.canGoBack = true;
    frame.onBack = [self] {
        if (self) closeHostingPage(self);
    };
    scaffold_ = fillWithPageScaffold(this, std::move(frame));
}

void MyAgencyPage::sync(const MyAgencyState &state) {
    syncing_ = true;
    // A new controller (the load's) starts empty; the refresh keeps the text that is shown.
    if (state.search != boundSearch_) {
        boundSearch_ = state.search;
        const QString text = boundSearch_ ? boundSearch_->text : QString();
        if (search_->text() != text) search_->lineEdit()->setText(text);
    }
    syncing_ = false;
    nameHead_->showSort(state.sort);
    typeHead_->showSort(state.sort);
    newMember_->setVisible(holder_->mayManage());

    for (MemberRow *row : rows_) {
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    clearLayout(listLayout_, LayoutWidgets::keep);
    QPointer<MyAgencyPage> self(this);
    for (const db::User &member : state.members) {
        auto *row = new MemberRow(member, [self, member] {
            if (self) self->holder_->add(OpenMemberMenu{member});
        }, list_);
        rows_.push_back(row);
        listLayout_->addWidget(row);
    }
    listLayout_->addStretch(1);
}

void MyAgencyPage::openUserSearch(const MyAgencyState &state) {
    UserSearchDialog record;
    record.addLabel = kAddToAgency;
    record.friendMode = false;
    record.members = state.members;
    record.account = state.scope;
    QPointer<MyAgencyHolder> holder(holder_.get());
    record.lookUp = [holder](QString mobile) {
        return holder ? holder->findAgentByMobile(std::move(mobile)) : noUserFound();
    };
    QPointer<MyAgencyPage> self(this);
    record.onAdd = [self](const db::User &found) {
        if (self) self->openEditor(found, false);
    };
    dialog_ = showUserSearchDialog(std::move(record), this);
}

void MyAgencyPage::openEditor(const db::User &member, bool editing) {
    QPointer<MyAgencyHolder> holder(holder_.get());
    PageCallbacks callbacks;
    // The slot is emptied before the callback runs: it serves this one opening only.
    callbacks.onResult = [holder](const QVariant &result) {
        if (holder && result.metaType() == QMetaType::fromType<db::User>()) holder->add(ReloadMembers{});
    };
    openPage(this, QStringLiteral("agent"),
             {{QStringLiteral("query"), QString::fromStdString(agencyUserFormFor(member, editing).dump())}},
             std::move(callbacks));
}

void MyAgencyPage::openMemberMenu(const MyAgencyState &state) {
    if (!state.selected) return;
    const db::User &member = *state.selected;
    const bool manage = holder_->mayManage();
    std::vector<MenuEntry> entries;
    // Without the manager's rank the member's status, access and removal are not offered.
    if (manage)
        entries.push_back(member.status == 1 ? menuEntry(QStringLiteral("غیر فعال"), 0, AppIcon::lock)
                                             : menuEntry(QStringLiteral("فعال"), 0, AppIcon::checkCircle));
    entries.push_back(menuEntry(QStringLiteral("ویرایش"), 1, AppIcon::accountEdit));
    entries.push_back(menuEntry(QStringLiteral("گزارش کار"), 2, AppIcon::chartAreaspline));
    entries.push_back(menuEntry(QStringLiteral("لیست فایل ها"), 3, AppIcon::accountBox));
    entries.push_back(menuEntry(QStringLiteral("دستگاه ها"), 4, AppIcon::cellphone));
    if (manage) {
        entries.push_back(menuEntry(kBinderAccessTitle, 5, AppIcon::viewColumn));
        entries.push_back(menuEntry(kCabinetAccessTitle, 6, AppIcon::wardrobe));
        entries.push_back(menuEntry(QStringLiteral("حذف"), 7, AppIcon::deleteEmpty));
    }
    SearchableDropdown dropdown;
    dropdown.title = member.fullName.value_or(QString());
    const QString picture = member.image.value_or(QString());
    dropdown.leading = [picture] { return new PersonAvatar(picture, 35, 35); };
    dropdown.entries = std::move(entries);
    QPointer<MyAgencyPage> self(this);
    dropdown.onSelected = [self](int index) {
        if (self) self->runMenuAction(index);
    };
    dialog_ = buildSearchableDropdown(std::move(dropdown), this);
}

void MyAgencyPage::runMenuAction(int position) {
    const std::optional<db::User> member = holder_->state().selected;
    if (!member) return;
    switch (position) {
        case 0:
            holder_->add(ToggleMemberStatus{});
            break;
        case 1:
            openEditor(*member, true);
            break;
        case 2:
            routes::openReport(this, routes::UserIdQuery{std::int64_t(member->id)});
            break;
        case 3: {
            const routes::FileListArgs args = memberFilesListArgs(*member, assetsFolder());
            routes::openFileList(this, args);
            break;
        }
        case 4:
            openPage(this, QStringLiteral("device_list"), {{QStringLiteral("query"), userIdQuery(*member)}});
            break;
        case 5:
            openAccessSheet(AccessKind::binders);
            break;
        case 6:
            openAccessSheet(AccessKind::cabinets);
            break;
        case 7:
            confirmDelete();
            break;
        default:
            break;
    }
}

void MyAgencyPage::openAccessSheet(AccessKind kind) {
    const MyAgencyState &state = holder_->state();
    if (!state.selected) return;
    if (state.selected->agencyUserType == db::AgencyUserType::viceManager) {
        showToast(kind == AccessKind::cabinets ? kViceCabinetsToast : kViceBindersToast);
        return;
    }
    if (!state.scope || !holder_->mayManage()) return;
    const QString memberId = state.selected->serverId.value_or(QString());
    QPointer<MyAgencyPage> self(this);
    // The list is read on the next turn; a page gone by then opens nothing.
    runLaterWhileAlive(this, 0, [self, kind, memberId] {
        if (!self || self->holder_->isClosed()) return;
        auto options = std::make_shared<SelectOptions>(memberAccessOptions(self->holder_->local(), kind, memberId));
        if (!self->isVisible()) return;
        MultiSelectSheet sheet;
        sheet.options = options;
        sheet.title = kind == AccessKind::cabinets ? kCabinetAccessTitle : kBinderAccessTitle;
        sheet.icon = kind == AccessKind::cabinets ? AppIcon::wardrobe : AppIcon::viewColumn;
        sheet.offerSelectAll = true;
        QPointer<MyAgencyHolder> holder(self->holder_.get());
        sheet.onSubmit = [holder, options, kind] {
            if (!holder) return;
            // Only what changed; both lists go even when empty.
            const SelectChanges changes = selectionChanges(*options);
            if (kind == AccessKind::cabinets)
                holder->add(SetMemberShelvesAccess{changes.added, changes.removed});
            else
                holder->add(SetMemberKelvaroAccess{changes.added, changes.removed});
        };
        self->dialog_ = showMultiSelectSheet(std::move(sheet), self);
    });
}

void MyAgencyPage::confirmDelete() {
    AppSheet sheet;
    sheet.title = kDeleteMemberTitle;
    sheet.message = kDeleteMemberText;
    sheet.confirmLabel = kSureConfirm;
    sheet.secondLabel = kSureCancel;
    sheet.animationPath = assetsFolder() + QStringLiteral("/lottie/anim_delete_user.json");
    QPointer<MyAgencyHolder> holder(holder_.get());
    sheet.onConfirm = [holder] {
        if (holder) holder->add(DeleteMember{});
    };
    sheet_ = showAppSheet(std::move(sheet), this);
}

}  // namespace kelvaro::my_agency
