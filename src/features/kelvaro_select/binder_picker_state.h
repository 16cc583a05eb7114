#pragma once
// The binder chooser of one cabinet: every binder of the account and a ready-made one for each
// trade and property kind it lacks, in four tabs, ticked for the cabinet and saved in one call.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "common/text_controller.h"
#include "data/sync/query/binder_choices.h"

namespace kelvaro::kelvaro_select {

using sync::archiveKind;
using sync::CabinetBinderChoices;
using sync::kCabinetBinderKindTitles;
using sync::KelvaroListItem;
using sync::offerKind;
using sync::personalKind;
using sync::requestKind;

enum class CabinetBinderPickerStatus { open, normal, close };

struct CabinetBinderPickerState {
    CabinetBinderPickerStatus status = CabinetBinderPickerStatus::open;
    int kind = offerKind;
    // The tiles tick their binders in place (`selected`), so every state of one page shares it.
    std::shared_ptr<CabinetBinderChoices> choices = std::make_shared<CabinetBinderChoices>();
    // Indices into allItems: the chosen tab's items that match the search text.
    std::vector<int> shownItems;
    std::optional<db::Shelves> cabinet;
    TextControllerRef searchController;
    // A save is running; another one waits for it to end.
    bool saving = false;

    const std::vector<KelvaroListItem> &allItems() const { return choices->allItems; }
};

struct CabinetBinderPickerStarted {
    QString shelfId;
};
struct CabinetBinderKindChosen {
    int kind = 0;
};
struct CabinetBinderSearchChanged {};
struct CabinetBindersSaveRequested {};
struct CabinetBinderDeleteRequested {
    QString binderServerId;
};

}  // namespace kelvaro::kelvaro_select
