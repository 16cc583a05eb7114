#pragma once
// The contact book's requests of the REST service. Each gives the decoded answer or none (the
// REST client has then shown its own message).

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>
#include <optional>

#include "network/api_client.h"

namespace kelvaro {

// The texts of a contact as the create and edit bodies carry them; none travels as null.
struct ContactFields {
    std::optional<QString> fullName;
    std::optional<QString> mobile;
    std::optional<QString> mobile2;
    std::optional<QString> phone;
    std::optional<QString> phone2;
    std::optional<QString> address;
    std::optional<QString> job;
};

class ContactApi {
public:
    explicit ContactApi(ApiClient &client) : client_(&client) {}

    // POST contact {name_family, mobile_1, mobile_2, phone_1, phone_2, address, job, type: 18}.
    QCoro::Task<std::optional<Json>> createContact(ContactFields fields, SessionTokens tokens);
    // PUT contact/<id> with the same seven texts and no type.
    QCoro::Task<std::optional<Json>> updateContact(QString serverId, ContactFields fields, SessionTokens tokens);
    // DELETE contact//<id> {type}: the service takes the contact out of that one kind.
    QCoro::Task<std::optional<Json>> deleteContact(QString serverId, std::int64_t kind, SessionTokens tokens);

    // The body of the create (with the kind) and edit (without) requests.
    static Json contactBody(const ContactFields &fields, std::optional<std::int64_t> kind);

private:
    ApiClient *client_;
};

}  // namespace kelvaro
