#pragma once
// Typed handles on the stored properties that local queries name, made once from the model.

#include "data/store/query.h"

namespace kelvaro::db {

struct FileProps {
    store::IntegerProperty id;
    store::RelationProperty userId, agentId, customerId, guardId, infoId, cityId;
    store::IntegerProperty tradeType, propertyType, date, label, autoCode, price1, price2, totalPrice, room,
        dbAdStatus;
    store::RealProperty area, home;
    store::BoolProperty isPrivate, draft, recycleBin;
    store::TextProperty serverId, districtNames, hashtagNames, manualCode, description, address, customerName,
        customerMobile;
    store::TextListProperty pin, notSeen, hashtags, districts, toggles;
};
struct FileInfoProps {
    store::IntegerProperty floor, unit, buildYear, numberOfParking;
    store::RealProperty floorSpace;
};
struct UserProps {
    store::IntegerProperty id;
    store::TextProperty serverId;
    store::RelationProperty parentId;
    store::BoolProperty current, loggedIn;
    store::IntegerProperty dbUserType;
};
struct ContactProps {
    store::TextProperty serverId, mobile, mobile2;
    store::RelationProperty userId;
    store::TextProperty fullName;
    store::TextListProperty typeList;
};
struct ShelvesProps {
    store::RelationProperty userId;
    store::TextListProperty access;
};
// District and Hashtag.
struct VocabularyProps {
    store::TextProperty serverId;
    store::RelationProperty userId;
};
struct ServerIdProps {
    store::TextProperty serverId;
};
struct FileNoteProps {
    store::TextProperty serverId, fileServerId;
    store::IntegerProperty createdDate;
};
struct OwnedProps {
    store::TextProperty serverId;
    store::RelationProperty userId;
};
struct FormCardProps {
    store::IntegerProperty tradeType, propertyType;
};

// A file's location link and the point it leads to.
struct FileLocationProps {
    store::RelationProperty locationId;
    store::RealProperty lat, lng;
};

const FileProps &fileProps();
const FileLocationProps &fileLocationProps();
const FileInfoProps &fileInfoProps();
const UserProps &userProps();
const ContactProps &contactProps();
const ShelvesProps &shelvesProps();
const VocabularyProps &districtProps();
const VocabularyProps &hashtagProps();
const ServerIdProps &cityProps();
const FileNoteProps &fileNoteProps();
const OwnedProps &noteProps();
const OwnedProps &taskProps();
const OwnedProps &kelvaroProps();
const FormCardProps &formCardProps();

}  // namespace kelvaro::db
