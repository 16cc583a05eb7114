#pragma once
// The print page's state holder: loads the file with its form cards and applies the sheet
// settings. Nothing it does is stored; the settings live as long as the page.

#include <QStringList>
#include <vector>

#include "common/state_holder.h"
#include "data/sync/local_store.h"
#include "features/print/print_state.h"

namespace kelvaro::print {

// Trade codes 5 to 8 and their archived 13 to 16.
bool isRequestTrade(std::int64_t tradeType);
// The trade code less 8 above 8.
std::int64_t foldedTradeType(std::int64_t tradeType);

// The first card's inputs without the district, customer, guard and code groups, the address
// and city keys, and the price group unless amounts are shown. No card: none.
std::vector<db::FormInput> choosePrintFields(const std::vector<db::FormCard> &cards, bool showAmounts);
// ⌈(fieldCount − 2) ÷ 4⌉, never below 0.
int printRowCount(int fieldCount);
// The texts a feature card prints for the file: its chosen toggles and attached toggles, its
// hashtag and district labels, and its attached inputs holding a whole number above 0.
QStringList sheetTextsOf(const db::FormCard &card, const db::FileItem &item);

class FilePrintHolder
    : public StateHolder<FilePrintHolder, FilePrintState, LoadPrintFile, ApplyPrintSettings> {
    Q_OBJECT
public:
    explicit FilePrintHolder(sync::LocalStore &local, QObject *parent = nullptr);

    void handle(const LoadPrintFile &e);
    void handle(const ApplyPrintSettings &e);

private:
    std::vector<db::FormCard> formCardsOf(const db::FileItem &item) const;

    sync::LocalStore &local_;
};

}  // namespace kelvaro::print
