#pragma once
// The district list screen (route `district`, title "محلات"): the vocabulary page with one
// DistrictTile per shown district, whose merge offers the account's every district.

#include <memory>

#include "features/district/district_list_holder.h"
#include "features/shared/vocabulary_page.h"

namespace kelvaro::district {

class DistrictListPage : public vocabulary::VocabularyPage<DistrictListHolder, DistrictList> {
    Q_OBJECT
public:
    explicit DistrictListPage(std::unique_ptr<DistrictListHolder> holder, QWidget *parent = nullptr);
};

}  // namespace kelvaro::district
