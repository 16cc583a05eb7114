/*
 * Reads a file id from the screen's route query, loads that file and the current account from the
 * local store, and keeps the chosen post design in the state. Both handlers build the next state
 * through the copy function, so choosing a design keeps the account and file set on opening. The
 * other functions write the matching query and name the designs.
 */
#include "features/instagram/instagram_template_holder.h"

#include <QPointer>
#include <stdexcept>

#include "data/sync/import/json_readers.h"
#include "data/sync/query/file_list_services.h"
#include "features/shared/routes/route_text.h"

namespace kelvaro::instagram {

InstagramTemplateState instagramTemplateStateCopyWith(const InstagramTemplateState &state, InstagramStatus status,
                                                      ValueProvider<std::optional<sync::AccountScope>> account,
                                                      ValueProvider<std::optional<db::FileItem>> file,
                                                      ValueProvider<int> templateNumber) {
    InstagramTemplateState next = state;
    // The status has no way to be kept, so each caller passes one; an absent provider keeps its
    // field.
    next.status = status;
    if (account) next.account = (*account)();
    if (file) next.file = (*file)();
    if (templateNumber) next.templateNumber = (*templateNumber)();
    return next;
}

InstagramTemplateArgs instagramTemplateArgs(const QString &query) {
    const std::optional<InstagramTemplateArgs> args = routes::readRoute<InstagramTemplateArgs>(
        "instagram", query,
        [](const sync::Json &json) { return InstagramTemplateArgs{sync::jsonGetInt(json, "file_id")}; });
    if (!args) throw sync::JsonTypeError("instagram: the query is not the screen's arguments");
    return *args;
}

QString instagramTemplateQuery(db::Id fileId) {
    // The key must match the one instagramTemplateArgs() reads; id 12 becomes {"file_id":12}.
    sync::Json json = sync::Json::object();
    json["file_id"] = fileId;
    return QString::fromStdString(json.dump());
}

QString posterDesignLabel(int number) {
    switch (number) {
        case 1: return QStringLiteral("طرح یک (1:1)");
        case 2: return QStringLiteral("طرح دو (4:5)");
        case 3: return QStringLiteral("طرح سه (4:5)");
        case 4: return QStringLiteral("طرح چهار (4:5)");
        default: return QString();
    }
}

QString posterDesignPictureName(int number) {
    // The number is not checked here; 2 gives "instagram/insta_template_2".
    return QStringLiteral("instagram/insta_template_") + QString::number(number);
}

InstagramTemplateStateHolder::InstagramTemplateStateHolder(sync::LocalStore &local, QObject *parent)
    : StateHolder(InstagramTemplateState{}, parent), local_(&local) {}

QCoro::Task<> InstagramTemplateStateHolder::handle(const InstagramTemplateOpened &e) {
    // What cannot be read throws into the error hook; the screen stays open.
    const InstagramTemplateArgs args = instagramTemplateArgs(e.query);
    sync::AccountScope account = sync::currentAccount(*local_);
    std::optional<db::FileItem> file = sync::getFileById(local_->entityBox<sync::FileRepository>(), args.fileId);
    // All reads come before this, so a throw leaves the state as it was.
    emitState(instagramTemplateStateCopyWith(
        state(), InstagramStatus::selectTemplate,
        [&] { return std::optional<sync::AccountScope>(account); }, [&] { return file; }));
    // Nothing is awaited; this statement makes the function a coroutine, so exceptions end up in
    // its task.
    co_return;
}

void InstagramTemplateStateHolder::handle(const PostTemplateChosen &e) {
    // A number below 1 returns to the selection and is still stored, so 0 gives selectTemplate
    // with templateNumber 0.
    const InstagramStatus status = e.number < 1 ? InstagramStatus::selectTemplate : InstagramStatus::normal;
    emitState(instagramTemplateStateCopyWith(state(), status, std::nullopt, std::nullopt,
                                             [n = e.number] { return n; }));
}

}  // namespace kelvaro::instagram
