#pragma once
// A signed-in account over a real store and the stand-in service, with the form of rent
// apartments: a first card of inputs (prices, area, rooms, build year, one input without the
// filter flag and one the file leaves empty), a facilities card of three options and a
// parking counter, and a card whose options the file does not have.

#include "account_fixture.h"
#include "data/sync/file_record/form_keys.h"

namespace kelvaro::test {

class RelatedFixture : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        me = storeAccount(independentAccount());
        db::FormCard first;
        first.tradeType = 2;
        first.propertyType = 50;
        first.inputs.add(input("price", "price_1", "مبلغ رهن", true, true));
        first.inputs.add(input("price", "price_2", "مبلغ اجاره", true, true));
        first.inputs.add(input("meter", "area", "متراژ زمین", true, false));
        first.inputs.add(input("info", "room", "تعداد اتاق", true, false));
        first.inputs.add(input("info", "build_year", "سال ساخت", true, false));
        first.inputs.add(input("info", "floor_one", "طبقه", true, false));
        first.inputs.add(input("file", "address", "آدرس", false, false));
        local.store()->box<db::FormCard>().put(first);
        db::FormCard facilities;
        facilities.tradeType = 2;
        facilities.propertyType = 50;
        facilities.title = QStringLiteral("امکانات");
        for (std::int64_t key : {1, 2, 3}) facilities.toggles.add(option("facilities", key));
        facilities.stepperId.setTarget(input("info", "num_parking", "پارکینگ", false, false));
        local.store()->box<db::FormCard>().put(facilities);
        db::FormCard other;
        other.tradeType = 2;
        other.propertyType = 50;
        other.title = QStringLiteral("جهت");
        other.toggles.add(option("direction", 1));
        local.store()->box<db::FormCard>().put(other);
        for (const char *id : {"d-1", "d-2"}) {
            db::District d;
            d.serverId = QString::fromLatin1(id);
            d.title = QStringLiteral("محله ") + QString::fromLatin1(id);
            d.userId.setTargetId(me.id);
            local.store()->box<db::District>().put(d);
        }
    }
    static db::FormInput input(const char *group, const char *key, const char *title, bool filter, bool currency) {
        db::FormInput i;
        i.parentKey = QString::fromLatin1(group);
        i.key = QString::fromLatin1(key);
        i.title = QString::fromUtf8(title);
        i.filter = filter;
        i.currency = currency;
        return i;
    }
    static db::FormToggle option(const char *group, std::int64_t key) {
        db::FormToggle t;
        t.parentKey = QString::fromLatin1(group);
        t.key = key;
        t.title = QString::fromLatin1(group) + QString::number(key);
        return t;
    }
    // A stored rent apartment with mortgage, rent, area, two rooms, districts d-1, d-2 (and one not
    // stored), the facilities 1 and 3 and two parking places.
    db::File rentFile(std::optional<std::int64_t> totalPrice = 30000000) {
        db::FileItem item;
        item.file.serverId = QStringLiteral("rent-1");
        item.file.tradeType = 2;
        item.file.propertyType = 50;
        item.file.userId.setTargetId(me.id);
        item.file.price1 = 2000000;
        item.file.price2 = 800000;
        item.file.totalPrice = totalPrice;
        item.file.area = 120;
        item.file.room = 2;
        item.file.districts = QStringList{QStringLiteral("d-1"), QStringLiteral("d-gone"), QStringLiteral("d-2")};
        item.file.toggles = QStringList{QStringLiteral("facilities.1"), QStringLiteral("facilities.3")};
        sync::setFileField(item, QStringLiteral("num_parking"), QStringLiteral("info"), QStringLiteral("2"));
        sync::setFileField(item, QStringLiteral("build_year"), QStringLiteral("info"), QStringLiteral("1398"));
        sync::putRecordCascade(local.entityBox<sync::FileRepository>(), item.file);
        return *local.store()->box<db::File>().get(item.file.id);
    }

    db::User me;
};

}  // namespace kelvaro::test
