#pragma once
// The page of the route `task_create`: the task editor's form over the task's colour, the
// assignee chips, and for a manager-level account and an open task the assign and save buttons.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "common/widgets/small_controls.h"
#include "features/shared/note_form/note_form_parts.h"
#include "features/task_create/task_editor_holder.h"

class QGridLayout;
class QScrollArea;

namespace kelvaro {
class AppText;
class AppTextField;
class PageScaffold;
class SearchDialog;
}  // namespace kelvaro

namespace kelvaro::note_form {
class BodyFieldBinding;
class NoteColorRow;
class NoteFormColumn;
}  // namespace kelvaro::note_form

namespace kelvaro::task_create {

inline const QString kNewTaskTitle = QStringLiteral("وظیفه جدید");
inline const QString kEditTaskTitle = QStringLiteral("ویرایش وظیفه");

// One assignee: a round close button and the user's name on the task's colour.
class AssigneeChip : public QWidget {
    Q_OBJECT
public:
    AssigneeChip(const db::User &user, const QColor &colour, std::function<void()> onRemove,
                 QWidget *parent = nullptr);
    RoundIconButton *closeButton() const { return close_; }
    AppText *nameView() const { return name_; }
    QColor fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor fill_;
    RoundIconButton *close_;
    AppText *name_;
};

class TaskEditorPage : public QWidget {
    Q_OBJECT
public:
    TaskEditorPage(TaskEditorServices services, const QString &query, QWidget *parent = nullptr);
    ~TaskEditorPage() override;

    TaskEditorStateHolder *holder() const { return holder_.get(); }
    PageScaffold *scaffold() const { return scaffold_; }
    AppTextField *titleField() const { return fields_.title; }
    AppTextField *bodyField() const { return fields_.body; }
    note_form::NoteColorRow *colorRow() const { return fields_.colours; }
    const std::vector<AssigneeChip *> &chips() const { return chips_; }
    QScrollArea *chipArea() const { return chipArea_; }
    AppButton *assignButton() const { return assign_; }
    AppButton *saveButton() const { return save_; }
    note_form::NoteFormColumn *form() const { return form_; }
    SearchDialog *openPicker() const;

private:
    void stateChanged();
    void render(const TaskEditorState &state);
    void openAssigneePicker(const TaskEditorState &state);

    std::unique_ptr<TaskEditorStateHolder> holder_;
    PageScaffold *scaffold_ = nullptr;
    note_form::NoteFormColumn *form_ = nullptr;
    note_form::NoteFields fields_;
    QScrollArea *chipArea_ = nullptr;
    QWidget *chipBox_ = nullptr;
    QGridLayout *chipGrid_ = nullptr;
    std::vector<AssigneeChip *> chips_;
    AppButton *assign_ = nullptr;
    AppButton *save_ = nullptr;
    TextControllerRef titleBound_;
    QPointer<SearchDialog> picker_;
    bool left_ = false;
};

}  // namespace kelvaro::task_create
