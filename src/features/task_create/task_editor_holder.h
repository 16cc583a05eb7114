#pragma once
// TaskEditorStateHolder: the state holder of the route `task_create`. It reads the signed-in
// account, the agency's users and the task when it starts, keeps the colour and the assignees,
// and saves through TaskService; the stored task goes to the opener, then the state closes the
// page.
//
//   TaskEditorStateHolder holder({&local, &hub, deliver});
//   holder.add(TaskEditorStarted{query});

#include <QVariant>
#include <functional>
#include <memory>

#include "common/state_holder.h"
#include "data/sync/notes/note_task_service.h"
#include "features/task_create/task_editor_state.h"

namespace kelvaro::task_create {

struct TaskEditorServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    // Hands the stored task (a db::Task in the variant) to whoever waits for this page's result.
    std::function<void(const QVariant &)> deliverResult;
};

class TaskEditorStateHolder
    : public StateHolder<TaskEditorStateHolder, TaskEditorState, TaskEditorStarted, TaskColorChosen,
                         AssigneePickerRequested, AssigneesChosen, AssigneeRemoved, TaskSaveRequested> {
    Q_OBJECT
public:
    explicit TaskEditorStateHolder(TaskEditorServices services, QObject *parent = nullptr);

    void handle(const TaskEditorStarted &e);
    void handle(const TaskColorChosen &e);
    void handle(const AssigneePickerRequested &);
    void handle(const AssigneesChosen &e);
    void handle(const AssigneeRemoved &e);
    QCoro::Task<> handle(const TaskSaveRequested &);

private:
    TaskEditorState withStatus(TaskCreateStatus status) const;

    TaskEditorServices services_;
    std::shared_ptr<sync::TaskService> tasks_;
};

}  // namespace kelvaro::task_create
