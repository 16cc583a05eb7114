#pragma once
// The note and task cards of the notes page, the text runs that turn "#" and digits into file
// links, and what opens from a card: the editors, the task menu, the completion dialog, the
// delete confirmations and the people dialogs.

#include <QColor>
#include <QLabel>
#include <QString>
#include <vector>

#include "common/widgets/small_controls.h"
#include "features/notes/notes_holder.h"

namespace kelvaro {
class PersonAvatar;
class SearchDialog;
}  // namespace kelvaro

namespace kelvaro::notes {

inline const QString kDeleteNoteMessage = QStringLiteral("بعد از حذف یادداشت ،قادر به برگرداندن آن نخواهید بود!");
inline const QString kDeleteTaskMessage = QStringLiteral("بعد از حذف وظیفه ،قادر به برگرداندن آن نخواهید بود!");
inline const QString kDoneDialogTitle = QStringLiteral("تایید اتمام وظیفه");
inline const QString kAssignedToTitle = QStringLiteral("اختصاص داده شده به");
inline const QString kDoneByTitle = QStringLiteral("انجام شده توسط");
inline const QString kDescriptionLabel = QStringLiteral("توضیحات");
inline const QString kMenuEdit = QStringLiteral("ویرایش");
inline const QString kMenuDelete = QStringLiteral("حذف");
inline const QString kMenuDone = QStringLiteral("تایید اتمام");
inline constexpr int kTaskMenuWidth = 170;

struct CodeRun {
    QString text;
    bool link = false;
    friend bool operator==(const CodeRun &, const CodeRun &) = default;
};

// The text with ASCII digits, cut from its start into plain runs and "#"-and-digits link runs.
std::vector<CodeRun> codeLinkSpans(const QString &text);
// The runs as rich text with every run's characters escaped; a link's address is "code:" and
// the run without its "#".
QString codeLinkHtml(const std::vector<CodeRun> &runs, const QColor &plain, const QColor &link);
// Opens the details of the file with that code when the signed-in user may see it (the holder
// looks it up); false else.
bool openFileByCode(QWidget *from, NotesStateHolder &holder, const QString &code);

// The JSON text of the note editor's arguments for the note the card shows.
QString noteEditArgs(const db::Note &note, std::int64_t nowMillis);
// A new note's: the colour a note without colour shows, and the moment.
QString newNoteArgs(std::int64_t nowMillis);

// Opens the route with a result callback that sends the returned record to the holder as a
// saved item (with the index for an edited card); a result of another kind sends nothing.
bool openNoteEditor(QWidget *from, NotesStateHolder *holder, const QString &args, std::optional<int> index);
bool openTaskEditor(QWidget *from, NotesStateHolder *holder, const QString &args, std::optional<int> index);

// A body text with its file links.
class CodeLinkText : public QLabel {
    Q_OBJECT
public:
    CodeLinkText(const QString &text, NotesStateHolder *holder, QWidget *parent = nullptr);
    const std::vector<CodeRun> &runs() const { return runs_; }

private:
    std::vector<CodeRun> runs_;
};

// The date box of a card: an optional icon and a date, in the card's colour on the title colour.
class DateChip : public QWidget {
    Q_OBJECT
public:
    DateChip(AppIcon icon, QString text, QColor fill, QColor ink, QWidget *parent = nullptr);
    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    AppIcon icon_;
    QString text_;
    QColor fill_;
    QColor ink_;
};

class CardFrame : public Tappable {
    Q_OBJECT
public:
    CardFrame(QColor background, QWidget *parent = nullptr);
    QColor background() const { return background_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor background_;
};

struct CardContext {
    NotesStateHolder *holder = nullptr;
};

class NoteCard : public CardFrame {
    Q_OBJECT
public:
    NoteCard(const db::Note &note, int index, CardContext context, QWidget *parent = nullptr);
    const db::Note &note() const { return note_; }
    // The delete confirmation (the long press and the secondary click open it too).
    void askDelete();

private:
    db::Note note_;
    int index_;
    CardContext context_;
};

class TaskCard : public CardFrame {
    Q_OBJECT
public:
    TaskCard(const db::Task &task, int index, const sync::AccountScope &account, CardContext context,
             QWidget *parent = nullptr);
    const db::Task &task() const { return task_; }
    Tappable *menuButton() const { return menu_; }
    Tappable *doneByButton() const { return doneBy_; }
    Tappable *assigneesButton() const { return assignees_; }
    int assigneePictures() const { return pictures_; }
    // The menu entries an account gets for an open task.
    static QStringList menuLabels(bool managerLevel);
    void openMenu();
    void askDelete();
    void askDone();
    SearchDialog *showAssigned();
    SearchDialog *showDoneBy();

private:
    db::Task task_;
    int index_;
    bool managerLevel_;
    CardContext context_;
    Tappable *menu_ = nullptr;
    Tappable *doneBy_ = nullptr;
    Tappable *assignees_ = nullptr;
    int pictures_ = 0;
};

// The people dialog of a task: one row per user, then the description when there is one.
SearchDialog *showTaskPeopleDialog(QWidget *context, const QString &title, const std::vector<db::User> &users,
                                   const std::optional<QString> &description);

}  // namespace kelvaro::notes
