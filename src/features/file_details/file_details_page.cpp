/*
 * Shows the holder's files one page at a time and turns taps into holder events or newly opened
 * pages. The constructor builds the widgets, connects stateChanged to render() and only then sends
 * the route parameter; render() makes, refreshes or drops the pager from the state. Control comes
 * back through the pager's pageSettled, the card callbacks set in makePage() and
 * runToolbarAction(). The holder's currentIndex and the pager's own position can differ while the
 * pager moves. Callbacks hold a QPointer to the page, so one that fires after its deletion does
 * nothing.
 */
#include "features/file_details/file_details_page.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "common/navigation.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/file_texts.h"
#include "features/file_details/file_contacts_sheet.h"
#include "features/file_details/file_page_card.h"
#include "features/file_details/file_share_menu.h"

namespace kelvaro::file_details {

// The position is fractional while the pager moves, and both directions count from its floor. With
// 5 files at 1.4, left gives 2 and right gives 0; at 3.5, left still gives 4, and at 4 it gives
// none. At 0.5, right would reach -1, which the max turns into 0. With no files neither direction
// moves.
std::optional<int> arrowButtonTarget(bool left, double position, int count) {
    const int at = int(std::floor(position));
    if (left) {
        if (position < count - 1) return at + 1;
        return std::nullopt;
    }
    if (position > 0) return std::max(0, at - 1);
    return std::nullopt;
}

FileDetailsPage::FileDetailsPage(FileDetailsServices services, const QString &params, FileDetailsPageHooks hooks,
                                 QWidget *parent)
    : QWidget(parent), services_(services), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("fileDetailsPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::pageBackground);
    setPalette(pal);
    QPointer<FileDetailsPage> self(this);
    // Only the holder receives this default: services_ was copied in the initializer list, so its
    // toast stays as the caller passed it.
    if (!services.toast) {
        services.toast = [self](const QString &text, ToastStatus kind) {
            if (!self) return;
            auto *toast = new ToastOverlay(text, kind);
            // The overlay is created without a parent, so one that could not be shown has to be
            // deleted here.
            if (!toast->showOn(self)) toast->deleteLater();
        };
    }
    holder_ = new FileDetailsStateHolder(services, this);

    content_ = new QWidget(this);
    auto *column = new QVBoxLayout(content_);
    // The 50 pixels keep a band free for the close and pane buttons, which float outside the
    // layout; placeOverlays() counts with the same 50.
    column->setContentsMargins(0, 50, 0, 0);
    column->setSpacing(0);
    auto *pagerHost = new QWidget;
    body_ = new QVBoxLayout(pagerHost);
    body_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pagerHost, 1);
    toolbar_ = new FileDetailsToolbar([self](ToolbarAction a) {
        if (self) self->runToolbarAction(a);
    });
    column->addWidget(toolbar_, 0, Qt::AlignHCenter);

    // The arrows are children of the page, not of content_, so they can lie over the pager;
    // placeOverlays() sets their place and stacking.
    auto arrow = [self](AppIcon icon, bool isLeft) {
        RoundIconButtonOptions o;
        o.radius = 20;
        o.colour = QColor(0, 0, 0, 153);
        o.icon = icon;
        o.iconSize = 35;
        o.iconColour = Qt::white;
        o.onTap = [self, isLeft] {
            if (self) self->stepPager(isLeft);
        };
        auto *b = new RoundIconButton(o, self);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    left_ = arrow(AppIcon::chevronLeft, true);
    left_->setObjectName(QStringLiteral("nextFileArrow"));
    right_ = arrow(AppIcon::chevronRight, false);
    right_->setObjectName(QStringLiteral("previousFileArrow"));
    close_ = new ChromeIconButton(AppIcon::close, 25, AppColors::iconColor, [self] {
        if (self) self->closeDetails();
    }, this);
    close_->setObjectName(QStringLiteral("fileDetailsClose"));
    close_->setCursor(Qt::PointingHandCursor);
    pane_ = new PaneButtons(AppColors::iconColor, isDesktop, this);

    // Connected before the first event so that a state change it causes reaches render(). The
    // buttons above must exist by then too, because render() can call placeOverlays(), which uses
    // them without a null check.
    connect(holder_, &StateHolderBase::stateChanged, this, &FileDetailsPage::render);
    holder_->add(FileDetailsStarted{params});
    placeOverlays();
}

FileDetailsPage::~FileDetailsPage() {
    // The holder is a child object, deleted only in the QWidget destructor, after this class's
    // members are gone. Closing it here happens while they still exist.
    holder_->close();
}

void FileDetailsPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeOverlays();
}

