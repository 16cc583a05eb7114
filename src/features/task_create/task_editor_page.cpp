#include "features/task_create/task_editor_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/color_utils.h"
#include "common/navigation.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/titled_page.h"
#include "common/widgets/multi_select_sheet.h"
#include "common/widgets/palette.h"
#include "common/widgets/text_fields.h"
#include "features/shared/note_form/note_form_parts.h"
#include "features/task_create/assignee_picker.h"

namespace kelvaro::task_create {

namespace {

const QString kSubmit = QStringLiteral("ثبت");
const QString kAssignTo = QStringLiteral("اختصاص به");
constexpr int kChipRows = 3;
constexpr int kChipGap = 3;

}  // namespace

// ---- AssigneeChip ---------------------------------------------------------------------------

AssigneeChip::AssigneeChip(const db::User &user, const QColor &colour, std::function<void()> onRemove,
                           QWidget *parent)
    : QWidget(parent), fill_(note_form::scaledColor(colour, 0.9)) {
    setObjectName(QStringLiteral("assigneeChip"));
    const QColor contrast = noteContrastColor(colorToHexString(colour, false));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 12, 2);
    row->setSpacing(10);
    RoundIconButtonOptions close;
    close.onTap = std::move(onRemove);
    close.radius = 15;
    close.width = 30;
    close.height = 30;
    close.colour = contrast;
    close.icon = AppIcon::close;
    close.iconSize = 18;
    close.iconColour = Qt::white;
    close_ = new RoundIconButton(close, this);
    close_->setObjectName(QStringLiteral("assigneeRemove"));
    row->addWidget(close_);
    TextOptions t;
    t.size = 20;
    t.colour = contrast;
    t.maxLines = 1;
    name_ = new AppText(user.fullName.value_or(QString()), t, this);
    name_->setObjectName(QStringLiteral("assigneeName"));
    row->addWidget(name_);
    setFixedHeight(38);
}

void AssigneeChip::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.fillPath(shape, fill_);
}

// ---- TaskEditorPage -------------------------------------------------------------------------

TaskEditorPage::TaskEditorPage(TaskEditorServices services, const QString &query, QWidget *parent)
    : QWidget(parent), holder_(std::make_unique<TaskEditorStateHolder>(std::move(services))) {
    setObjectName(QStringLiteral("taskEditorPage"));
    setLayoutDirection(Qt::RightToLeft);
    holder_->add(TaskEditorStarted{query});
    const TaskEditorState &s = holder_->state();

    form_ = new note_form::NoteFormColumn;
    auto *column = new QVBoxLayout(form_->column());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    fields_ = note_form::addNoteFields(column, form_->column(), this,
                                       {QStringLiteral("وظیفه"), QStringLiteral("task"), &titleBound_,
                                        [this](const QColor &c) { holder_->add(TaskColorChosen{c}); }});

    TextOptions label;
    label.size = 20;
    label.alignment = Qt::AlignCenter;
    auto *assignLabel = new AppText(kAssignTo, label, form_->column());
    assignLabel->setObjectName(QStringLiteral("taskAssignLabel"));
    column->addWidget(assignLabel);

    chipArea_ = new QScrollArea(form_->column());
    chipArea_->setObjectName(QStringLiteral("taskChipArea"));
    chipArea_->setFixedHeight(120);
    chipArea_->setFrameShape(QFrame::NoFrame);
    chipArea_->setWidgetResizable(true);
    chipArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipArea_->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    chipBox_ = new QWidget;
    auto *chipLine = new QHBoxLayout(chipBox_);
    chipLine->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QWidget(chipBox_);
    chipGrid_ = new QGridLayout(grid);
    chipGrid_->setContentsMargins(0, 0, 0, 0);
    chipGrid_->setSpacing(kChipGap);
    chipLine->addWidget(grid, 0, Qt::AlignTop);
    chipLine->addStretch(1);
    chipArea_->setWidget(chipBox_);
    column->addWidget(chipArea_);

    AppButtonOptions assign;
    assign.height = 55;
    assign.text = kAssigneePickerTitle;
    assign.onTap = [this] { holder_->add(AssigneePickerRequested{}); };
    assign_ = new AppButton(assign, form_->column());
    assign_->setObjectName(QStringLiteral("taskAssignButton"));
    column->addWidget(assign_);

    AppButtonOptions save;
    save.height = 55;
    save.text = kSubmit;
    save.onTap = [this] { holder_->add(TaskSaveRequested{}); };
    save_ = new AppButton(save, form_->column());
    save_->setObjectName(QStringLiteral("taskSaveButton"));
    column->addWidget(save_);
    column->addStretch(1);

    scaffold_ = fillWithTitledPage(this, s.taskId ? kEditTaskTitle : kNewTaskTitle, AppIcon::notebookCheck,
                                   form_);

    connect(holder_.get(), &StateHolderBase::stateChanged, this, &TaskEditorPage::stateChanged);
    render(s);
}

