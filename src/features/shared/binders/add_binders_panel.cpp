#include "features/shared/binders/add_binders_panel.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>

#include "common/digits.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "data/sync/binders/binder_titles.h"
#include "features/shared/binders/binders_holder.h"

namespace kelvaro::binders {

std::vector<int> filterBinderChoices(const std::vector<sync::KelvaroListItem> &items, const QString &search) {
    std::vector<int> out;
    const QString needle = toAsciiDigits(search);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (needle.isEmpty() || toAsciiDigits(sync::binderTitleLine(items[i])).contains(needle))
            out.push_back(static_cast<int>(i));
    }
    return out;
}

AddBindersPanel::AddBindersPanel(QWidget *area, BindersHolder *holder, db::Id shelfId)
    : QWidget(area), area_(area), holder_(holder), shelfId_(shelfId) {
    setObjectName(QStringLiteral("addBindersPanel"));
    setGeometry(area->rect());
    area->installEventFilter(this);
    blurred_ = blurImage(area->grab().toImage(), 10);

    card_ = new QWidget(this);
    card_->setObjectName(QStringLiteral("addBindersCard"));
    card_->setAttribute(Qt::WA_StyledBackground);
    card_->setStyleSheet(QStringLiteral("#addBindersCard { background: %1; border-radius: 16px; }")
                             .arg(cssColor(AppColors::dialogBackground)));
    auto *column = new QVBoxLayout(card_);
    column->setContentsMargins(10, 0, 10, 5);
    column->setSpacing(5);
    auto *header = new QWidget(card_);
    header->setFixedHeight(55);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    TextOptions title;
    title.size = 20;
    title.maxLines = 1;
    title.ellipsis = true;
    headerRow->addWidget(new AppText(kAddBindersTitle, title, header), 1);
    auto *close = new ChromeIconButton(
        AppIcon::close, 24, AppColors::iconColor, [this] { dismiss(); }, header);
    close->setObjectName(QStringLiteral("addBindersClose"));
    headerRow->addWidget(close);
    column->addWidget(header);

    search_ = new QLineEdit(card_);
    search_->setPlaceholderText(QStringLiteral("جستجو"));
    search_->setClearButtonEnabled(true);
    search_->setMinimumHeight(40);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) {
        std::vector<bool> shown(items_.size(), false);
        for (int i : filterBinderChoices(items_, text)) shown[static_cast<std::size_t>(i)] = true;
        for (std::size_t i = 0; i < rowViews_.size(); ++i) rowViews_[i]->setVisible(shown[i]);
    });
    column->addWidget(search_);

    auto *scroll = new QScrollArea(card_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    list_ = new QWidget;
    rows_ = new QVBoxLayout(list_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    loading_ = new LoadingIndicator(IndicatorSize::normal, std::nullopt, 4, list_);
    rows_->addWidget(loading_, 0, Qt::AlignHCenter);
    rows_->addStretch(1);
    scroll->setWidget(list_);
    column->addWidget(scroll, 1);

    AppButtonOptions saveOptions;
    saveOptions.text = kSaveBindersLabel;
    saveOptions.height = 50;
    saveOptions.cornerRadius = 25;
    saveOptions.margin = QMargins(5, 5, 5, 5);
    saveOptions.onTap = [this] { save(); };
    save_ = new AppButton(saveOptions, card_);
    save_->setObjectName(QStringLiteral("addBindersSave"));
    column->addWidget(save_);

    slide_ = new QVariantAnimation(this);
    slide_->setDuration(750);
    slide_->setStartValue(0.1);
    slide_->setEndValue(0.0);
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    slide_->setEasingCurve(easeOut);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        slideOffset_ = v.toDouble();
        place();
    });
    place();
    show();
    raise();
    slide_->start();
    QTimer::singleShot(0, this, [this] { load(); });
}

QRect AddBindersPanel::panelRect() const {
    const int h = std::max(0, height() - 100);
    return QRect(0, int(h * slideOffset_), width(), h);
}

void AddBindersPanel::place() {
    card_->setGeometry(panelRect());
}

void AddBindersPanel::load() {
    if (!holder_) return;
    sync::CabinetPickerTiles picker = holder_->cabinetPickerTiles(shelfId_);
    items_ = std::move(picker.all);
    loaded_ = !picker.loading;
    buildRows();
    emit loadedChanged();
}

void AddBindersPanel::buildRows() {
    loading_->hide();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const int index = static_cast<int>(i);
        auto *row = new Tappable(list_);
        row->setObjectName(QStringLiteral("binderChoiceRow"));
        row->setFixedHeight(40);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(5, 0, 5, 0);
        auto *box = new AppCheckBox(
            items_[i].kelvaro.selected, [this, index](bool on) { setSelected(index, on); }, row);
        box->setObjectName(QStringLiteral("binderChoiceBox"));
        line->addWidget(box);
        line->addSpacing(10);
        TextOptions t;
        t.size = 20;
        t.maxLines = 1;
        t.ellipsis = true;
        line->addWidget(new AppText(sync::binderTitleLine(items_[i]), t, row), 1);
        row->onTap = [this, index] {
            setSelected(index, !items_[static_cast<std::size_t>(index)].kelvaro.selected);
        };
        rows_->insertWidget(rows_->count() - 1, row);
        rowViews_.push_back(row);
    }
}

int AddBindersPanel::visibleRows() const {
    int n = 0;
    for (QWidget *row : rowViews_) n += row->isVisibleTo(list_) ? 1 : 0;
    return n;
}

void AddBindersPanel::setSelected(int index, bool selected) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    items_[static_cast<std::size_t>(index)].kelvaro.selected = selected;
    if (auto *box = rowViews_[static_cast<std::size_t>(index)]->findChild<AppCheckBox *>())
        box->setValue(selected);
}

void AddBindersPanel::save() {
    if (saving_ || !loaded_ || !holder_) return;
    saving_ = true;
    save_->setBusy(true);
    QPointer<AddBindersPanel> self(this);
    holder_->saveCabinetBinders(shelfId_, items_, [self](sync::ShelfBindersSave result) {
        if (!self) return;
        self->saving_ = false;
        self->save_->setBusy(false);
        const bool saved = result == sync::ShelfBindersSave::saved;
        if (!saved && result == sync::ShelfBindersSave::unusable) showToast(kBinderErrorText, true);
        emit self->saveEnded(saved);
        if (saved) self->dismiss();
    });
}

void AddBindersPanel::dismiss() {
    if (dismissed_) return;
    dismissed_ = true;
    if (holder_) holder_->add(BindersReloadRequested{});
    hide();
    deleteLater();
}

void AddBindersPanel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (!blurred_.isNull()) p.drawImage(rect(), blurred_);
    p.fillRect(rect(), QColor(0, 0, 0, 100));
}

void AddBindersPanel::mousePressEvent(QMouseEvent *event) {
    event->accept();
    if (!card_->geometry().contains(event->position().toPoint())) dismiss();
}

bool AddBindersPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == area_ && event->type() == QEvent::Resize) {
        setGeometry(area_->rect());
        place();
    }
    return QWidget::eventFilter(watched, event);
}

AddBindersPanel *openAddBindersPanel(QWidget *area, BindersHolder *holder, db::Id shelfId) {
    if (area == nullptr || holder == nullptr || !area->isVisible() || area->width() <= 0) return nullptr;
    return new AddBindersPanel(area, holder, shelfId);
}

}  // namespace kelvaro::binders
