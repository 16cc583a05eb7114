#include "features/contact_list/contact_list_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "common/app_folders.h"
#include "common/navigation.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/titled_page.h"
#include "data/sync/contact_service.h"
#include "features/shared/routes/file_routes.h"
#include "features/contact_list/contact_form.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::contacts {

namespace {

constexpr int kHeaderHeight = 65;
// Six columns in a 700-wide middle would cut the mobile numbers at their size; the columns take
// the width up to a reading measure, the search field keeps its own.
constexpr int kMaxColumnsWidth = 1400;

const std::array<QColor, kContactColumnCount> kHeaderColours{
    QColor(0x1E, 0x88, 0xE5), QColor(0x43, 0xA0, 0x47), QColor(0xFB, 0x8C, 0x00),
    QColor(0x8E, 0x24, 0xAA), QColor(0x54, 0x6E, 0x7A), QColor(0xE5, 0x39, 0x35)};

bool sameRow(const db::Contact &a, const db::Contact &b) {
    return a.id == b.id && a.fullName == b.fullName && a.mobile == b.mobile && a.address == b.address;
}

}  // namespace

ContactListItem::ContactListItem(db::Contact contact, int index, std::int64_t kind, QWidget *parent)
    : ContactCard({contact.fullName.value_or(QString()), contact.mobile.value_or(QString()),
                   contact.address.value_or(QString())},
                  int(kind), ContactCardLook::columnRow, parent),
      stored_(std::move(contact)),
      index_(index) {
    setObjectName(QStringLiteral("contactItem"));
}

ContactListPage::ContactListPage(std::unique_ptr<ContactListHolder> holder, QWidget *parent)
    : QWidget(parent), holder_(std::move(holder)) {
    setObjectName(QStringLiteral("contactListPage"));
    body_ = new QWidget;
    body_->installEventFilter(this);
    auto *column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 12, 0, 10);
    column->setSpacing(12);
    SearchInput::Options so;
    so.hint = QStringLiteral("جستجو");
    so.onChanged = [this](const QString &text) { holder_->add(SearchContacts{text}); };
    so.onCleared = [this](const QString &) { holder_->add(SearchContacts{QString()}); };
    search_ = new SearchInput(std::move(so), body_);
    search_->setObjectName(QStringLiteral("contactSearch"));
    search_->setFixedHeight(55);
    search_->setMaximumWidth(550);
    search_->setMinimumWidth(200);
    column->addWidget(search_, 0, Qt::AlignHCenter);

    columnsRow_ = new QWidget(body_);
    auto *row = new QHBoxLayout(columnsRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (int i = 0; i < kContactColumnCount; ++i) {
        auto *box = new QWidget(columnsRow_);
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(6);
        auto *header = new QWidget(box);
        header->setObjectName(QStringLiteral("contactColumnHeader"));
        header->setFixedHeight(kHeaderHeight);
        header->setAutoFillBackground(false);
        const QColor colour = kHeaderColours[std::size_t(i)];
        header->setStyleSheet(QStringLiteral("#contactColumnHeader { background: %1; border-radius: 12px; }")
                                  .arg(colour.name()));
        header->setAttribute(Qt::WA_StyledBackground);
        auto *headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(8, 0, 8, 0);
        TextOptions t;
        t.colour = Qt::white;
        t.size = 18;
        t.bold = true;
        t.alignment = Qt::AlignCenter;
        t.maxLines = 1;
        t.ellipsis = true;
        headerRow->addWidget(new AppText(contactColumnTitle(i), t, header), 1);
        if (kContactColumnKinds[std::size_t(i)] == kOtherContactKind) {
            RoundIconButtonOptions plus;
            plus.radius = 15;
            plus.colour = Qt::white;
            plus.icon = AppIcon::plus;
            plus.iconSize = 20;
            plus.iconColour = colour;
            plus.onTap = [this] { openForm(std::nullopt, -1, kOtherContactKind, true); };
            auto *button = new RoundIconButton(plus, header);
            button->setObjectName(QStringLiteral("contactAdd"));
            add_ = button;
            headerRow->addWidget(button, 0, Qt::AlignVCenter);
        }
        boxColumn->addWidget(header);
        auto *area = new QScrollArea(box);
        area->setObjectName(QStringLiteral("contactColumn%1").arg(i));
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->viewport()->setAutoFillBackground(false);
        auto *list = new QWidget;
        list->setAutoFillBackground(false);
        auto *listColumn = new QVBoxLayout(list);
        listColumn->setContentsMargins(0, 0, 0, 0);
        listColumn->setSpacing(4);
        listColumn->addStretch(1);
        area->setWidget(list);
        areas_[std::size_t(i)] = area;
        lists_[std::size_t(i)] = listColumn;
        QScrollBar *bar = area->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, [this, i] { checkMore(i); });
        connect(bar, &QScrollBar::rangeChanged, this, [this, i] { checkMore(i); });
        boxColumn->addWidget(area, 1);
        row->addWidget(box, 1);
    }
    column->addWidget(columnsRow_, 1);

    PageScaffoldOptions frame;
    frame.title = kContactListTitle;
    frame.actionIcon = AppIcon::contacts;
    frame.showAction = true;
    frame.onAction = [] {};
    frame.body = contentRow(body_, kMaxColumnsWidth, 10);
    frame.canGoBack = true;
    scaffold_ = fillWithPageScaffold(this, std::move(frame));

    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { render(); });
    render();
}

ContactListPage::~ContactListPage() {
    if (holder_) holder_->close();
}

std::vector<ContactListItem *> ContactListPage::items(int column) const {
    return rows_[std::size_t(column)];
}

