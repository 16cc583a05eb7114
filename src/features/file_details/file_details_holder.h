#pragma once
// FileDetailsStateHolder: the state holder of the route `file_details`. It rebuilds the list the
// opening file list showed (same loader, same order, the pages the list had loaded), finds the
// tapped file, follows the page the pager rests on and runs the file actions through FileService.
//
//   FileDetailsStateHolder holder({&local, &hub, toast});
//   holder.add(FileDetailsStarted{paramsJsonText});

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "common/enums.h"
#include "common/state_holder.h"
#include "common/widgets/toast.h"
#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"
#include "features/shared/routes/file_routes.h"
#include "data/sync/local_store.h"
#include "features/file_details/file_details_routines.h"
#include "features/shared/file_batch_action.h"

namespace kelvaro {
class ApiHub;
}

namespace kelvaro::file_details {

// gone: the tapped file is no longer stored; the page says so instead of showing another file.
enum class FileDetailsStatus { normal, open, removed, gone };

struct FileDetailsState {
    FileDetailsStatus status = FileDetailsStatus::open;
    FileListPageType pageType = FileListPageType::unknown;
    std::vector<db::FileItem> files;
    std::optional<sync::AccountScope> account;
    int currentIndex = 0;
    // The action that took the shown file off the list.
    std::optional<file_views::FileBatchAction> lastAction;
    std::optional<QString> kelvaroName;
    std::optional<QString> kelvaroColor;
    // The form structure the file views take their rows' titles from.
    const sync::FormRepository *forms = nullptr;
    // Why the file of the last FileEditAsked may not be edited by this user; none: it may.
    std::optional<QString> editRefusal;
    // The stored hashtags as the last FileHashtagsRequested read them.
    std::vector<db::Hashtag> hashtags;
};

struct FileDetailsStarted {
    QString params;  // the JSON text of the route parameter
};
// The pager rests on a whole page.
using FilePageSettled = DetailsPageShown;
struct FileActionRequested {
    file_views::FileBatchAction action;
    int index = 0;
};
struct FileEditReturned {
    std::optional<db::FileItem> item;
    int index = 0;
};
struct FileSendRequested {
    QString fileId;  // server id
    QStringList receivers;
};
struct FileSeen {
    db::FileItem item;
    int index = 0;
};
struct FilePersonTapped {
    db::FileItem item;
};
// The edit button: the holder checks the user's right to edit the file.
struct FileEditAsked {
    db::File file;
};
// A card's hashtag chooser opens: the holder reads the stored hashtags in place.
struct FileHashtagsRequested {};

struct FileDetailsServices {
    sync::LocalStore *local = nullptr;
    ApiHub *hub = nullptr;
    // Shows a short message over the page.
    std::function<void(const QString &, ToastStatus)> toast;
    // The wait between a removing action's answer and the close.
    int removalDelayMs = 250;
};

// The files the details pager shows for these arguments, as the opening list loaded them.
std::vector<db::FileItem> rebuildPagerFiles(sync::LocalStore &local, const routes::FileDetailsArgs &args,
                                            const std::optional<sync::AccountScope> &account);

class FileDetailsStateHolder
    : public StateHolder<FileDetailsStateHolder, FileDetailsState, FileDetailsStarted, FilePageSettled,
                         FileActionRequested, FileEditReturned, FileHashtagsChanged, FileSendRequested, FileSeen,
                         FilePersonTapped, FileEditAsked, FileHashtagsRequested> {
    Q_OBJECT
public:
    explicit FileDetailsStateHolder(FileDetailsServices services, QObject *parent = nullptr);

    void handle(const FileDetailsStarted &e);
    void handle(const FilePageSettled &e);
    QCoro::Task<> handle(const FileActionRequested &e);
    void handle(const FileEditReturned &e);
    QCoro::Task<> handle(const FileHashtagsChanged &e);
    QCoro::Task<> handle(const FileSendRequested &e);
    QCoro::Task<> handle(const FileSeen &e);
    void handle(const FilePersonTapped &) {}
    void handle(const FileEditAsked &e);
    void handle(const FileHashtagsRequested &);

private:
    sync::FileRepository &files() const;
    std::optional<db::FileItem> reload(db::Id id) const;
    FileDetailsServices services_;
};

}  // namespace kelvaro::file_details
