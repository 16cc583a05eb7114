#include "features/task_create/task_editor_holder.h"

#include <QPointer>
#include <algorithm>
#include <stdexcept>

#include "common/color_utils.h"
#include "common/widgets/palette.h"
#include "data/sync/account_members.h"
#include "data/sync/notes/note_form_args.h"
#include "data/sync/repositories.h"

namespace kelvaro::task_create {

bool mayAssignAndSave(const TaskEditorState &state) {
    return !state.done && state.account && sync::isManagerLevel(*state.account);
}

TaskEditorStateHolder::TaskEditorStateHolder(TaskEditorServices services, QObject *parent)
    : StateHolder(TaskEditorState{}, parent),
      services_(std::move(services)),
      tasks_(std::make_shared<sync::TaskService>(*services_.local, *services_.hub)) {}

TaskEditorState TaskEditorStateHolder::withStatus(TaskCreateStatus status) const {
    TaskEditorState next = state();
    next.status = status;
    return next;
}

void TaskEditorStateHolder::handle(const TaskEditorStarted &e) {
    const Json args = Json::parse(e.query.toStdString(), nullptr, false);
    if (!args.is_object()) throw std::runtime_error("task editor: the query is not a JSON object");
    const std::optional<db::Id> taskId = sync::TaskFormArgs::fromJson(args).note_id;
    sync::AccountScope account = sync::currentAccount(*services_.local);
    const std::optional<db::User> managing = sync::managingAccountOf(account.account);
    std::vector<db::User> users;
    if (managing) users = sync::membersOfAccount(*services_.local, *managing);
    std::optional<db::Task> task;
    if (taskId) task = tasks_->loadTask(*taskId);

    TaskEditorState next = withStatus(TaskCreateStatus::normal);
    next.account = std::move(account);
    next.taskId = taskId;
    next.color = noteThemeColor(normalizeNoteColor(task ? task->color : std::nullopt));
    next.titleController = std::make_shared<TextController>(task ? task->title.value_or(QString()) : QString());
    next.bodyController = std::make_shared<TextController>(task ? task->body.value_or(QString()) : QString());
    next.assignees.clear();
    if (task)
        for (const auto &u : task->assignedTo.items())
            if (u) next.assignees.push_back(*u);
    next.agencyUsers = std::move(users);
    next.done = task && task->isDone;
    emitState(std::move(next));
}

void TaskEditorStateHolder::handle(const TaskColorChosen &e) {
    TaskEditorState next = withStatus(TaskCreateStatus::normal);
    next.color = e.color;
    emitState(std::move(next));
}

void TaskEditorStateHolder::handle(const AssigneePickerRequested &) {
    emitState(withStatus(TaskCreateStatus::assign));
}

void TaskEditorStateHolder::handle(const AssigneesChosen &e) {
    TaskEditorState next = withStatus(TaskCreateStatus::normal);
    next.assignees = e.users;
    emitState(std::move(next));
}

void TaskEditorStateHolder::handle(const AssigneeRemoved &e) {
    TaskEditorState next = withStatus(TaskCreateStatus::normal);
    auto &list = next.assignees;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const db::User &u) { return u.id == e.user.id; }),
               list.end());
    emitState(std::move(next));
}

QCoro::Task<> TaskEditorStateHolder::handle(const TaskSaveRequested &) {
    const TaskEditorState &now = state();
    if (now.saving || now.status == TaskCreateStatus::open || now.status == TaskCreateStatus::close) co_return;
    const QString title = now.titleController ? now.titleController->text : QString();
    const QString body = now.bodyController ? now.bodyController->text : QString();
    const QString colour = colorToHexString(now.color, false);
    QStringList assigned;
    for (const db::User &u : now.assignees) assigned << u.serverId.value_or(QString());
    const std::optional<db::Id> taskId = now.taskId;
    // Normal, so a picker dismissed before the press does not open again.
    TaskEditorState busy = withStatus(TaskCreateStatus::normal);
    busy.saving = true;
    emitState(busy);

    QPointer<TaskEditorStateHolder> self(this);
    auto tasks = tasks_;
    auto save = tasks->saveTask(assigned, body, colour, taskId, title);
    const std::optional<db::Task> stored = co_await std::move(save);
    if (!self) co_return;
    TaskEditorState next = state();
    next.saving = false;
    if (!stored) {
        emitState(std::move(next));
        co_return;
    }
    if (services_.deliverResult) services_.deliverResult(QVariant::fromValue(*stored));
    next.status = TaskCreateStatus::close;
    emitState(std::move(next));
}

}  // namespace kelvaro::task_create
