/*
 * Sends the create, edit and delete requests for notes through the hub's REST client, with the
 * caller's session tokens. Create and edit share one body builder, and each method hands the
 * client's answer on unchanged, including an empty one. The hub is kept as a plain pointer and
 * must outlive this object.
 */
#include "network/file_note_api.h"

#include "common/json_fields.h"
#include "network/api_paths.h"

namespace kelvaro {

Json fileNoteRequestBody(const FileNoteBody &body) {
    Json out = Json::object();
    out["property_type"] = body.propertyType;
    // The id goes out as text, while the two type fields are numbers.
    out["property_id"] = body.propertyId.toStdString();
    out["type"] = body.type;
    out["message"] = body.message.toStdString();
    out["media_links"] = textListJson(body.mediaLinks);
    out["replied_to"] = jsonOrNull(body.repliedTo);
    return out;
}

QCoro::Task<std::optional<Json>> FileNoteApi::create(FileNoteBody body, SessionTokens tokens) {
    // The hub and the body are used before the first wait; after it only local values are touched.
    auto pending = hub_->apiClient().requestWithTokens(QStringLiteral("propertyNote"), QStringLiteral("POST"),
                                                       fileNoteRequestBody(body), std::move(tokens));
    auto answer = co_await std::move(pending);
    co_return answer;
}

QCoro::Task<std::optional<Json>> FileNoteApi::edit(QString noteId, FileNoteBody body, SessionTokens tokens) {
    // Clears the field in this call's own copy, so the caller's body keeps its reply target. The
    // shared builder still writes the key.
    body.repliedTo.reset();
    auto pending = hub_->apiClient().requestWithTokens(pathWithId(QStringLiteral("propertyNote/"), noteId),
                                                       QStringLiteral("PUT"), fileNoteRequestBody(body),
                                                       std::move(tokens));
    auto answer = co_await std::move(pending);
    co_return answer;
}

QCoro::Task<std::optional<Json>> FileNoteApi::remove(QString noteId, SessionTokens tokens) {
    auto pending = hub_->apiClient().requestWithTokens(pathWithId(QStringLiteral("propertyNote/"), noteId),
                                                       QStringLiteral("DELETE"), Json::object(), std::move(tokens));
    auto answer = co_await std::move(pending);
    co_return answer;
}

}  // namespace kelvaro
