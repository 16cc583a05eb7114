/*
 * Shows the matched file's values as range rows and option groups, and hands the opener either the
 * enabled conditions or false. The constructor builds the fixed frame, connects to the holder and
 * then adds the opening event. Each state change with normal status rebuilds the list: range rows
 * from the first form card, one group of districts, then a group for each later card that has
 * options. Rows and groups are given the same holder that save() reads, so the page itself keeps
 * no copy of the choices.
 */
#include "features/match_filter/match_filter_page.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/navigation.h"
#include "common/widgets/chrome.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/titled_page.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/repositories.h"
#include "features/match_filter/match_criteria.h"
#include "features/match_filter/match_filter_holder.h"

namespace kelvaro::match_filter {

namespace {

// The first condition with the key wins. No match gives nullopt, and the row is then made without
// a stored condition.
std::optional<db::FilterItem> conditionFor(const std::vector<db::FilterItem> &conditions, const QString &key) {
    for (const db::FilterItem &item : conditions)
        if (item.key == key) return item;
    return std::nullopt;
}

// Trade types above 8 share the meaning of the one 8 lower in the rent test: 10 becomes 2 and 14
// becomes 6, while 8 stays 8.
std::int64_t foldedTrade(std::int64_t trade) {
    return trade > 8 ? trade - 8 : trade;
}

}  // namespace

db::FormInput totalRentInput() {
    db::FormInput input;
    input.key = QStringLiteral("total_price");
    input.parentKey = QStringLiteral("price");
    input.title = QStringLiteral("اجاره کل");
    // Must stay true: buildRows() skips every input that is not a filter, this one included.
    input.filter = true;
    input.currency = true;
    input.filterType = 4;
    return input;
}

MatchFilterPage::MatchFilterPage(sync::LocalStore &local, ApiHub &hub, const QString &query, QWidget *parent)
    : QWidget(parent), controller_(std::make_unique<MatchFilterHolder>(local, hub)) {
    setObjectName(QStringLiteral("matchFilterPage"));
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    content_ = new QWidget(body);
    content_->setObjectName(QStringLiteral("matchFilterContent"));
    content_->setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(10);
    auto *scroll = new QScrollArea(content_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("matchFilterRows"));
    list_ = new QVBoxLayout(rows);
    list_->setContentsMargins(10, 0, 10, 0);
    list_->setSpacing(0);
    // The stretch stays the last item, because rows are inserted by index before it; it keeps a
    // short list at the top.
    list_->addStretch(1);
    scroll->setWidget(rows);
    column->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 0);
    buttons->setSpacing(10);
    // The callbacks below live in other widgets, so they hold a guarded pointer that turns null
    // once the page is destroyed.
    QPointer<MatchFilterPage> self(this);
    AppButtonOptions cancel;
    cancel.text = QStringLiteral("لغو فیلترها");
    cancel.height = 50;
    cancel.colour = kit_colors::red;
    cancel.textColour = Qt::white;
    cancel.onTap = [self] {
        if (self) self->cancel();
    };
    cancel_ = new AppButton(std::move(cancel), content_);
    cancel_->setObjectName(QStringLiteral("matchFilterCancel"));
    AppButtonOptions save;
    save.text = QStringLiteral("ذخیره فیلترها");
    save.height = 50;
    save.colour = kit_colors::darkBlue;
    save.textColour = Qt::white;
    save.onTap = [self] {
        if (self) self->save();
    };
    save_ = new AppButton(std::move(save), content_);
    save_->setObjectName(QStringLiteral("matchFilterSave"));
    buttons->addWidget(cancel_, 1);
    buttons->addWidget(save_, 1);
    column->addLayout(buttons);
    outer->addWidget(contentRow(content_, kMatchFilterMaxWidth));

    PageScaffoldOptions o;
    o.title = kMatchFilterTitle;
    o.actionIcon = AppIcon::filter;
    o.showAction = true;
    // The icon names the page; it has nothing to do.
    o.onAction = [] {};
    o.body = body;
    o.canGoBack = true;
    // Going back closes the page without delivering a result, unlike cancel(), which delivers
    // false first.
    o.onBack = [self] {
        if (self) closeHostingPage(self);
    };
    fillWithPageScaffold(this, std::move(o));

    // Connected before the event is added, so no state that the event brings about is missed.
    connect(controller_.get(), &MatchFilterHolder::stateChanged, this, [this] { onState(); });
    controller_->add(MatchFilterOpened{query});
}

// Defined here because the header only forward-declares MatchFilterHolder, and unique_ptr needs
// the complete type to delete it.
MatchFilterPage::~MatchFilterPage() = default;

