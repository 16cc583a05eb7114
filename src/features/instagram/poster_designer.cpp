/*
 * Builds the editing column around one poster: the poster itself, two rows of switches, the colour
 * dots and the save button. Every control changes data_ and then calls rebuildPoster, which throws
 * the poster widget away and builds a new one from data_. The words survive this because they live
 * in shared text models inside data_, not in the fields. Picking and saving go through saving_,
 * the state shared with the image functions; its captureArea must point at the poster now on
 * screen. While visible, the designer also listens to its window and rebuilds the poster after
 * window events.
 */
#include "features/instagram/poster_designer.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/widgets/form_rows.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"

namespace kelvaro::instagram {

namespace {

constexpr int kContentWidth = 700;

// A row of widgets in equal shares, 10 free at the sides and 8 above and below.
QHBoxLayout *controlRow(QVBoxLayout *column) {
    auto *row = new QHBoxLayout;
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(0);
    column->addLayout(row);
    return row;
}

}  // namespace

PosterDesigner::PosterDesigner(const InstagramTemplateState &state, int width, int sideMargin,
                               PosterDesignerServices services, QWidget *parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("posterDesigner"));
    setLayoutDirection(Qt::RightToLeft);
    // The same formula as in setWidth. A page 1000 wide with margins of 150 gives 700, one 500
    // wide with no margin gives 500, and a negative result becomes 0, for which no poster is
    // built.
    posterWidth_ = std::max(0, std::min(width - 2 * sideMargin, kContentWidth));

    data_.templateNumber = state.templateNumber;
    const int year = services_.jalaliYear.value_or(currentJalaliYear());
    // The models are made once, here. Later rebuilds reuse them, so what the user has typed is
    // kept.
    data_.texts = makePosterTextModels(initialPosterTexts(state.file, state.account, year));
    if (state.file && state.file->file.documents) data_.filePictures = *state.file->file.documents;
    if (state.account) data_.profilePicture = state.account->account.image.value_or(QString());

