#pragma once
// The state holder of the member editor: the member's type and rights, and for a new member
// the steps through the binders and cabinets it may see, then the submit that stores the
// member and hands it to the opener.

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "common/state_holder.h"
#include "common/widgets/multi_select_sheet.h"
#include "data/db/agency_rights.h"
#include "data/sync/agency_service.h"
#include "features/agent/agency_user_form.h"

namespace kelvaro::agent {

enum class AgencyUserEditorStatus { open, normal, close };

inline constexpr int kEditorStepCount = 3;
inline constexpr int kStepSlideMs = 400;

// The page view of the three steps as the holder drives it: the page it stands on, and the
// view's animation hook (the page attaches it).
class EditorPager {
public:
    int page() const { return page_; }
    int lastDurationMs() const { return lastDurationMs_; }
    void animateTo(int page, int durationMs) {
        page_ = page;
        lastDurationMs_ = durationMs;
        if (onAnimate) onAnimate(page, durationMs);
    }
    std::function<void(int page, int durationMs)> onAnimate;

private:
    int page_ = 0;
    int lastDurationMs_ = 0;
};

// One row of the binder and cabinet lists; the payload is the server id (an empty text when
// it has none). The full and the shown list share these objects, so a tick shows in both.
using EditorOption = std::shared_ptr<SelectOption>;

struct AgencyUserEditorState {
    AgencyUserEditorStatus status = AgencyUserEditorStatus::open;
    bool isEditing = false;
    db::AgencyUserType userType = db::AgencyUserType::agent;
    std::int64_t access = 0;
    QString image;
    QString fullName;
    QString mobile;
    QString agentId;
    std::shared_ptr<EditorPager> pager;
    int step = 0;
    std::vector<EditorOption> binders;
    std::vector<EditorOption> cabinets;
    std::vector<EditorOption> shownBinders;
    std::vector<EditorOption> shownCabinets;
    bool allBindersChosen = false;
    bool allCabinetsChosen = false;
};

QString optionId(const EditorOption &option);
// The options, in order, whose title contains the text (plain, case and digits as typed).
std::vector<EditorOption> filterOptions(const std::vector<EditorOption> &options, const QString &text);
// The ids of the chosen options in list order.
QStringList chosenOptionIds(const std::vector<EditorOption> &options);

struct LoadEditor {
    QString query;
};
struct ChooseUserType {
    db::AgencyUserType type = db::AgencyUserType::agent;
};
struct ToggleRight {
    db::AgencyAccessRight right = db::AgencyAccessRight::add;
    bool ticked = false;
};
struct GoToStep {
    int step = 0;
};
struct SearchOptions {
    QString text;
};
struct ChooseAllOptions {
    bool value = false;
};
struct SubmitUser {};

class AgencyUserEditorHolder
    : public StateHolder<AgencyUserEditorHolder, AgencyUserEditorState, LoadEditor, ChooseUserType, ToggleRight,
                         GoToStep, SearchOptions, ChooseAllOptions, SubmitUser> {
    Q_OBJECT
public:
    // Hands the stored member (a db::User) to the opener's slot; false when nothing waits there.
    using DeliverResult = std::function<bool(const QVariant &)>;

    // Loads the editor with the route's query text.
    AgencyUserEditorHolder(ApiHub &hub, sync::LocalStore &local, QString query, DeliverResult deliver,
                           QObject *parent = nullptr);

    void handle(const LoadEditor &e);
    void handle(const ChooseUserType &e);
    void handle(const ToggleRight &e);
    void handle(const GoToStep &e);
    void handle(const SearchOptions &e);
    void handle(const ChooseAllOptions &e);
    QCoro::Task<> handle(const SubmitUser &e);

    // A submit is on its way to the service.
    bool submitting() const { return submitting_; }

private:
    ApiHub *hub_;
    sync::LocalStore *local_;
    DeliverResult deliver_;
    bool submitting_ = false;
};

}  // namespace kelvaro::agent