SearchDialog *TaskEditorPage::openPicker() const {
    return picker_.data();
}

TaskEditorPage::~TaskEditorPage() {
    if (holder_) holder_->close();
}

void TaskEditorPage::stateChanged() {
    const TaskEditorState &s = holder_->state();
    switch (s.status) {
        case TaskCreateStatus::open:
        case TaskCreateStatus::normal:
            render(s);
            break;
        case TaskCreateStatus::assign:
            openAssigneePicker(s);
            break;
        case TaskCreateStatus::close:
            if (!left_) {
                left_ = true;
                closeHostingPage(this);
            }
            break;
    }
}

void TaskEditorPage::openAssigneePicker(const TaskEditorState &state) {
    // The sheet ticks this list; only its submit hands the ticks back.
    auto options = std::make_shared<SelectOptions>(assigneeOptions(state.agencyUsers, state.assignees));
    QPointer<TaskEditorStateHolder> holder(holder_.get());
    const std::vector<db::User> users = state.agencyUsers;
    MultiSelectSheet sheet;
    sheet.options = options;
    sheet.title = kAssigneePickerTitle;
    sheet.icon = AppIcon::accountMultiple;
    sheet.offerSelectAll = true;
    sheet.singleChoice = false;
    sheet.onSubmit = [holder, options, users] {
        if (holder) holder->add(AssigneesChosen{tickedAssignees(*options, users)});
    };
    picker_ = showMultiSelectSheet(std::move(sheet), this);
}

void TaskEditorPage::render(const TaskEditorState &s) {
    const bool started = s.status != TaskCreateStatus::open;
    const QColor page = started ? s.color : QColor(0xFF, 0xFF, 0xFF);
    form_->setPageColor(page);
    if (s.titleController != titleBound_) {
        titleBound_.reset();
        fields_.title->setText(s.titleController ? s.titleController->text : QString());
        titleBound_ = s.titleController;
    }
    fields_.bodyBinding->bind(s.bodyController);
    fields_.colours->setSelectedColor(s.color);

    for (AssigneeChip *chip : chips_) chip->deleteLater();
    chips_.clear();
    clearLayout(chipGrid_, LayoutWidgets::keep);
    QPointer<TaskEditorStateHolder> holder(holder_.get());
    for (std::size_t i = 0; i < s.assignees.size(); ++i) {
        const db::User user = s.assignees[i];
        auto *chip = new AssigneeChip(user, page, [holder, user] {
            if (holder) holder->add(AssigneeRemoved{user});
        }, chipGrid_->parentWidget());
        chipGrid_->addWidget(chip, int(i) % kChipRows, int(i) / kChipRows, Qt::AlignRight | Qt::AlignVCenter);
        chips_.push_back(chip);
    }

    const bool buttons = mayAssignAndSave(s);
    assign_->setVisible(buttons);
    save_->setVisible(buttons);
    save_->setBusy(s.saving);
}

}  // namespace kelvaro::task_create
