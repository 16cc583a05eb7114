#include "features/file/file_form_widgets.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "common/digits.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "data/sync/form_choices.h"
#include "data/sync/local_store.h"

namespace kelvaro::file_editor {

namespace {

constexpr double kLabelRowRadius = 15;
constexpr int kLabelRowHeight = 60;
constexpr double kDotOuter = 34;
constexpr double kDotInner = 22;

}  // namespace

// ---- FileLabelColorRow ------------------------------------------------------------------------

FileLabelColorRow::FileLabelColorRow(std::int64_t selected, std::function<void(int)> onChosen, QWidget *parent)
    : QWidget(parent), selected_(selected), onChosen_(std::move(onChosen)) {
    setObjectName(QStringLiteral("fileLabelRow"));
    setFixedHeight(kLabelRowHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (std::size_t i = 0; i < kLabelRowOrder.size(); ++i) {
        const int label = kLabelRowOrder[i];
        ColorDotOptions o;
        o.diameter = kDotOuter;
        o.ringWidth = kDotOuter - kDotInner;
        o.colour = fileLabelColor(label);
        o.accent = AppColors::surface;
        o.checkSize = 18;
        o.selected = label == selected_;
        o.onTap = [this, label] {
            if (onChosen_) onChosen_(label);
            setSelectedLabel(label);
        };
        auto *dot = new ColorDot(o, this);
        dot->setObjectName(QStringLiteral("labelDot%1").arg(label));
        dots_[i] = dot;
        // Six equal cells, each dot in the middle of its own.
        auto *cell = new QHBoxLayout;
        cell->addStretch(1);
        cell->addWidget(dot);
        cell->addStretch(1);
        row->addLayout(cell, 1);
    }
    followTheme(this, [this] { update(); });
}

void FileLabelColorRow::setSelectedLabel(std::int64_t label) {
    selected_ = label;
    for (std::size_t i = 0; i < kLabelRowOrder.size(); ++i) dots_[i]->setSelected(kLabelRowOrder[i] == label);
}

ColorDot *FileLabelColorRow::dot(int label) const {
    for (std::size_t i = 0; i < kLabelRowOrder.size(); ++i)
        if (kLabelRowOrder[i] == label) return dots_[i];
    return nullptr;
}

void FileLabelColorRow::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -2), kLabelRowRadius, kLabelRowRadius);
    paintShadow(p, shape, 1);
    p.fillPath(shape, AppColors::surface);
}

// ---- FormCardFrame ----------------------------------------------------------------------------

FormCardFrame::FormCardFrame(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("formCardFrame"));
    column_ = new QVBoxLayout(this);
    // The shadow takes 2 below the card.
    column_->setContentsMargins(12, 8, 12, 10);
    column_->setSpacing(0);
    followTheme(this, [this] { update(); });
}

double FormCardFrame::cornerRadius() const {
    return kitStyle().largeFileItems.value_or(false) ? 1.0 : 10.0;
}

void FormCardFrame::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = cornerRadius();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 0, -1, -2), r, r);
    paintShadow(p, shape, 1);
    p.fillPath(shape, AppColors::surface);
}

// ---- Phone numbers ----------------------------------------------------------------------------

bool isWholeTextEdit(const QString &before, const QString &after) {
    return std::abs(after.size() - before.size()) > 1;
}

QString normalizePhoneInput(const QString &text) {
    QString t = toAsciiDigits(text);
    t.replace(QStringLiteral("+98"), QStringLiteral("0"));
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('-'));
    t = t.trimmed();
    if (t.size() > 11) t.remove(0, 1);
    return t;
}

// ---- City choice ------------------------------------------------------------------------------

SearchDialog *chooseCity(QWidget *field, std::vector<db::City> cities, std::function<void(const db::City &)> onChosen) {
    if (field == nullptr) return nullptr;
    SearchableDropdown dropdown;
    dropdown.title = QStringLiteral("انتخاب شهر");
    for (std::size_t i = 0; i < cities.size(); ++i) {
        MenuEntry entry;
        entry.label = cities[i].title.value_or(QString());
        entry.index = int(i);
        dropdown.entries.push_back(entry);
    }
    QPointer<QWidget> guard(field);
    dropdown.onSelected = [guard, cities = std::move(cities), onChosen = std::move(onChosen)](int index) {
        if (!guard || !onChosen) return;
        if (auto city = sync::cityAtPosition(cities, index)) onChosen(*city);
    };
    return buildSearchableDropdown(std::move(dropdown), field);
}

SearchDialog *chooseCity(QWidget *field, const sync::LocalStore &local, std::function<void(const db::City &)> onChosen) {
    std::vector<db::City> cities;
    try {
        cities = sync::storedCities(local);
    } catch (const std::exception &e) {
        qWarning().noquote() << "cities could not be read:" << e.what();
        return nullptr;
    }
    return chooseCity(field, std::move(cities), std::move(onChosen));
}

}  // namespace kelvaro::file_editor