void MatchFilterPage::onState() {
    if (controller_->state().status != MatchFilterStatus::normal) return;
    buildRows();
}

// Deleting a widget also takes it out of its layout, so list_ is back to the bare stretch before
// anything is placed.
void MatchFilterPage::buildRows() {
    for (MatchRangeRow *row : rows_) delete row;
    for (MatchOptionGroup *group : groups_) delete group;
    rows_.clear();
    groups_.clear();
    const MatchFilterState &s = controller_->state();
    // Comes after the clearing, so a state without cards leaves an empty list; it also guards the
    // front() call below.
    if (s.formCards.empty()) return;
    const db::FileItem file = s.file.value_or(db::FileItem{});
    int at = 0;
    // Counts up from 0, so widgets stand in the order they are placed.
    const auto place = [this, &at](QWidget *w) { list_->insertWidget(at++, w); };

    std::vector<db::FormInput> inputs;
    for (const auto &input : s.formCards.front().inputs.items())
        if (input) inputs.push_back(*input);
    const std::int64_t trade = foldedTrade(file.file.tradeType);
    // True for stored trade types 2, 6, 10 and 14, and only when there is a file.
    const bool rent = s.file && (trade == 2 || trade == 6);
    if (rent) {
        if (!totalRent_) totalRent_ = totalRentInput();
        inputs.push_back(*totalRent_);
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const db::FormInput &input = inputs[i];
        // The total rent was pushed last, so its position identifies it: with five card inputs it
        // is index 5 of 6.
        const bool extra = rent && i + 1 == inputs.size();
        QString text;
        if (s.file) {
            // The total comes straight from the file. A missing total leaves the text empty and
            // drops the row; a total of 0 gives "0" and keeps it.
            if (extra)
                text = file.file.totalPrice ? QString::number(*file.file.totalPrice) : QString();
            else
                text = sync::fileRangeText(file, input);
        }
        // Without a file the text is empty for every input, so no range row is made.
        if (!input.filter || text.isEmpty()) continue;
        auto *row = new MatchRangeRow(controller_.get(), file, input, conditionFor(s.filters, criterionKey(input)),
                                      text);
        place(row);
        rows_.push_back(row);
    }
    if (!s.districts.empty()) {
        std::vector<MatchOption> options;
        for (const db::District &d : s.districts) {
            MatchOption option;
            // All districts share key 0; what tells them apart is the server id in requestTitle.
            option.key = 0;
            option.parentKey = QStringLiteral("district_array");
            option.title = d.title;
            option.requestTitle = d.serverId;
            options.push_back(std::move(option));
        }
        auto *group = new MatchOptionGroup(controller_.get(), QStringLiteral("محله"), std::move(options));
        place(group);
        groups_.push_back(group);
    }
    // Starts at 1 because card 0 has already supplied the range rows.
    for (std::size_t c = 1; c < s.formCards.size(); ++c) {
        const db::FormCard &card = s.formCards[c];
        std::vector<MatchOption> options;
        for (const auto &toggle : card.toggles.items())
            if (toggle && !sync::fileRangeText(file, *toggle).isEmpty()) options.push_back(*toggle);
        if (card.stepperId.hasTarget()) {
            if (auto counter = card.stepperId.target()) {
                bool whole = false;
                // Only a whole number above zero becomes an option: "3" gives key 3 and the card's
                // counter title followed by 3, while "0", "2.5" and empty text add nothing.
                const qlonglong n = sync::fileRangeText(file, *counter).toLongLong(&whole);
                if (whole && n > 0) {
                    MatchOption option;
                    option.parentKey = QStringLiteral("np");
                    option.key = n;
                    option.title = counter->title.value_or(QString()) + QLatin1Char(' ') + QString::number(n);
                    options.push_back(std::move(option));
                }
            }
        }
        // A card for which the file has no values gets no group, so no title stands alone.
        if (options.empty()) continue;
        auto *group = new MatchOptionGroup(controller_.get(), card.title.value_or(QString()), std::move(options));
        place(group);
        groups_.push_back(group);
    }
}

// The result is delivered before closing. With nothing enabled it is still a set of conditions,
// not the false that cancel() sends.
void MatchFilterPage::save() {
    deliverPageResult(this, QVariant::fromValue(controller_->enabledConditions()));
    closeHostingPage(this);
}

void MatchFilterPage::cancel() {
    deliverPageResult(this, QVariant(false));
    closeHostingPage(this);
}

}  // namespace kelvaro::match_filter
