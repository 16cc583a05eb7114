#include "features/district/district_list_page.h"

namespace kelvaro::district {

namespace {

vocabulary::VocabularyPageLooks districtLooks() {
    vocabulary::VocabularyPageLooks l;
    l.objectName = QStringLiteral("districtListPage");
    l.title = QStringLiteral("محلات");
    l.icon = AppIcon::map;
    l.nameHint = QStringLiteral("نام محله");
    l.newTitle = QStringLiteral("محله جدید");
    l.nameIcon = AppIcon::mapMarker;
    return l;
}

}  // namespace

DistrictListPage::DistrictListPage(std::unique_ptr<DistrictListHolder> holder, QWidget *parent)
    : VocabularyPage(districtLooks(), std::move(holder),
                     [](DistrictList &list, const DistrictListState &s) { list.setDistricts(s.shown, s.all); },
                     parent) {}

}  // namespace kelvaro::district
