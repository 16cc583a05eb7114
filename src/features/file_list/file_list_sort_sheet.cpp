#include "features/file_list/file_list_sort_sheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"

namespace kelvaro::file_list {

namespace {

bool isRentCode(std::int64_t trade) {
    return trade == 2 || trade == 6 || trade == 10 || trade == 14;
}

// The round mark of a row, filled while its row is chosen.
class RadioMark : public QWidget {
public:
    explicit RadioMark(QWidget *parent) : QWidget(parent) { setFixedSize(22, 22); }
    void setMarked(bool marked) {
        marked_ = marked;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colour = marked_ ? kit_colors::blue : AppColors::secondaryText;
        const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setPen(QPen(colour, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
        if (marked_) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(ring.adjusted(4, 4, -4, -4));
        }
    }

private:
    bool marked_ = false;
};

// One row of the sheet: the radio mark at its start, then its label.
class SortOptionRow : public Tappable {
public:
    SortOptionRow(const QString &label, QWidget *parent) : Tappable(parent) {
        setObjectName(QStringLiteral("sortOptionRow"));
        setFixedHeight(48);
        setCursor(Qt::PointingHandCursor);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(15, 0, 15, 0);
        line->setSpacing(12);
        mark_ = new RadioMark(this);
        line->addWidget(mark_);
        TextOptions text;
        text.size = 18;
        text.maxLines = 1;
        line->addWidget(new AppText(label, text, this), 1);
    }

    void setMarked(bool marked) {
        setProperty("marked", marked);
        mark_->setMarked(marked);
    }

private:
    RadioMark *mark_;
};

// A rounded card holding rows, 10 above and below them.
QWidget *optionCard(QWidget *parent, QVBoxLayout **rows) {
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("sortCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(QStringLiteral("#sortCard { background: %1; border-radius: 12px; }")
                            .arg(AppColors::surface.name()));
    *rows = new QVBoxLayout(card);
    (*rows)->setContentsMargins(0, 10, 0, 10);
    (*rows)->setSpacing(0);
    return card;
}

}  // namespace

std::vector<SortOption> sortFieldOptions(std::int64_t tradeType, std::int64_t propertyType) {
    std::vector<SortOption> out{{QStringLiteral("پیشفرض"), QStringLiteral("_id")},
                                {QStringLiteral("کد فایل"), QStringLiteral("code.auto")}};
    if (propertyType != 53 && propertyType != 57) out.push_back({QStringLiteral("متراژ بنا"), QStringLiteral("meter.home")});
    out.push_back({QStringLiteral("متراژ زمین"), QStringLiteral("meter.area")});
    if (propertyType != 53 && propertyType != 54 && propertyType != 57 && propertyType != 59)
        out.push_back({QStringLiteral("تعداد اتاق"), QStringLiteral("info.room")});
    if (isRentCode(tradeType)) {
        out.push_back({QStringLiteral("مبلغ رهن"), QStringLiteral("price.price_1")});
        out.push_back({QStringLiteral("مبلغ اجاره"), QStringLiteral("price.price_2")});
    } else {
        out.push_back({QStringLiteral("قیمت هر متر"), QStringLiteral("price.price_1")});
        out.push_back({QStringLiteral("مبلغ کل"), QStringLiteral("price.price_2")});
    }
    out.push_back({QStringLiteral("تاریخ ثبت"), QStringLiteral("date.register")});
    return out;
}

const std::vector<SortOption> &sortDirectionOptions() {
    static const std::vector<SortOption> options{{QStringLiteral("صعودی"), QStringLiteral("asc")},
                                                 {QStringLiteral("نزولی"), QStringLiteral("desc")}};
    return options;
}

SortSheet::SortSheet(SortSheetValues values, SortAnswer answer, std::function<void()> closeSheet, QWidget *parent)
    : QWidget(parent),
      field_(std::move(values.orderField)),
      direction_(std::move(values.orderType)),
      fields_(sortFieldOptions(values.tradeType, values.propertyType)),
      answer_(std::move(answer)),
      closeSheet_(std::move(closeSheet)) {
    setObjectName(QStringLiteral("sortSheet"));
    setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 0, 10, 10);
    column->setSpacing(10);

    QVBoxLayout *rows = nullptr;
    column->addWidget(optionCard(this, &rows));
    for (const SortOption &o : fields_) {
        auto *row = new SortOptionRow(o.label, this);
        const QString key = o.key;
        row->onTap = [this, key] { chooseField(key); };
        rows->addWidget(row);
        fieldRows_.emplace_back(o.key, row);
    }
    column->addWidget(optionCard(this, &rows));
    for (const SortOption &o : sortDirectionOptions()) {
        auto *row = new SortOptionRow(o.label, this);
        const QString key = o.key;
        row->onTap = [this, key] { chooseDirection(key); };
        rows->addWidget(row);
        directionRows_.emplace_back(o.key, row);
    }
    AppButtonOptions button;
    button.text = kSortSaveLabel;
    button.height = 55;
    button.onTap = [this] { save(); };
    save_ = new AppButton(button, this);
    column->addWidget(save_);
    refreshMarks();
}

QWidget *SortSheet::fieldRow(const QString &key) const {
    for (const auto &[k, row] : fieldRows_)
        if (k == key) return row;
    return nullptr;
}

QWidget *SortSheet::directionRow(const QString &key) const {
    for (const auto &[k, row] : directionRows_)
        if (k == key) return row;
    return nullptr;
}

void SortSheet::chooseField(const QString &key) {
    field_ = key;
    refreshMarks();
}

void SortSheet::chooseDirection(const QString &key) {
    direction_ = key;
    refreshMarks();
}

void SortSheet::refreshMarks() {
    for (const auto &[k, row] : fieldRows_) static_cast<SortOptionRow *>(row)->setMarked(field_ && *field_ == k);
    for (const auto &[k, row] : directionRows_)
        static_cast<SortOptionRow *>(row)->setMarked(direction_ && *direction_ == k);
}

void SortSheet::save() {
    // The answer may open or rebuild pages: the sheet goes first, with copies of its choice.
    const QString field = field_.value_or(QString());
    const QString direction = direction_.value_or(QString());
    SortAnswer answer = answer_;
    if (closeSheet_) closeSheet_();
    if (answer) answer(field, direction);
}

SearchDialog *showSortSheet(QWidget *context, SortSheetValues values, SortAnswer answer) {
    SearchDialogOptions options;
    options.width = kSortSheetWidth;
    options.title = kSortSheetTitle;
    options.showHeader = true;
    options.searchable = false;
    auto shared = std::make_shared<SortSheetValues>(std::move(values));
    options.contentBuilder = [shared, answer](SearchDialog *dialog, std::function<void()>) -> QWidget * {
        QPointer<SearchDialog> guard(dialog);
        return new SortSheet(*shared, answer, [guard] {
            if (guard) guard->close();
        });
    };
    return showSearchDialog(std::move(options), context);
}

}  // namespace kelvaro::file_list