void FileDetailsPage::placeOverlays() {
    content_->setGeometry(rect());
    close_->move(10, 10);
    pane_->adjustSize();
    pane_->move(width() - 10 - pane_->width(), 10);
    // The middle of the area between the top band and the toolbar: at a height of 705 it is 50 +
    // (705 - 50 - 55) / 2 = 350.
    const int pagerMid = 50 + (height() - 50 - FileDetailsToolbar::kHeight) / 2;
    left_->move(10, pagerMid - left_->height() / 2);
    right_->move(width() - 10 - right_->width(), pagerMid - right_->height() / 2);
    // Raised last so that content_, which covers the whole page, does not hide the controls or
    // take their clicks.
    left_->raise();
    right_->raise();
    close_->raise();
    pane_->raise();
}

FilePageCard *FileDetailsPage::cardAt(int index) const {
    if (!pager_) return nullptr;
    // The result is also null when the pager has no page at this index or the page is not a card,
    // so callers must check it.
    return qobject_cast<FilePageCard *>(pager_->pageAt(index));
}

std::optional<db::FileItem> FileDetailsPage::currentItem() const {
    const FileDetailsState &s = holder_->state();
    if (s.currentIndex < 0 || s.currentIndex >= int(s.files.size())) return std::nullopt;
    return s.files[std::size_t(s.currentIndex)];
}

std::optional<db::FileItem> FileDetailsPage::pagerItem() const {
    const FileDetailsState &s = holder_->state();
    // Rounds to the nearer page: at 1.6 this is file 2 even if the holder still has index 1.
    // Before a pager exists the holder's index stands in.
    const int at = pager_ ? int(std::lround(pager_->currentPage())) : s.currentIndex;
    if (at < 0 || at >= int(s.files.size())) return std::nullopt;
    return s.files[std::size_t(at)];
}

void FileDetailsPage::stepPager(bool left) {
    if (!pager_ || pager_->locked()) return;
    if (const auto target = arrowButtonTarget(left, pager_->currentPage(), pager_->count())) pager_->animateTo(*target);
}

// Called by the pager when it needs a page. It reads the state at that moment, so a page built
// late gets the current file; an index outside the list gives null.
QWidget *FileDetailsPage::makePage(int index) {
    const FileDetailsState &s = holder_->state();
    if (index < 0 || index >= int(s.files.size())) return nullptr;
    FilePageCardInputs in;
    in.view.scope = s.account.value_or(sync::AccountScope{});
    in.view.item = s.files[std::size_t(index)];
    in.view.forms = s.forms;
    in.view.media = hooks_.media;
    QPointer<FileDetailsPage> self(this);
    in.view.lock = [self](bool on) {
        // While a view holds the lock, stepPager() ignores the arrow buttons as well.
        if (self && self->pager_) self->pager_->setLocked(on);
    };
    in.view.personTapped = [self](const db::FileItem &item) {
        if (self) self->holder_->add(FilePersonTapped{item});
    };
    in.scope = s.account;
    in.index = index;
    in.editRefusal = [self](const db::File &file) -> std::optional<QString> {
        if (!self) return std::nullopt;
        // The answer is read from the state straight after add(), so the holder must finish
        // FileEditAsked before add() returns. Making that handler asynchronous would hand back the
        // refusal of an earlier question. The hashtags callback below depends on the same order.
        self->holder_->add(FileEditAsked{file});
        return self->holder_->state().editRefusal;
    };
    in.hashtags = [self]() -> std::vector<db::Hashtag> {
        if (!self) return {};
        self->holder_->add(FileHashtagsRequested{});
        return self->holder_->state().hashtags;
    };
    in.send = [self](FileDetailsStateHolder::Event e) {
        // Unpacks the variant so that add() receives the concrete event type the card sent.
        if (self) std::visit([&](auto &&event) { self->holder_->add(std::move(event)); }, std::move(e));
    };
    return new FilePageCard(std::move(in));
}

