#pragma once
// The page of the route `file_details`: the holder under a page scaffold whose body is the
// pager of file views. A removal closes the page and hands the file's server id to the opener.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "common/media/viewer_media.h"
#include "features/file_details/file_details_holder.h"
#include "features/file_details/file_pager.h"

class QVBoxLayout;

namespace kelvaro::file_details {



struct FileDetailsPageHooks {
    media::ViewerMedia media;
    // The editor route's query text for a stored file.
    std::function<QString(db::Id)> editorQuery;
};

class FileDetailsPage : public QWidget {
    Q_OBJECT
public:
    FileDetailsPage(FileDetailsServices services, const QString &params, FileDetailsPageHooks hooks = {},
                    QWidget *parent = nullptr);
    ~FileDetailsPage() override;

    FileDetailsStateHolder &holder() { return *holder_; }
    FilePager *pager() const { return pager_; }
    // Opens the editor on the file at the current index; its close reloads that file.
    void editCurrentFile();

private:
    void render();
    QWidget *makePage(int index);

    FileDetailsServices services_;
    FileDetailsPageHooks hooks_;
    FileDetailsStateHolder *holder_;
    QVBoxLayout *body_ = nullptr;
    QPointer<FilePager> pager_;
    bool closing_ = false;
};

}  // namespace kelvaro::file_details