    saving_ = std::make_shared<PosterDesignerState>();
    saving_->designer = this;
    saving_->pickImageFile = services_.pickImageFile;
    saving_->isMaximized = services_.isMaximized;
    saving_->maximize = services_.maximize;
    saving_->documentsFolder = services_.documentsFolder;
    saving_->downloadsFolder = services_.downloadsFolder;
    // Background and logo load their pictures when they are constructed, so newly picked paths
    // show only after being copied into data_ and followed by a rebuild.
    saving_->update = [this] {
        data_.backgroundImagePath = saving_->backgroundPath;
        data_.logoImagePath = saving_->agentPhotoPath;
        rebuildPoster();
    };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll_);

    // The scroll bar stands at the page's edge, outside the column the poster is as wide as.
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette pagePalette = page->palette();
    pagePalette.setColor(QPalette::Window, AppColors::pageBackground);
    page->setPalette(pagePalette);
    auto *centred = new QHBoxLayout(page);
    centred->setContentsMargins(0, 0, 0, 0);
    scroll_->setWidget(page);
    scroll_->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(page);
    content_ = content;
    content->setObjectName(QStringLiteral("posterDesignerContent"));
    content->setAutoFillBackground(true);
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, AppColors::surface);
    content->setPalette(pal);
    // Fixed to the poster's width, so the control rows line up with the poster; setWidth has to
    // keep the two equal.
    content->setFixedWidth(int(posterWidth_));
    centred->addWidget(content, 0, Qt::AlignHCenter);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // A fixed place at the top of the column. Rebuilding swaps the poster inside it and leaves the
    // order of the controls below untouched.
    posterSlot_ = new QWidget(content);
    posterLayout_ = new QHBoxLayout(posterSlot_);
    posterLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(posterSlot_);

    // The layer switches: design 1 has two more rows, the others one extra column that takes
    // both row flags at once.
    QHBoxLayout *layers = controlRow(column);
    // The setter runs before the rebuild, since the new poster reads the flag from data_. Tiles
    // are stored in order of creation, and tile() counts three to a row, so each row has to add
    // exactly three.
    auto addTile = [this](QHBoxLayout *row, const QString &title, bool initial, std::function<void(bool)> set) {
        auto *tile = new CheckTile(title, AppColors::text, initial, [this, set](bool on) {
            set(on);
            rebuildPoster();
        });
        tile->setFixedWidth(int(posterWidth_ / 3));
        tiles_.push_back(tile);
        row->addWidget(tile, 1, Qt::AlignCenter);
    };
    if (data_.templateNumber == 1) {
        addTile(layers, QStringLiteral("ردیف سوم"), false, [this](bool on) { data_.showThirdRow = on; });
        addTile(layers, QStringLiteral("ردیف چهارم"), false, [this](bool on) { data_.showFourthRow = on; });
        addTile(layers, QStringLiteral("متن دلخواه"), false, [this](bool on) { data_.showCustomText = on; });
    } else {
        // Sets both flags together because designs 2 to 4 draw their second column only when both
        // are on.
        addTile(layers, QStringLiteral("فیلد اضافه"), false, [this](bool on) {
            data_.showThirdRow = on;
            data_.showFourthRow = on;
        });
        addTile(layers, QStringLiteral("متن دلخواه"), false, [this](bool on) { data_.showCustomText = on; });
        addTile(layers, QStringLiteral("لایه تاریک"), false, [this](bool on) { data_.showDarkLayer = on; });
    }
    QHBoxLayout *contents = controlRow(column);
    addTile(contents, QStringLiteral("تصاویر فایل"), false, [this](bool on) { data_.showFileImages = on; });
    addTile(contents, QStringLiteral("قیمت"), false, [this](bool on) { data_.showPrice = on; });
    addTile(contents, QStringLiteral("کد فایل"), false, [this](bool on) { data_.showCode = on; });

    QHBoxLayout *palette = controlRow(column);
    for (int i = 0; i < int(posterSwatches().size()); ++i) {
        ColorDotOptions dot;
        dot.colour = posterSwatches()[size_t(i)].shade100;
        dot.diameter = 45;
        dot.ringWidth = 2;
        dot.checkSize = 22;
        // The first selected dot comes from data_, so it matches the swatch the first poster is
        // painted with.
        dot.selected = i == data_.swatch;
        dot.onTap = [this, i] { setSwatch(i); };
        auto *view = new ColorDot(dot, content);
        view->setObjectName(QStringLiteral("posterSwatch"));
        dots_.push_back(view);
        palette->addWidget(view, 1, Qt::AlignCenter);
    }

    AppButtonOptions button;
    button.height = 55;
    button.cornerRadius = 22.5;
    button.margin = QMargins(10, 5, 10, 5);
    button.text = kSavePostersText;
    // The returned task is not awaited here: a QCoro task starts running at once and continues
    // without its handle.
    button.onTap = [this] { save(); };
    save_ = new AppButton(button, content);
    save_->setObjectName(QStringLiteral("savePosters"));
    column->addWidget(save_);
    column->addStretch(1);

    // Last, because it needs posterSlot_ and its layout, the services and saving_ to be in place.
    rebuildPoster();
}

PosterDesigner::~PosterDesigner() {
    // Takes the listener off if the designer is destroyed without being hidden first; otherwise
    // the window manager would keep a pointer to a dead object.
    listenToWindow(false);
}

void PosterDesigner::setWidth(int width, int sideMargin) {
    const double next = std::max(0, std::min(width - 2 * sideMargin, kContentWidth));
    // On pages wider than 700 the margins absorb the change: 1001 with a margin of 150 leaves 701,
    // capped to 700 again. Resizing there costs no rebuild, and a field being edited keeps its
    // focus.
    if (next == posterWidth_) return;
    posterWidth_ = next;
    for (CheckTile *tile : tiles_) tile->setFixedWidth(int(posterWidth_ / 3));
    content_->setFixedWidth(int(posterWidth_));
    rebuildPoster();
}

