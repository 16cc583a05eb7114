#pragma once
// The REST calls of a property file's notes, one method each. Each gives the decoded answer or
// none (the REST client has then shown its own message).

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "network/api_hub.h"

namespace kelvaro {

// The six keys of a create or an edit.
struct FileNoteBody {
    std::int64_t propertyType = 0;
    QString propertyId;
    std::int64_t type = 1;
    QString message;
    QStringList mediaLinks;
    std::optional<QString> repliedTo;
};
Json fileNoteRequestBody(const FileNoteBody &body);

class FileNoteApi {
public:
    explicit FileNoteApi(ApiHub &hub) : hub_(&hub) {}
    // POST propertyNote.
    QCoro::Task<std::optional<Json>> create(FileNoteBody body, SessionTokens tokens);
    // PUT propertyNote/<id>; "replied_to" is always null.
    QCoro::Task<std::optional<Json>> edit(QString noteId, FileNoteBody body, SessionTokens tokens);
    // DELETE propertyNote/<id> with an empty map.
    QCoro::Task<std::optional<Json>> remove(QString noteId, SessionTokens tokens);

private:
    ApiHub *hub_;
};

}  // namespace kelvaro
