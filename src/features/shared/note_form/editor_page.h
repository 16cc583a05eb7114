#pragma once
// The page of the note and task editors: the form over the record's colour with its title, body
// and colour rows, then a note's quick titles, reminder help and date and time buttons (the date
// picker and the time dialog open when the state asks), or a task's assignee chips and, for a
// manager-level account and an open task, the assign and save buttons. Once saved it leaves.

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "common/widgets/small_controls.h"
#include "features/shared/note_form/editor_holder.h"
#include "features/shared/note_form/note_form_parts.h"

class QGridLayout;
class QScrollArea;
class QVBoxLayout;

namespace kelvaro {
class AppText;
class AppTextField;
class PageScaffold;
class SearchDialog;
}  // namespace kelvaro

namespace kelvaro::note_form {

inline const QString kNewNoteTitle = QStringLiteral("یادداشت جدید");
inline const QString kEditNoteTitle = QStringLiteral("ویرایش یادداشت");
inline const QString kReminderHelp =
    QStringLiteral("تاریخ روز و ساعتی که میخواهید کلوارو این یادداشت را به شما یادآوری کند را تعیین نمایید");
inline const QString kNewTaskTitle = QStringLiteral("وظیفه جدید");
inline const QString kEditTaskTitle = QStringLiteral("ویرایش وظیفه");

// A quick-title button: its text centred on a rounded fill.
class QuickTitleButton : public Tappable {
    Q_OBJECT
public:
    QuickTitleButton(QString text, QWidget *parent = nullptr);
    void setColours(const QColor &fill, const QColor &text);
    QString text() const { return text_; }
    QColor fill() const { return fill_; }
    QColor textColour() const { return textColour_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString text_;
    QColor fill_;
    QColor textColour_;
};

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

// "hh:mm" of the moment's local time of day.
QString reminderTimeText(std::int64_t millis);

class EditorPage : public QWidget {
    Q_OBJECT
public:
    // Sends the start with the route's query text at once.
    EditorPage(EditorKind kind, EditorServices services, const QString &query, QWidget *parent = nullptr);
    ~EditorPage() override;

    EditorHolder *holder() const { return holder_.get(); }
    PageScaffold *scaffold() const { return scaffold_; }
    AppTextField *titleField() const { return fields_.title; }
    AppTextField *bodyField() const { return fields_.body; }
    NoteColorRow *colorRow() const { return fields_.colours; }
    AppButton *saveButton() const { return save_; }
    NoteFormColumn *form() const { return form_; }
    // The dialog or sheet the last date, time or assign status opened (none once it closed).
    SearchDialog *openPicker() const;

    // A note's.
    QuickTitleButton *quickTitle(int index) const { return quick_[std::size_t(index)]; }
    AppButton *dateButton() const { return date_; }
    AppButton *timeButton() const { return time_; }

    // A task's.
    const std::vector<AssigneeChip *> &chips() const { return chips_; }
    QScrollArea *chipArea() const { return chipArea_; }
    AppButton *assignButton() const { return assign_; }

private:
    void addQuickTitles(QVBoxLayout *column);
    void addReminderRows(QVBoxLayout *column);
    void addAssigneeRows(QVBoxLayout *column);
    void stateChanged();
    void render(const EditorState &state);
    void renderChips(const EditorState &state, const QColor &page);
    void openDatePicker(const EditorState &state);
    void openTimeDialog(const EditorState &state);
    void openAssigneePicker(const EditorState &state);

    std::unique_ptr<EditorHolder> holder_;
    PageScaffold *scaffold_ = nullptr;
    NoteFormColumn *form_ = nullptr;
    NoteFields fields_;
    AppButton *save_ = nullptr;
    TextControllerRef titleBound_;
    QPointer<SearchDialog> picker_;
    bool left_ = false;

    std::array<QuickTitleButton *, 6> quick_{};
    AppButton *date_ = nullptr;
    AppButton *time_ = nullptr;

    QScrollArea *chipArea_ = nullptr;
    QWidget *chipBox_ = nullptr;
    QGridLayout *chipGrid_ = nullptr;
    std::vector<AssigneeChip *> chips_;
    AppButton *assign_ = nullptr;
};

}  // namespace kelvaro::note_form