void FileDetailsPage::render() {
    const FileDetailsState &s = holder_->state();
    // Until the list is loaded there is nothing to draw. Once closing_ is set, later state changes
    // must not deliver a result or close the page a second time.
    if (s.status == FileDetailsStatus::open || closing_) return;
    if (s.status == FileDetailsStatus::removed) {
        closing_ = true;
        // The result has to be handed over before closeDetails() closes the hosting page.
        if (s.lastAction) deliverPageResult(this, QVariant(s.lastAction->id));
        // The host tab goes back to the list's title, as the close button does.
        closeDetails();
        return;
    }
    if (s.status == FileDetailsStatus::gone) {
        if (pager_) pager_->deleteLater();
        // Made once; another state change with the same status finds the note and adds no second
        // one.
        if (!goneNote_) {
            TextOptions t;
            t.size = 18;
            t.alignment = Qt::AlignCenter;
            t.colour = AppColors::text;
            goneNote_ = new AppText(kFileGoneText, t);
            goneNote_->setObjectName(QStringLiteral("fileGoneNote"));
            body_->addWidget(goneNote_, 1);
        }
        toolbar_->setEnabled(false);
        return;
    }
    toolbar_->setRelatedIcon(relatedFilesIcon(currentItem()));
    // The pager stays while only its index moves; a changed list makes it again on the same file.
    if (pager_ && pager_->count() == int(s.files.size())) {
        for (int i = 0; i < int(s.files.size()); ++i) {
            FilePageCard *card = cardAt(i);
            // A page without a card needs no update, since makePage() will read the new state when
            // it builds one.
            if (!card) continue;
            const db::FileItem &item = s.files[std::size_t(i)];
            // Only a changed file is given again (the view reloads its rows).
            if (card->item().file.id != item.file.id || card->item().file.editDate != item.file.editDate ||
                card->item().file.label != item.file.label || card->item().file.pin != item.file.pin ||
                card->item().file.hashtags != item.file.hashtags || card->item().file.tradeType != item.file.tradeType)
                card->setFile(item);
        }
        return;
    }
    // Deferred, because render() may be running inside a signal of this same pager: pageSettled
    // sends an event to the holder, whose state change leads back here.
    if (pager_) pager_->deleteLater();
    QPointer<FileDetailsPage> self(this);
    pager_ = new FilePager(int(s.files.size()), s.currentIndex,
                           [self](int i) { return self ? self->makePage(i) : nullptr; });
    connect(pager_, &FilePager::pageSettled, this, [self](int i) {
        // Settling on the index the holder already has sends nothing, which avoids a needless
        // event and another render.
        if (self && i != self->holder_->state().currentIndex) self->holder_->add(FilePageSettled{i});
    });
    body_->addWidget(pager_);
    pager_->setFocus();
    placeOverlays();
}

void FileDetailsPage::editCurrentFile() {
    const auto item = currentItem();
    if (!item || !hooks_.editorQuery) return;
    holder_->add(FileEditAsked{item->file});
    // Like the card's callback, this relies on the holder having answered within add().
    if (const auto refused = holder_->state().editRefusal) {
        showToast(*refused, true);
        return;
    }
    // Fixed now, so that closing the editor reloads the file it was opened for, even if the pager
    // has moved on by then.
    const int index = holder_->state().currentIndex;
    QPointer<FileDetailsPage> self(this);
    PageCallbacks callbacks;
    // Lives with this page: once it has closed nothing comes back.
    callbacks.onClosed = [self, index] {
        if (self) self->holder_->add(FileEditReturned{std::nullopt, index});
    };
    labelHostTabAfterFrame(this, QStringLiteral("ویرایش ") + sync::fileCodeText(*item), QStringLiteral("edit"),
                           QStringLiteral("icon"));
    PageQuery query;
    query.insert(QStringLiteral("query"), hooks_.editorQuery(item->file.id, editPageType(item->file.tradeType)));
    openPage(this, QStringLiteral("file"), query, std::move(callbacks));
}

void FileDetailsPage::runToolbarAction(ToolbarAction action) {
    const auto item = currentItem();
    switch (action) {
    case ToolbarAction::edit:
        editCurrentFile();
        break;
    case ToolbarAction::notes:
        if (item) openFileNotesPage(this, *item);
        break;
    case ToolbarAction::contacts:
        // Contacts follow the page nearest to view, while the other actions use the holder's
        // current file. In the middle of a swipe the two can be different files.
        if (const auto shown = pagerItem())
            openFileContactsSheet(this, *shown, holder_->state().account.value_or(sync::AccountScope{}));
        break;
    case ToolbarAction::related:
        if (item) openRelatedFilesPage(this, *item);
        break;
    case ToolbarAction::share:
        if (item)
            openFileShareMenu(this, FileShareMenuInputs{*item, holder_->state().account.value_or(sync::AccountScope{}),
                                                        services_.local,
                                                        hooks_.screen ? hooks_.screen->dialogs : ScreenDialogs{}});
        break;
    case ToolbarAction::print:
        if (item) openFilePrintPage(this, *item);
        break;
    }
}

void FileDetailsPage::closeDetails() {
    const FileDetailsState &s = holder_->state();
    // Only these two list types give the host tab a new label here; for the others the page just
    // closes.
    if (s.pageType == FileListPageType::kelvaro) {
        QString colour;
        if (s.kelvaroColor) colour = *s.kelvaroColor;
        labelHostTabAfterFrame(this, s.kelvaroName.value_or(QString()), colour, QStringLiteral("kelvaro"));
    } else if (s.pageType == FileListPageType::channel) {
        labelHostTabAfterFrame(this, QStringLiteral("آگهی های کانال"), QStringLiteral("channel"),
                               QStringLiteral("icon"));
    }
    closeHostingPage(this);
}

}  // namespace kelvaro::file_details
