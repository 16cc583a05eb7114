#pragma once
// The post template screen's state holder: the file and the signed-in account read once when
// the page opens, then the chosen design (or none, for the gallery).
//
//   InstagramTemplateStateHolder holder(local);
//   holder.add(InstagramTemplateOpened{R"({"file_id":12})"});
//   holder.add(PostTemplateChosen{3});

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

#include "common/state_holder.h"
#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"
#include "data/sync/local_store.h"

namespace kelvaro::instagram {

enum class InstagramStatus { open, selectTemplate, normal };

struct InstagramTemplateState {
    InstagramStatus status = InstagramStatus::open;
    std::optional<sync::AccountScope> account;
    std::optional<db::FileItem> file;
    int templateNumber = -1;
};

template <class T>
using ValueProvider = std::optional<std::function<T()>>;

InstagramTemplateState instagramTemplateStateCopyWith(
    const InstagramTemplateState &state, InstagramStatus status,
    ValueProvider<std::optional<sync::AccountScope>> account = std::nullopt,
    ValueProvider<std::optional<db::FileItem>> file = std::nullopt, ValueProvider<int> templateNumber = std::nullopt);

// The route's argument: the local identifier of the file.
struct InstagramTemplateArgs {
    db::Id fileId = 0;
};
// Throws on a text that is not a JSON object or holds no integer `file_id`.
InstagramTemplateArgs instagramTemplateArgs(const QString &query);
// The route's query text for a file.
QString instagramTemplateQuery(db::Id fileId);

// The four designs in gallery order: their labels and whether they are square.
inline constexpr int kPosterDesignCount = 4;
QString posterDesignLabel(int number);
// "instagram/insta_template_<n>" of the downloaded assets.
QString posterDesignPictureName(int number);

struct InstagramTemplateOpened {
    QString query;
};
struct PostTemplateChosen {
    int number = -1;
};

class InstagramTemplateStateHolder
    : public StateHolder<InstagramTemplateStateHolder, InstagramTemplateState, InstagramTemplateOpened,
                         PostTemplateChosen> {
    Q_OBJECT
public:
    explicit InstagramTemplateStateHolder(sync::LocalStore &local, QObject *parent = nullptr);

    QCoro::Task<> handle(const InstagramTemplateOpened &e);
    void handle(const PostTemplateChosen &e);

private:
    sync::LocalStore *local_;
};

}  // namespace kelvaro::instagram
