/*
 * Turns typed search text into a page to open, by two routes. The taskbar's route is a single call
 * that returns a page request or a toast text. The dialog's route keeps its state in a holder:
 * buttons and the text field add events, a handler emits the next state, and the listener
 * connected in showQuickSearchDialog reacts by rebuilding the content, showing a toast or opening
 * a page over the dialog. The listener acts on the status of each state it receives, so handlers
 * must set the status every time.
 */
#include "features/desktop/quick_search.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/digits.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/toast.h"
#include "features/shared/routes/open_routes.h"

namespace kelvaro::desktop {

namespace {

const QString kSearchIconKind = QStringLiteral("icon");
const QString kSearchIconKey = QStringLiteral("search");
const QString kSearchPrefix = QStringLiteral("جستجوی ");

// The dialog's buttons: blue for the chosen mode and the find button, teal for the advanced search.
constexpr QColor kChosenBlue{0x19, 0x76, 0xD2};
constexpr QColor kFindBlue{0x0D, 0x47, 0xA1};
constexpr QColor kAdvancedTeal{0x00, 0x4D, 0x40};

// Shared by the identifier and free-text branches, which differ only in title and filters.
DesktopPageRequest listPage(const QString &title, const routes::FileListArgs &args) {
    return DesktopPageRequest{title, QStringLiteral("file_list"), kSearchIconKind, kSearchIconKey,
                              routes::fileListQuery(args)};
}

}  // namespace

// The last branch takes any mode other than code and identifier, so an unknown mode runs as a
// free-text search. The result holds a page or a toast, or neither for an empty text, but not
// both.
TaskbarSearchResult runTaskbarQuickSearch(const QString &mode, const QString &text,
                                          const sync::FileRepository &files) {
    TaskbarSearchResult result;
    if (text.isEmpty()) return result;
    if (mode == kSearchModeCode) {
        // The code is looked up exactly as typed, while the identifier branch trims: " 12 "
        // reaches this lookup with its spaces but becomes "12" there.
        const std::optional<db::File> file = sync::findFileByCode(files, text);
        if (!file) {
            result.toast = sync::kFileCodeNotFound;
            return result;
        }
        // The prefix ends with a space, so the text is appended directly. The query carries the id
        // of the file found, not the code typed.
        result.page = DesktopPageRequest{kSearchPrefix + text, QStringLiteral("file_details"), QStringLiteral("image"),
                                         QStringLiteral("file_details"),
                                         routes::fileDetailsQuery(routes::foundFileDetailsArgs(file->id))};
    } else if (mode == kSearchModeIdentifier) {
        result.page = listPage(kSearchPrefix + text, routes::buildCodeSearchFilter(text.trimmed()));
    } else {
        result.page = listPage(QStringLiteral("نتایج جستجو"), routes::freeTextSearchArgs(text));
    }
    return result;
}

// ---- Holder ----

QuickSearchHolder::QuickSearchHolder(sync::LocalStore &local, QObject *parent)
    : StateHolder(QuickSearchState{}, parent), local_(local) {
    // The account is read once, here. Each handler starts from a copy of the state and leaves the
    // scope alone, so the right to the advanced search stays as it was when the holder was made.
    QuickSearchState s;
    s.scope = sync::currentAccount(local_);
    emitState(std::move(s));
}

void QuickSearchHolder::handle(const QuickSearchModeChosen &e) {
    QuickSearchState s = state();
    // Without this reset, a mode change after a failed find would still carry notFound and the
    // listener would show the toast again.
    s.status = QuickSearchState::Status::open;
    s.mode = e.mode;
    emitState(std::move(s));
}

void QuickSearchHolder::handle(const QuickSearchTextEdited &e) {
    // The field holds the text; no rebuild is needed for it.
    QuickSearchState s = state();
    // As with a mode change, typing must drop an earlier notFound or pushRoute, or the next
    // keystroke would repeat the toast or the push.
    s.status = QuickSearchState::Status::open;
    s.text = e.text;
    emitState(std::move(s));
}

void QuickSearchHolder::handle(const QuickSearchFindPressed &) {
    QuickSearchState s = state();
    // The copied state may still hold the route of an earlier find; clearing it keeps a notFound
    // state free of an old target.
    s.route.clear();
    s.query.clear();
    if (s.mode == CodeSearchType::autoCode) {
        const std::optional<db::File> file = sync::findFileByCode(local_.entityBox<sync::FileRepository>(), s.text);
        if (!file) {
            s.status = QuickSearchState::Status::notFound;
            emitState(std::move(s));
            return;
        }
        s.route = QStringLiteral("file_details");
        s.query = routes::fileDetailsQuery(routes::foundFileDetailsArgs(file->id));
    } else {
        s.route = QStringLiteral("file_list");
        // A manual identifier is not checked for existence here; the file list opens with the
        // filter even if nothing matches it.
        s.query = routes::fileListQuery(routes::buildCodeSearchFilter(s.text.trimmed()));
    }
    s.status = QuickSearchState::Status::pushRoute;
    emitState(std::move(s));
}

void QuickSearchHolder::handle(const QuickSearchAdvancedPressed &) {
    // The right is checked here as well as when the button is built, because the event can be
    // added without the button.
    if (!advancedSearchShown()) return;
    QuickSearchState s = state();
    s.status = QuickSearchState::Status::pushRoute;
    s.route = QStringLiteral("filter");
    // The typed text and the mode stay in the state but are not passed on to the filter page.
    s.query = routes::fileFilterQuery(routes::advancedSearchArgs());
    emitState(std::move(s));
}

bool QuickSearchHolder::advancedSearchShown() const {
    return sync::canAdvancedSearch(state().scope);
}

// ---- Dialog ----

namespace {

AppButton *modeButton(const QString &text, bool chosen, std::function<void()> onTap) {
    AppButtonOptions o;
    o.text = text;
    o.height = 50;
    o.cornerRadius = 30;
    o.colour = chosen ? kChosenBlue : AppColors::fieldFill;
    o.textColour = chosen ? AppColors::white : AppColors::text;
    o.textSize = 16;
    o.onTap = std::move(onTap);
    auto *b = new AppButton(std::move(o));
    // The two mode buttons get opposite values of `chosen`, so exactly one of them bears the
    // chosen name after each build.
    b->setObjectName(chosen ? QStringLiteral("quickSearchModeChosen") : QStringLiteral("quickSearchMode"));
    return b;
}

AppButton *wideButton(const QString &name, const QString &text, QColor colour, std::function<void()> onTap) {
    AppButtonOptions o;
    o.text = text;
    o.height = 50;
    o.cornerRadius = 10;
    o.colour = colour;
    o.textColour = AppColors::white;
    o.onTap = std::move(onTap);
    auto *b = new AppButton(std::move(o));
    b->setObjectName(name);
    return b;
}

// Reads the state once while building; the widgets do not follow it later. Whatever depends on the
// mode, such as the hint, the keyboard and the button colours, changes only through a rebuild.
QWidget *buildContent(QuickSearchHolder *holder) {
    const QuickSearchState &s = holder->state();
    const bool autoMode = s.mode == CodeSearchType::autoCode;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(15, 0, 15, 15);
    column->setSpacing(10);

    auto *modes = new QHBoxLayout;
    modes->setSpacing(10);
    modes->addWidget(modeButton(QStringLiteral("کد فایل"), autoMode,
                                [holder] { holder->add(QuickSearchModeChosen{CodeSearchType::autoCode}); }));
    modes->addWidget(modeButton(QStringLiteral("شناسه فایل"), !autoMode,
                                [holder] { holder->add(QuickSearchModeChosen{CodeSearchType::manual}); }));
    column->addLayout(modes);

    AppTextInputOptions field;
    // Filled from the state so that the typed text survives the rebuild after a mode change.
    field.text = s.text;
    field.hint = autoMode ? QStringLiteral("کد فایل را وارد کنید") : QStringLiteral("شناسه فایل را وارد کنید");
    field.keyboard = autoMode ? KeyboardKind::number : KeyboardKind::text;
    field.onChanged = [holder](const QString &t) { holder->add(QuickSearchTextEdited{t}); };
    // Clearing goes through the same event as typing, so the state follows the field. The copy
    // must be taken before `field` is moved into the input.
    field.onCleared = field.onChanged;
    // The submitted text is ignored: find reads the state, which onChanged has already kept up to
    // date.
    field.onSubmitted = [holder](const QString &) { holder->add(QuickSearchFindPressed{}); };
    auto *input = new AppTextInput(std::move(field));
    input->setObjectName(QStringLiteral("quickSearchCode"));
    input->setMinimumHeight(50);
    column->addWidget(input);

    column->addWidget(wideButton(QStringLiteral("quickSearchFind"), QStringLiteral("پیدا کن!"), kFindBlue,
                                 [holder] { holder->add(QuickSearchFindPressed{}); }));
    if (holder->advancedSearchShown()) {
        column->addWidget(wideButton(QStringLiteral("quickSearchAdvanced"), QStringLiteral("جستجوی پیشرفته"),
                                     kAdvancedTeal, [holder] { holder->add(QuickSearchAdvancedPressed{}); }));
    }
    return content;
}

}  // namespace

SearchDialog *showQuickSearchDialog(QWidget *page, QuickSearchHolder *holder) {
    if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
    SearchDialogOptions options;
    options.width = 550;
    options.title = QStringLiteral("جستجو");
    options.showHeader = true;
    options.showBackButton = true;
    options.leading = [] { return new IconView(AppIcon::magnify, 22, AppColors::accentText); };
    options.contentBuilder = [holder](SearchDialog *, std::function<void()>) { return buildContent(holder); };
    SearchDialog *dialog = showSearchDialog(std::move(options), page);
    if (dialog == nullptr) {
        // The holder is taken over even on failure, so the caller must not use it after a null
        // result.
        delete holder;
        return nullptr;
    }
    dialog->setObjectName(QStringLiteral("quickSearchDialog"));
    // From here the dialog owns the holder, and they go together.
    holder->setParent(dialog);
    QPointer<QWidget> opener(page);
    QPointer<SearchDialog> guard(dialog);
    // Lets the listener tell a mode change from other states. A text edit leaves the mode equal,
    // so the field being typed in is not replaced at each keystroke.
    auto lastMode = std::make_shared<CodeSearchType>(holder->state().mode);
    QObject::connect(holder, &StateHolderBase::stateChanged, dialog, [holder, guard, opener, lastMode] {
        const QuickSearchState &s = holder->state();
        if (s.mode != *lastMode) {
            *lastMode = s.mode;
            guard->rebuild();
            // The old content goes later; the new field is in the new content.
            if (auto *input = guard->content()->findChild<AppTextInput *>(QStringLiteral("quickSearchCode")))
                input->lineEdit()->setFocus();
        }
        if (s.status == QuickSearchState::Status::notFound) {
            showToast(sync::kFileCodeNotFound);
        } else if (s.status == QuickSearchState::Status::pushRoute && opener) {
            // The dialog waits beneath the pushed screen and comes back with it closed.
            PageCallbacks callbacks;
            callbacks.onClosed = [guard] {
                // The pushed page may close after the dialog has been destroyed or has begun to
                // close; then it must not be shown again.
                if (guard && !guard->isClosing()) guard->show();
            };
            // Hidden only when the page did open; otherwise the dialog would vanish with no
            // onClosed to bring it back.
            if (openPage(opener, s.route, s.query, std::move(callbacks))) guard->hide();
        }
    });
    return dialog;
}

}  // namespace kelvaro::desktop
