#pragma once
// The cabinet editor's state and events: the name, board colour and style of a cabinet, and
// for a new cabinet of an agency with members the members ticked to use it.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/text_controller.h"
#include "data/db/entities.h"

namespace kelvaro::shelves {

enum class CabinetEditorStatus { open, normal, close };

struct CabinetEditorState {
    CabinetEditorStatus status = CabinetEditorStatus::open;
    TextControllerRef nameController;
    std::int64_t boardColor = 3;
    std::int64_t style = 2;
    std::optional<db::Id> shelfId;
    bool showUserStep = true;
    // The members carry their tick in `selected`; shownUsers are indices into allUsers.
    std::vector<db::User> allUsers;
    std::vector<int> shownUsers;
    bool allSelected = false;
    bool firstCabinet = false;
    bool submitting = false;
};

inline constexpr int kCabinetStyles = 14;
inline constexpr int kBoardColours = 7;

struct CabinetEditorStarted {
    QString query;
};
struct CabinetBoardColorChosen {
    std::int64_t color = 3;
};
struct CabinetStyleChosen {
    std::int64_t style = 3;
};
struct CabinetSubmitRequested {};
struct CabinetUserToggled {
    db::Id userId = 0;
    bool selected = false;
};
struct CabinetAllUsersToggled {
    bool selected = false;
};
struct CabinetUserSearchChanged {
    QString text;
};

inline const QString kCabinetNameMissing = QStringLiteral("لطفا نام کمد را انتخاب نمایید!");
inline const QString kFirstCabinetNeeded = QStringLiteral("برای کار با کلوارو به حداقل یک کمد احتیاج دارید.");
inline const QString kNewCabinetTitle = QStringLiteral("کمد جدید");

}  // namespace kelvaro::shelves
