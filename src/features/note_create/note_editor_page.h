#pragma once
// The page of the route `note_create`: the note editor's form over the note's colour, the date
// picker and the time dialog when the state asks for them, and the way out once saved.

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "common/widgets/small_controls.h"
#include "features/shared/note_form/note_form_parts.h"
#include "features/note_create/note_editor_holder.h"

namespace kelvaro {
class AppTextField;
class PageScaffold;
class SearchDialog;
}  // namespace kelvaro

namespace kelvaro::note_form {
class BodyFieldBinding;
class NoteColorRow;
class NoteFormColumn;
}  // namespace kelvaro::note_form

namespace kelvaro::note_create {

inline const QString kNewNoteTitle = QStringLiteral("یادداشت جدید");
inline const QString kEditNoteTitle = QStringLiteral("ویرایش یادداشت");
inline const QString kReminderHelp =
    QStringLiteral("تاریخ روز و ساعتی که میخواهید کلوارو این یادداشت را به شما یادآوری کند را تعیین نمایید");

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

// "hh:mm" of the moment's local time of day.
QString reminderTimeText(std::int64_t millis);

class NoteEditorPage : public QWidget {
    Q_OBJECT
public:
    // Sends the start with the route's query text at once.
    NoteEditorPage(NoteEditorServices services, const QString &query, QWidget *parent = nullptr);
    ~NoteEditorPage() override;

    NoteEditorStateHolder *holder() const { return holder_.get(); }
    PageScaffold *scaffold() const { return scaffold_; }
    QuickTitleButton *quickTitle(int index) const { return quick_[std::size_t(index)]; }
    AppTextField *titleField() const { return fields_.title; }
    AppTextField *bodyField() const { return fields_.body; }
    note_form::NoteColorRow *colorRow() const { return fields_.colours; }
    AppButton *dateButton() const { return date_; }
    AppButton *timeButton() const { return time_; }
    AppButton *saveButton() const { return save_; }
    note_form::NoteFormColumn *form() const { return form_; }
    // The dialog or sheet the last date or time status opened (none once it closed).
    SearchDialog *openPicker() const;

private:
    void stateChanged();
    void render(const NoteEditorState &state);
    void openTimeDialog(const NoteEditorState &state);

    std::unique_ptr<NoteEditorStateHolder> holder_;
    PageScaffold *scaffold_ = nullptr;
    note_form::NoteFormColumn *form_ = nullptr;
    std::array<QuickTitleButton *, 6> quick_{};
    note_form::NoteFields fields_;
    AppButton *date_ = nullptr;
    AppButton *time_ = nullptr;
    AppButton *save_ = nullptr;
    TextControllerRef titleBound_;
    QPointer<SearchDialog> picker_;
    bool left_ = false;
};

}  // namespace kelvaro::note_create
