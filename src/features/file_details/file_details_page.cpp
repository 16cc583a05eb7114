#include "features/file_details/file_details_page.h"

#include <QTimer>
#include <QVBoxLayout>

#include "common/navigation.h"
#include "common/widgets/chrome.h"
#include "common/widgets/desktop_page_panel.h"
#include "common/widgets/palette.h"
#include "data/sync/file_list_args.h"
#include "data/sync/file_texts.h"
#include "features/file_details/file_pager.h"
#include "features/shared/file_view.h"

namespace kelvaro::file_details {

FileDetailsPage::FileDetailsPage(FileDetailsServices services, const QString &params, FileDetailsPageHooks hooks,
                                 QWidget *parent)
    : QWidget(parent), services_(services), hooks_(std::move(hooks)) {
    QPointer<FileDetailsPage> self(this);
    if (!services.toast) {
        services.toast = [self](const QString &text, ToastStatus kind) {
            if (!self) return;
            auto *toast = new ToastOverlay(text, kind);
            if (!toast->showOn(self)) toast->deleteLater();
        };
    }
    holder_ = new FileDetailsStateHolder(services, this);
    auto *content = new QWidget;
    body_ = new QVBoxLayout(content);
    body_->setContentsMargins(0, 0, 0, 0);
    PageScaffoldOptions o;
    o.title = QStringLiteral("جزئیات فایل");
    o.body = content;
    o.canGoBack = true;
    o.onBack = [self] {
        if (self) closeHostingPage(self);
    };
    fillWithPageScaffold(this, o);
    connect(holder_, &StateHolderBase::stateChanged, this, &FileDetailsPage::render);
    holder_->add(FileDetailsStarted{params});
}

FileDetailsPage::~FileDetailsPage() {
    holder_->close();
}

QWidget *FileDetailsPage::makePage(int index) {
    const FileDetailsState &s = holder_->state();
    if (index < 0 || index >= int(s.files.size())) return nullptr;
    file_views::FileViewInputs in;
    in.scope = s.account.value_or(sync::AccountScope{});
    in.item = s.files[std::size_t(index)];
    in.forms = &services_.local->entityBox<sync::FormRepository>();
    in.media = hooks_.media;
    QPointer<FileDetailsPage> self(this);
    in.lock = [self](bool on) {
        if (self && self->pager_) self->pager_->setLocked(on);
    };
    in.personTapped = [self](const db::FileItem &item) {
        if (self) self->holder_->add(FilePersonTapped{item});
    };
    const QString me = in.scope.account.serverId.value_or(QString());
    if (in.item.file.notSeen && in.item.file.notSeen->contains(me)) holder_->add(FileSeen{in.item, index});
    auto *card = new QWidget;
    card->setAutoFillBackground(true);
    QPalette p = card->palette();
    p.setColor(QPalette::Window, AppColors::pageBackground);
    card->setPalette(p);
    auto *l = new QVBoxLayout(card);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new file_views::FileView(std::move(in)));
    return card;
}

void FileDetailsPage::render() {
    const FileDetailsState &s = holder_->state();
    if (s.status == FileDetailsStatus::open || closing_) return;
    if (s.status == FileDetailsStatus::removed) {
        closing_ = true;
        if (s.lastAction) deliverPageResult(this, QVariant(s.lastAction->id));
        closeHostingPage(this);
        return;
    }
    // The pager stays while only its index moves; a changed list makes it again on the same file.
    if (pager_ && pager_->count() == int(s.files.size())) {
        const int at = int(std::floor(pager_->currentPage()));
        if (at == s.currentIndex) {
            if (QWidget *page = pager_->pageAt(at)) {
                if (auto *view = page->findChild<file_views::FileView *>()) view->setFile(s.files[std::size_t(at)]);
            }
            return;
        }
    }
    if (pager_) pager_->deleteLater();
    QPointer<FileDetailsPage> self(this);
    pager_ = new FilePager(int(s.files.size()), s.currentIndex,
                           [self](int i) { return self ? self->makePage(i) : nullptr; });
    connect(pager_, &FilePager::pageSettled, this, [self](int i) {
        if (self && i != self->holder_->state().currentIndex) self->holder_->add(FilePageSettled{i});
    });
    body_->addWidget(pager_);
    pager_->setFocus();
}

void FileDetailsPage::editCurrentFile() {
    const FileDetailsState &s = holder_->state();
    if (s.currentIndex < 0 || s.currentIndex >= int(s.files.size())) return;
    if (!hooks_.editorQuery) return;
    const int index = s.currentIndex;
    const db::FileItem item = s.files[std::size_t(index)];
    QPointer<FileDetailsPage> self(this);
    PageCallbacks callbacks;
    callbacks.onClosed = [self, index] {
        if (self) self->holder_->add(FileEditReturned{std::nullopt, index});
    };
    PageQuery query;
    query.insert(QStringLiteral("query"), hooks_.editorQuery(item.file.id));
    openPage(this, QStringLiteral("file"), query, std::move(callbacks));
    if (inDesktopMode())
        labelHostTabAfterFrame(this, QStringLiteral("ویرایش ") + sync::fileCodeText(item), QStringLiteral("edit"),
                               QStringLiteral("icon"));
}

}  // namespace kelvaro::file_details
