#pragma once
// The print page's state and events: the file, the inputs of its field rows, the feature cards
// with their sheet texts, the five sheet settings (all on when the page opens) and the logo.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"

namespace kelvaro::print {

enum class PrintStatus { open, normal };

struct FilePrintState {
    PrintStatus status = PrintStatus::open;
    std::optional<sync::AccountScope> account;
    std::optional<db::FileItem> file;
    // The first form card's inputs the sheet's field rows show, in card order.
    std::vector<db::FormInput> fields;
    // The cards after the first with sheet texts, in form order.
    std::vector<db::FormCard> cards;
    int fieldCount = 0;
    // Field rows after the first.
    int rowCount = 0;
    bool showDescription = true;
    bool showOwner = true;
    bool showAmounts = true;
    bool showAddress = true;
    bool showContact = true;
    // The logo's bytes; empty when the application has none.
    QByteArray logo;
};

struct LoadPrintFile {
    QString fileId;
};

struct ApplyPrintSettings {
    bool showDescription = true;
    bool showOwner = true;
    bool showAmounts = true;
    bool showAddress = true;
    bool showContact = true;
};

inline const QString kPrintLogoAsset = QStringLiteral("assets/image/general/img_logo_type.png");

}  // namespace kelvaro::print