CheckTile *PosterDesigner::tile(int row, int index) const {
    // Row 1, index 2 is tile 5. A negative sum becomes a huge size_t and fails the same bound
    // check, giving null.
    const size_t at = size_t(row * 3 + index);
    return at < tiles_.size() ? tiles_[at] : nullptr;
}

ColorDot *PosterDesigner::swatchDot(int index) const {
    return index >= 0 && size_t(index) < dots_.size() ? dots_[size_t(index)] : nullptr;
}

void PosterDesigner::setSwatch(int index) {
    // An index without a dot changes nothing, neither the selection nor the poster.
    if (index < 0 || size_t(index) >= dots_.size()) return;
    data_.swatch = index;
    for (size_t i = 0; i < dots_.size(); ++i) dots_[i]->setSelected(int(i) == index);
    rebuildPoster();
}

QCoro::Task<> PosterDesigner::pickBackground() {
    // The flag tells the shared picker which image is wanted: false here for the background, true
    // in pickLogo for the logo.
    auto pick = pickImageIntoState(saving_, false);
    co_await std::move(pick);
}

QCoro::Task<> PosterDesigner::pickLogo() {
    auto pick = pickImageIntoState(saving_, true);
    co_await std::move(pick);
}

QCoro::Task<std::optional<QString>> PosterDesigner::save() {
    // The picture holds the words, never a caret or a selection.
    if (poster_) {
        for (auto *field : poster_->findChildren<PosterTextField *>()) field->deselect();
        // A field that keeps the focus would be captured with its caret, so focus is dropped as
        // well as the selection.
        if (QWidget *focused = poster_->focusWidget()) focused->clearFocus();
    }
    saving_->captureArea = poster_;
    auto saved = saveDesignedImage(saving_);
    co_return co_await std::move(saved);
}

void PosterDesigner::rebuildPoster() {
    if (poster_) {
        posterLayout_->removeWidget(poster_);
        // Hidden at once but deleted later: the rebuild may be reached from a control inside this
        // poster, whose handler must be able to return.
        poster_->hide();
        poster_->deleteLater();
    }
    PosterHooks hooks;
    // The hooks are stored in the poster's widgets, so they hold a guarded pointer and do nothing
    // once the designer is gone.
    QPointer<PosterDesigner> self(this);
    hooks.pickBackground = [self] {
        if (self) self->pickBackground();
    };
    hooks.pickLogo = [self] {
        if (self) self->pickLogo();
    };
    hooks.images = services_.images;
    poster_ = buildPoster(data_, posterWidth_, hooks, posterSlot_);
    // Follows every rebuild, so a capture doesn't aim at the poster being deleted. It is null when
    // buildPoster returns none, as for a width of 0 or a design number outside 1 to 4.
    saving_->captureArea = poster_;
    if (poster_) posterLayout_->addWidget(poster_, 0, Qt::AlignHCenter);
}

void PosterDesigner::onWindowEvent(QEvent::Type) {
    // After the window has its new size; the data stays as it is.
    QPointer<PosterDesigner> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->rebuildPoster();
    });
}

void PosterDesigner::listenToWindow(bool on) {
    // Always leaves the old manager first, so repeated show events don't register twice, and a
    // designer shown in another window moves its registration there.
    if (listening_) listening_->removeListener(this);
    listening_ = nullptr;
    if (!on) return;
    listening_ = platform::WindowManager::forWindow(window());
    if (listening_) listening_->addListener(this);
}

void PosterDesigner::showEvent(QShowEvent *event) {
    // Registration waits for the show event because window() must give the top-level window the
    // designer really sits in.
    QWidget::showEvent(event);
    listenToWindow(true);
}

void PosterDesigner::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    listenToWindow(false);
}

}  // namespace kelvaro::instagram