bool ContactListPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == body_ && event->type() == QEvent::Resize) checkMoreSoon();
    return QWidget::eventFilter(watched, event);
}

void ContactListPage::render() {
    const QString &searched = holder_->state().searchText;
    const bool newSearch = searched != renderedSearch_;
    renderedSearch_ = searched;
    for (int i = 0; i < kContactColumnCount; ++i) {
        renderColumn(i);
        // Results of another search start at their first row, not at the old list's offset.
        if (newSearch) areas_[std::size_t(i)]->verticalScrollBar()->setValue(0);
    }
    checkMoreSoon();
}

void ContactListPage::checkMoreSoon() {
    if (moreCheckPending_) return;
    moreCheckPending_ = true;
    QPointer<ContactListPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->moreCheckPending_ = false;
        for (int i = 0; i < kContactColumnCount; ++i) self->checkMore(i);
    });
}

void ContactListPage::renderColumn(int column) {
    const std::size_t c = std::size_t(column);
    const std::vector<db::Contact> &now = holder_->state().columns[c];
    std::vector<ContactListItem *> &shown = rows_[c];
    // A longer list that starts with the rows shown keeps them and adds the new ones.
    bool grown = now.size() >= shown.size();
    for (std::size_t i = 0; grown && i < shown.size(); ++i) grown = sameRow(shown[i]->storedContact(), now[i]);
    if (!grown) {
        for (ContactListItem *item : shown) delete item;
        shown.clear();
    }
    const std::int64_t kind = kContactColumnKinds[c];
    QVBoxLayout *list = lists_[c];
    for (std::size_t i = shown.size(); i < now.size(); ++i) {
        auto *item = new ContactListItem(now[i], int(i), kind, list->parentWidget());
        item->openContact = [this, item](ContactCard *) { tapItem(item); };
        item->openContactMenu = [this, item](ContactCard *) { holdItem(item); };
        list->insertWidget(list->count() - 1, item);
        shown.push_back(item);
    }
}

void ContactListPage::checkMore(int column) {
    QScrollArea *area = areas_[std::size_t(column)];
    // A column not on screen has no height to fill yet.
    if (!area->isVisible() || area->viewport()->height() <= 0) return;
    QScrollBar *bar = area->verticalScrollBar();
    // Its end is in sight: scrolled near it, or the rows do not fill the view.
    if (bar->maximum() - bar->value() >= kLoadMoreDistance) return;
    if (!holder_->hasMore(column)) return;
    holder_->add(LoadMoreContacts{kContactColumnKinds[std::size_t(column)], column});
}

void ContactListPage::tapItem(ContactListItem *item) {
    if (item == nullptr) return;
    if (item->kind() == kOtherContactKind)
        openForm(item->storedContact(), item->index(), item->kind(), true);
    else
        openFiles(item->storedContact(), item->kind());
}

void ContactListPage::holdItem(ContactListItem *item) {
    if (item == nullptr) return;
    const db::Contact contact = item->storedContact();
    const int index = item->index();
    const std::int64_t kind = item->kind();
    if (kind == kOtherContactKind) {
        confirmDelete(contact, index, kind);
        return;
    }
    SearchableDropdown menu;
    menu.title = contact.fullName.value_or(QString());
    menu.entries = {menuEntry(QStringLiteral("ویرایش"), 0, AppIcon::pencil),
                    menuEntry(QStringLiteral("حذف"), 1, AppIcon::deleteIcon)};
    QPointer<ContactListPage> self(this);
    menu.onSelected = [self, contact, index, kind](int chosen) {
        if (!self) return;
        if (chosen == 0)
            self->openForm(contact, index, kind, false);
        else if (chosen == 1)
            self->confirmDelete(contact, index, kind);
    };
    buildSearchableDropdown(std::move(menu), this);
}

SearchDialog *ContactListPage::openForm(const std::optional<db::Contact> &contact, int index, std::int64_t kind,
                                        bool showJob) {
    ContactFormInputs inputs;
    inputs.contact = contact;
    inputs.showJob = showJob;
    QPointer<ContactListHolder> holder(holder_.get());
    inputs.save = [holder](ContactFields fields, std::optional<QString> serverId) {
        return holder ? holder->saveContact(std::move(fields), std::move(serverId)) : noContactSaved();
    };
    if (contact) {
        inputs.onSaved = [holder, index, kind](const db::Contact &saved) {
            if (holder) holder->add(ContactUpdated{saved, index, kind});
        };
    } else {
        inputs.onSaved = [holder](const db::Contact &saved) {
            if (holder) holder->add(ContactAdded{saved});
        };
    }
    return showContactForm(this, std::move(inputs));
}

SheetRoute *ContactListPage::confirmDelete(const db::Contact &contact, int index, std::int64_t kind) {
    AppSheet sheet;
    sheet.title = kSureTitle;
    sheet.message = QStringLiteral("بعد از حذف مخاطب قادر به بازگردانی آن نخواهید بود!");
    sheet.confirmLabel = kSureConfirm;
    sheet.secondLabel = kSureCancel;
    sheet.animationPath = assetsFolder() + QStringLiteral("/lottie/anim_delete.json");
    QPointer<ContactListHolder> holder(holder_.get());
    sheet.onConfirm = [holder, contact, index, kind] {
        if (holder) holder->add(RemoveContact{contact, index, kind});
    };
    return showAppSheet(std::move(sheet), this);
}

void ContactListPage::openFiles(const db::Contact &contact, std::int64_t kind) {
    const routes::FileListArgs args =
        routes::contactFilesArgs(std::int64_t(contact.id), kind, contact.fullName.value_or(QString()));
    routes::openFileList(this, args);
}

}  // namespace kelvaro::contacts
