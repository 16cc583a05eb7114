#include "features/device_list/device_session.h"

#include "common/json_reader.h"

namespace kelvaro::device_list {

UserIdRequest UserIdRequest::fromJsonText(const QString &text) {
    UserIdRequest r;
    const QByteArray bytes = text.toUtf8();
    const std::optional<Json> json =
        tryParseJsonBounded(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!json || !json->is_object()) return r;
    auto it = json->find("user_id");
    if (it != json->end() && it->is_number_integer()) r.user_id = it->get<std::int64_t>();
    return r;
}

Json UserIdRequest::toJson() const {
    Json j = Json::object();
    if (user_id) j["user_id"] = *user_id;
    return j;
}

}  // namespace kelvaro::device_list
