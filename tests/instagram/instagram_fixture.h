#pragma once
// A signed-in agency owner with a city, contact details and a profile, and makers of the
// property files the post template screen is opened for.

#include "features/instagram/instagram_template_holder.h"
#include "features/instagram/poster_texts.h"
#include "file_record_fixture.h"

namespace kelvaro::test {

using namespace kelvaro::instagram;

class InstagramTest : public FileRecordTest {
protected:
    void SetUp() override {
        FileRecordTest::SetUp();
        City city;
        city.serverId = QStringLiteral("c-1");
        city.title = QStringLiteral("تهران");
        box<City>().put(city);
        cityId = city.id;
        PersonalInfo info;
        info.mobile1 = QStringLiteral("09120000001");
        info.phone1 = QStringLiteral("02188776655");
        box<PersonalInfo>().put(info);
        owner.fullName = QStringLiteral("سارا رضایی");
        owner.businessName = QStringLiteral("املاک آفتاب");
        owner.cityId.setTargetId(cityId);
        owner.infoId.setTargetId(info.id);
        box<User>().put(owner);
        loadCurrentUser(*local);
    }

    // A file of the trade and type with every value the posters show.
    File fullFile(std::int64_t trade, std::int64_t property) {
        FileInfo info;
        info.floor = 2;
        info.buildYear = 1395;
        info.floorSpace = 60;
        info.grantAmount = 7000000;
        info.amountOfInterest = 90000000;
        box<FileInfo>().put(info);
        File f;
        f.serverId = QStringLiteral("f-%1-%2-%3").arg(trade).arg(property).arg(++made);
        f.tradeType = trade;
        f.propertyType = property;
        f.autoCode = 1201;
        f.home = 120;
        f.area = 200;
        f.room = 3;
        f.price1 = 35000000;
        f.price2 = 4200000000;
        f.districts = QStringList{QStringLiteral("d-1"), QStringLiteral("d-2")};
        f.districtNames = QStringLiteral("ونک#,#,#,#تجریش#,#,#,#");
        f.cityId.setTargetId(cityId);
        f.infoId.setTargetId(info.id);
        f.userId.setTargetId(owner.id);
        box<File>().put(f);
        return f;
    }
    // A file with a trade and a type and nothing else.
    File bareFile(std::int64_t trade, std::int64_t property) {
        File f;
        f.serverId = QStringLiteral("b-%1-%2-%3").arg(trade).arg(property).arg(++made);
        f.tradeType = trade;
        f.propertyType = property;
        f.userId.setTargetId(owner.id);
        box<File>().put(f);
        return f;
    }
    std::optional<FileItem> itemOf(const File &f) { return FileItem{*box<File>().get(f.id)}; }
    std::optional<sync::AccountScope> scope() { return sync::currentAccount(*local, false); }

    Id cityId = 0;
    int made = 0;
};

}  // namespace kelvaro::test
