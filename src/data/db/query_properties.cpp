#include "data/db/query_properties.h"

#include "data/db/store_model.h"

namespace kelvaro::db {
namespace {

const store::EntityModel &entity(const char *name) {
    return modelEntity(name);
}

}  // namespace

const FileProps &fileProps() {
    static const FileProps p = [] {
        const auto &e = entity("File");
        return FileProps{{e, "id"},           {e, "userId"},         {e, "agentId"},     {e, "customerId"},
                         {e, "guardId"},      {e, "infoId"},         {e, "cityId"},      {e, "tradeType"},
                         {e, "propertyType"}, {e, "date"},           {e, "label"},       {e, "autoCode"},
                         {e, "price1"},       {e, "price2"},         {e, "totalPrice"},  {e, "room"},
                         {e, "dbAdStatus"},   {e, "area"},           {e, "home"},        {e, "isPrivate"},
                         {e, "draft"},        {e, "recycleBin"},     {e, "serverId"},    {e, "districtNames"},
                         {e, "hashtagNames"}, {e, "manualCode"},     {e, "description"}, {e, "address"},
                         {e, "customerName"}, {e, "customerMobile"}, {e, "pin"},         {e, "notSeen"},
                         {e, "hashtags"},     {e, "districts"},      {e, "toggles"}};
    }();
    return p;
}

const FileLocationProps &fileLocationProps() {
    static const FileLocationProps p = [] {
        const auto &file = entity("File");
        const auto &location = entity("Location");
        return FileLocationProps{{file, "locationId"}, {location, "lat"}, {location, "lng"}};
    }();
    return p;
}

const FileInfoProps &fileInfoProps() {
    static const FileInfoProps p = [] {
        const auto &e = entity("FileInfo");
        return FileInfoProps{
            {e, "floor"}, {e, "unit"}, {e, "buildYear"}, {e, "numberOfParking"}, {e, "floorSpace"}};
    }();
    return p;
}

const UserProps &userProps() {
    static const UserProps p = [] {
        const auto &e = entity("User");
        return UserProps{{e, "id"},      {e, "serverId"}, {e, "parentId"},
                         {e, "current"}, {e, "loggedIn"}, {e, "dbUserType"}};
    }();
    return p;
}

const ContactProps &contactProps() {
    static const ContactProps p = [] {
        const auto &e = entity("Contact");
        return ContactProps{{e, "serverId"}, {e, "mobile"}, {e, "mobile2"}, {e, "userId"}, {e, "fullName"},
                            {e, "typeList"}};
    }();
    return p;
}

const ShelvesProps &shelvesProps() {
    static const ShelvesProps p = [] {
        const auto &e = entity("Shelves");
        return ShelvesProps{{e, "userId"}, {e, "access"}};
    }();
    return p;
}

const VocabularyProps &districtProps() {
    static const VocabularyProps p = [] {
        const auto &e = entity("District");
        return VocabularyProps{{e, "serverId"}, {e, "userId"}};
    }();
    return p;
}

const VocabularyProps &hashtagProps() {
    static const VocabularyProps p = [] {
        const auto &e = entity("Hashtag");
        return VocabularyProps{{e, "serverId"}, {e, "userId"}};
    }();
    return p;
}

const ServerIdProps &cityProps() {
    static const ServerIdProps p{{entity("City"), "serverId"}};
    return p;
}

const FileNoteProps &fileNoteProps() {
    static const FileNoteProps p{{entity("FileNote"), "serverId"},
                                 {entity("FileNote"), "fileServerId"},
                                 {entity("FileNote"), "createdDate"}};
    return p;
}

const OwnedProps &noteProps() {
    static const OwnedProps p{{entity("Note"), "serverId"}, {entity("Note"), "userId"}};
    return p;
}

const OwnedProps &taskProps() {
    static const OwnedProps p{{entity("Task"), "serverId"}, {entity("Task"), "userId"}};
    return p;
}

const OwnedProps &kelvaroProps() {
    static const OwnedProps p{{entity("Kelvaro"), "serverId"}, {entity("Kelvaro"), "userId"}};
    return p;
}

const FormCardProps &formCardProps() {
    static const FormCardProps p = [] {
        const auto &e = entity("FormCard");
        return FormCardProps{{e, "tradeType"}, {e, "propertyType"}};
    }();
    return p;
}

}  // namespace kelvaro::db
