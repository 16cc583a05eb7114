#include "features/main/cabinet_access_sheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/digits.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "data/sync/account_members.h"

namespace kelvaro::main {

namespace {

// A wardrobe: two doors with handles (the kit has no such glyph).
class WardrobeGlyph : public QWidget {
public:
    explicit WardrobeGlyph(QWidget *parent) : QWidget(parent) { setFixedSize(26, 26); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppColors::text, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(4, 2, 18, 20), 2, 2);
        p.drawLine(QPointF(13, 2), QPointF(13, 22));
        p.drawLine(QPointF(6, 22), QPointF(6, 25));
        p.drawLine(QPointF(20, 22), QPointF(20, 25));
        p.drawPoint(QPointF(11, 12));
        p.drawPoint(QPointF(15, 12));
    }
};

QString serverIdOf(const db::User &user) {
    return user.serverId.value_or(QString());
}

}  // namespace

std::vector<AccessOption> cabinetAccessOptions(const db::Shelves &cabinet,
                                               const std::vector<db::User> &users) {
    const QStringList access = cabinet.access.value_or(QStringList{});
    std::vector<AccessOption> options;
    options.reserve(users.size());
    for (const db::User &user : users) {
        const bool granted = user.serverId && access.contains(*user.serverId);
        options.push_back(AccessOption{user.fullName.value_or(QString()), user, granted, granted});
    }
    return options;
}

CabinetAccessChanged cabinetAccessChanges(const db::Shelves &cabinet,
                                          const std::vector<AccessOption> &options) {
    CabinetAccessChanged changed;
    changed.shelfServerId = cabinet.serverId.value_or(QString());
    for (const AccessOption &o : options) {
        if (o.initiallySelected && !o.selected) changed.removed << serverIdOf(o.user);
        if (o.selected && !o.initiallySelected) changed.added << serverIdOf(o.user);
    }
    return changed;
}

QString cabinetAccessTitle(const db::Shelves &cabinet) {
    return kAccessSheetTitle + QStringLiteral(" ") + QStringLiteral("کمد") + QStringLiteral(" ") +
           cabinet.title.value_or(QString());
}

CabinetAccessList::CabinetAccessList(QString title, std::vector<AccessOption> options,
                                     std::function<void()> onConfirm, QWidget *parent)
    : QWidget(parent), options_(std::move(options)), onConfirm_(std::move(onConfirm)) {
    setObjectName(QStringLiteral("cabinetAccessList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 15, 15, 15);
    auto *header = new QHBoxLayout;
    header->addWidget(new WardrobeGlyph(this));
    header->addSpacing(10);
    TextOptions titleText;
    titleText.size = 18;
    titleText.bold = true;
    titleText.maxLines = 2;
    header->addWidget(new AppText(title, titleText, this), 1);
    column->addLayout(header);

    if (options_.size() > static_cast<std::size_t>(kAccessSearchThreshold)) {
        search_ = new QLineEdit(this);
        search_->setPlaceholderText(kSearchHint);
        search_->setClearButtonEnabled(true);
        connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) { filter(text); });
        column->addSpacing(10);
        column->addWidget(search_);
    }

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (std::size_t i = 0; i < options_.size(); ++i) {
        const int index = static_cast<int>(i);
        auto *row = new Tappable(list);
        row->setFixedHeight(50);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(5, 0, 5, 0);
        auto *box = new AppCheckBox(
            options_[i].selected, [this, index](bool on) { setSelected(index, on); }, row);
        line->addWidget(box);
        line->addSpacing(10);
        TextOptions name;
        name.size = 16;
        line->addWidget(new AppText(options_[i].title, name, row), 1);
        connect(row, &Tappable::tapped, this,
                [this, index] { setSelected(index, !options_[index].selected); });
        rows->addWidget(row);
        rows_.push_back(row);
        boxes_.push_back(box);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    scroll->setMinimumHeight(std::min<int>(static_cast<int>(options_.size()) * 50, 400));
    column->addWidget(scroll, 1);

    AppButtonOptions confirmButton;
    confirmButton.text = QStringLiteral("ثبت");
    confirmButton.height = 50;
    confirmButton.margin = QMargins(0, 10, 0, 0);
    confirmButton.onTap = [this] { confirm(); };
    column->addWidget(new AppButton(confirmButton, this));
}

void CabinetAccessList::setSelected(int index, bool selected) {
    if (index < 0 || index >= static_cast<int>(options_.size())) return;
    options_[static_cast<std::size_t>(index)].selected = selected;
    static_cast<AppCheckBox *>(boxes_[static_cast<std::size_t>(index)])->setValue(selected);
}

void CabinetAccessList::confirm() {
    if (onConfirm_) onConfirm_();
}

void CabinetAccessList::filter(const QString &text) {
    const QString needle = toAsciiDigits(text.trimmed()).toCaseFolded();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool match =
            needle.isEmpty() || toAsciiDigits(options_[i].title).toCaseFolded().contains(needle);
        rows_[i]->setVisible(match);
    }
}

int CabinetAccessList::visibleRows() const {
    int n = 0;
    for (QWidget *row : rows_) n += row->isVisibleTo(const_cast<CabinetAccessList *>(this)) ? 1 : 0;
    return n;
}

SheetRoute *showCabinetAccessSheet(const std::optional<db::Shelves> &cabinet,
                                   const std::optional<db::User> &account, sync::LocalStore &local,
                                   QWidget *context, std::function<void(const CabinetAccessChanged &)> send) {
    if (!cabinet || !account || !context) return nullptr;
    const auto managing = sync::managingAccountOf(*account);
    const std::vector<db::User> users =
        managing ? sync::membersOfAccount(local, *managing) : std::vector<db::User>{};
    const db::Shelves shelf = *cabinet;
    std::vector<AccessOption> options = cabinetAccessOptions(shelf, users);
    SheetRouteOptions sheet;
    sheet.maxWidth = 550;
    sheet.topRadius = 16;
    return pushSheetRoute(
        AppColors::sheetBackground,
        [shelf, options, send](SheetRoute *route) -> QWidget * {
            QPointer<SheetRoute> guard(route);
            auto *list = new CabinetAccessList(cabinetAccessTitle(shelf), options, {});
            QPointer<CabinetAccessList> view(list);
            list->setOnConfirm([guard, view, shelf, send] {
                if (!view) return;
                const CabinetAccessChanged changed = cabinetAccessChanges(shelf, view->options());
                if (guard) guard->close();
                if (send) send(changed);
            });
            return list;
        },
        context, sheet);
}

}  // namespace kelvaro::main
