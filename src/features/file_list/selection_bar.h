#pragma once
// SelectionBar: the bar a binder's list shows while files are selected. The batch buttons the
// list's status and the user's role allow (right to left), the count of selected files and a
// close button; each button asks its question where one is due and sends one holder event.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

#include "features/file_list/file_list_holder.h"

namespace kelvaro {
class AppText;
class Tappable;
}  // namespace kelvaro

namespace kelvaro::file_list {

// The button names in their order for the list's status and the account's role; none without
// an account.
QStringList selectionBarButtons(const FileListState &state);
// The server ids of the selected files, in list order (the empty text for a file without one).
QStringList selectedFileIds(const FileListState &state);

struct SelectionBarHost {
    std::function<void(FileListStateHolder::Event)> send;
    // The holder's state when a button's step sends (after a question, a date, a page).
    std::function<FileListState()> state;
    sync::LocalStore *local = nullptr;
};

class SelectionBar : public QWidget {
    Q_OBJECT
public:
    explicit SelectionBar(SelectionBarHost host, QWidget *parent = nullptr);
    void showState(const FileListState &state);
    Tappable *button(const QString &name) const;
    Tappable *closeButton() const { return close_; }
    QString countText() const;
    // What a tap on the named button does.
    void run(const QString &name);

private:
    SelectionBarHost host_;
    QWidget *buttons_ = nullptr;
    std::map<QString, Tappable *> byName_;
    AppText *count_ = nullptr;
    Tappable *close_ = nullptr;
    QStringList shownNames_;
};

}  // namespace kelvaro::file_list
