/*
 * Prepares what the print page shows of one stored file. Loading finds the file by its server id,
 * chooses its fields and collects the texts of its form cards; applying settings changes the
 * visibility flags and chooses the fields again where needed. Both handlers copy the current
 * state, change the copy and emit it whole, so settings applied before a load still count in it.
 */
#include "features/print/file_print_holder.h"

#include "common/own_assets.h"
#include "common/text_format.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_record/type_names.h"
#include "data/sync/store_access.h"

namespace kelvaro::print {

namespace {

QString textOr(const db::OptText &v) {
    return v.value_or(QString());
}

QString toggleLabel(const db::FormToggle &toggle, bool request) {
    return textOr(request ? toggle.requestTitle : toggle.title);
}

// A toggle counts as chosen when the file has any text under its key and group; a missing key is
// looked up as 0.
bool toggleChosen(const db::FileItem &item, const db::FormToggle &toggle) {
    return !sync::fileInfoText(item, QString::number(toggle.key.value_or(0)), textOr(toggle.parentKey))
                .isEmpty();
}

}  // namespace

bool isRequestTrade(std::int64_t tradeType) {
    return (tradeType >= 5 && tradeType <= 8) || (tradeType >= 13 && tradeType <= 16);
}

// Types 9 to 16 share the forms of 1 to 8, so 13 becomes 5.
std::int64_t foldedTradeType(std::int64_t tradeType) {
    return tradeType > 8 ? tradeType - 8 : tradeType;
}

std::vector<db::FormInput> choosePrintFields(const std::vector<db::FormCard> &cards, bool showAmounts) {
    return sync::fileViewFields(cards, showAmounts);
}

// The first two fields take no row here and the rest go four to a row, rounded up: 7 fields leave
// 5, and (5 + 3) / 4 gives 2 rows.
int printRowCount(int fieldCount) {
    if (fieldCount <= 2) return 0;
    return (fieldCount - 2 + 3) / 4;
}

QStringList sheetTextsOf(const db::FormCard &card, const db::FileItem &item) {
    const bool request = isRequestTrade(item.file.tradeType);
    QStringList texts;
    for (const auto &toggle : card.toggles.items()) {
        if (!toggle) continue;
        const QString group = textOr(toggle->parentKey);
        // Toggles of these two groups are listed without asking whether the file has them chosen.
        if (group == QLatin1String("hashtag") || group == QLatin1String("district")) {
            texts.append(toggleLabel(*toggle, request));
            continue;
        }
        if (toggleChosen(item, *toggle)) texts.append(toggleLabel(*toggle, request));
        // Attached toggles and inputs are examined even when the toggle itself is not chosen.
        for (const auto &attached : toggle->attachedToggles.items()) {
            if (attached && toggleChosen(item, *attached)) texts.append(toggleLabel(*attached, request));
        }
        for (const auto &input : toggle->attachedInputs.items()) {
            if (!input) continue;
            const QString key = textOr(input->key);
            if (textOr(input->parentKey) == QLatin1String("tenant") || key.contains(QLatin1String("price")))
                continue;
            const QString value = sync::fileInfoText(item, key, textOr(input->parentKey));
            bool whole = false;
            const qlonglong number = value.toLongLong(&whole);
            // Only whole numbers above zero are printed: 3 stays, while an empty text, 0 or 2.5 is
            // dropped.
            if (!whole || number <= 0) continue;
            texts.append(sync::inputTitleForTrade(*input, item.file.tradeType) + QLatin1Char(' ') +
                         (input->currency ? formatThousands(value) : value));
        }
    }
    return texts;
}

FilePrintHolder::FilePrintHolder(sync::LocalStore &local, QObject *parent)
    : StateHolder(FilePrintState{}, parent), local_(local) {}

std::vector<db::FormCard> FilePrintHolder::formCardsOf(const db::FileItem &item) const {
    return sync::loadFormCards(local_.entityBox<sync::FormRepository>(), foldedTradeType(item.file.tradeType),
                               item.file.propertyType);
}

void FilePrintHolder::handle(const LoadPrintFile &e) {
    const std::optional<db::File> file =
        sync::findFileByServerId(local_.entityBox<sync::FileRepository>(), e.fileId);
    // A file the store does not hold leaves the page empty.
    if (!file) return;
    const db::FileItem item{*file};
    FilePrintState next = state();
    next.account = sync::currentAccount(local_);
    const std::vector<db::FormCard> cards = formCardsOf(item);
    next.fields = choosePrintFields(cards, next.showAmounts);
    next.fieldCount = int(next.fields.size());
    next.rowCount = printRowCount(next.fieldCount);
    // The copy still holds the cards of an earlier load, which would otherwise be printed again.
    next.cards.clear();
    // The first card gives no sheet texts; it takes part only in the choice of fields above.
    for (std::size_t i = 1; i < cards.size(); ++i) {
        db::FormCard card = cards[i];
        card.sheetTexts = sheetTextsOf(card, item);
        if (!card.sheetTexts.isEmpty()) next.cards.push_back(std::move(card));
    }
    next.logo = ownAssetBytes(kPrintLogoAsset);
    next.file = item;
    next.status = PrintStatus::normal;
    emitState(std::move(next));
}

void FilePrintHolder::handle(const ApplyPrintSettings &e) {
    FilePrintState next = state();
    // Only showAmounts affects which fields are chosen. The form cards are loaded again because
    // the state lacks the first one and those without texts.
    if (e.showAmounts != next.showAmounts && next.file) {
        next.fields = choosePrintFields(formCardsOf(*next.file), e.showAmounts);
        next.fieldCount = int(next.fields.size());
        next.rowCount = printRowCount(next.fieldCount);
    }
    next.showDescription = e.showDescription;
    next.showOwner = e.showOwner;
    next.showAmounts = e.showAmounts;
    next.showAddress = e.showAddress;
    next.showContact = e.showContact;
    emitState(std::move(next));
}

}  // namespace kelvaro::print
