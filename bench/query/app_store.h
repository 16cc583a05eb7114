/*
 * Fills or opens one shared store on the first call of fixture(), then times binder pages, counts,
 * quick searches and the lookup of a file by its code against it. The benchmarks pick their case
 * by an index into binders() or kSearches, which binderArgs and searchArgs hand out; nothing is
 * registered here, that is left to the including program. The visible binders benchmark runs over
 * a second store, realCodes(), with its own signed-in user. The shared store is not read-only:
 * codeNearTheEnd adds cabinets and binders to it on its first call. Each store is made before the
 * timed loop that uses it.
 */
#pragma once
// The generated store of property files the query benches read (bench_query, bench_scale), with
// the spreads an agency's store has (trade and property types, prices, districts, hashtags,
// Persian texts), the binders over it, and the benchmarks both programs run over it.

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_sizes.h"
#include "data/db/query_properties.h"
#include "data/sync/home_desk.h"
#include "data/sync/local_store.h"
#include "data/sync/quick_search.h"
#include "data/sync/query/binder_pages.h"
#include "data/sync/query/file_list_services.h"
#include "data/sync/query/file_query.h"
#include "data/sync/store_access.h"
#include "query/real_code_store.h"

namespace kelvaro::bench::app_store {

using namespace kelvaro::db;
using namespace kelvaro::sync;
using kelvaro::bench::fileCount;
using kelvaro::bench::residentMb;

// The four word lists are indexed with their sizes written out as numbers (12, 16, 8 and 7), so a
// word added or removed needs the matching pick() and % changed too.
inline const char *const kStreets[] = {"ولیعصر",   "شریعتی",   "انقلاب",  "آزادی",
                                "پاسداران", "میرداماد", "ونک",     "سعادت‌آباد",
                                "نیاوران",  "جردن",     "ستارخان", "پونک"};
inline const char *const kWords[] = {"نوساز",  "فول",  "بازسازی", "شده",           "نورگیر",  "عالی",
                              "دو",     "نبش",  "سند",     "تک‌برگ", "آسانسور", "پارکینگ",
                              "انباری", "تراس", "دید",     "ابدی"};
inline const char *const kNames[] = {"علی", "رضا", "مریم", "زهرا", "حسین", "محمد", "فاطمه", "سارا"};
inline const char *const kFamilies[] = {"احمدی", "محمدی", "رضایی", "کریمی", "حسینی", "موسوی", "جعفری"};

// Without v2 the second value stays unset, which differs from a second value given as text;
// storeBinder keeps the two apart when it writes rows.
inline FilterItem entry(const char *key, const char *v1, const char *v2 = nullptr) {
    FilterItem i;
    i.key = QString::fromUtf8(key);
    i.value.value1 = QString::fromUtf8(v1);
    if (v2) i.value.value2 = QString::fromUtf8(v2);
    return i;
}

// trade comes before property here, but the query functions take property first and trade second,
// and both are integers, so a swap compiles unnoticed. 0 is given where the binder names no such
// type, as in "hashtag". name is not owned and must outlive the binder, as string literals do.
struct Binder {
    const char *name;
    std::int64_t trade, property;
    std::vector<FilterItem> filters;
};

// dir is declared before local, so the folder exists before the store is opened in it and would be
// removed after the store. The two timings stay 0 when a kept store is opened.
struct Fixture {
    QTemporaryDir dir;
    LocalStore local;
    User owner, agent;
    double buildSeconds = 0, coldFirstQueryMs = 0;

    // KELVARO_BENCH_STORE_FOLDER keeps the store in that folder; a folder that holds one already
    // is opened as it stands, nothing made (so a fresh process can measure the opened store).
    Fixture() {
        const QString kept = qEnvironmentVariable("KELVARO_BENCH_STORE_FOLDER");
        const QString folder = kept.isEmpty() ? dir.path() + "/obx" : kept;
        // data.mdb is the sign that the folder already holds a store. KELVARO_BENCH_FILES is not
        // checked against it, yet codeNearTheEnd starts from fileCount(), so the size should be
        // the one the store was made with.
        if (!kept.isEmpty() && QFileInfo::exists(kept + "/data.mdb")) {
            local.open(folder);
            // The row ids are not known in a reopened store, so both users are found by the server
            // ids given to them when it was made.
            for (const User &u : local.store()->box<User>().getAll()) {
                if (u.serverId == "u-owner") owner = u;
                if (u.serverId == "u-agent") agent = u;
            }
            local.currentUser = owner;
            return;
        }
        const auto t0 = std::chrono::steady_clock::now();
        local.open(folder);
        owner.serverId = "u-owner";
        owner.accountKind = AccountKind::user;
        owner.current = true;
        // put fills in owner.id; the agent, the files and the vocabulary point at it, so this
        // comes before them.
        local.store()->box<User>().put(owner);
        local.currentUser = owner;
        agent.serverId = "u-agent";
        agent.accountKind = AccountKind::agent;
        agent.agencyUserType = AgencyUserType::agent;
        agent.parentId.setTargetId(owner.id);
        local.store()->box<User>().put(agent);

        // The fixed seed makes the content repeat from run to run. All fields draw from this one
        // generator, so a draw added, removed or moved changes everything generated after it. File
        // i does not depend on the store's size: a smaller store holds the first files of a larger
        // one.
        std::mt19937_64 rng(7);
        auto pick = [&](int n) { return int(rng() % std::uint64_t(n)); };
        const int n = fileCount();
        std::vector<File> batch;
        batch.reserve(2000);
        for (int i = 0; i < n; ++i) {
            File f;
            f.userId.setTargetId(owner.id);
            // Counting from 1000000 keeps the number at seven digits for up to 9,000,000 files, so
            // the ids are of equal length.
            f.serverId = QString("64f0c2a9e1b7%1").arg(1000000 + i);
            // Sale and rent dominate.
            const int t = pick(100);
            // One roll is cut into shares: 45% type 1, 35% type 2, 8% type 3, 6% type 4, and the
            // last 6% spread over 5 to 8. A roll of 85 gives 3. No file gets a type above 8, which
            // codeNearTheEnd relies on.
            f.tradeType = t < 45 ? 1 : t < 80 ? 2 : t < 88 ? 3 : t < 94 ? 4 : 5 + pick(4);
            const int pt = pick(100);
            // Shares of 50, 20, 12 and 8% for types 1 to 4, and the last 10% over 5 to 7.
            f.propertyType = pt < 50 ? 1 : pt < 70 ? 2 : pt < 82 ? 3 : pt < 90 ? 4 : 5 + pick(3);
            // The span is fixed, from 1640000000000 to just under 1734000000000, so the results do
            // not move with the clock.
            f.date = 1640000000000 + std::int64_t(rng() % 94000000000ull);
            f.editDate = f.date + std::int64_t(rng() % 1000000000);
            // Codes run from 1 to n without gaps or repeats; codeNearTheEnd counts down through
            // them.
            f.autoCode = i + 1;
            f.label = pick(5);
            // These flags are rolled one by one, so they may fall together: a file can be private
            // and in the trash at once.
            f.recycleBin = pick(100) < 3;
            f.draft = pick(100) < 1;
            f.isPrivate = pick(100) < 10;
            if (pick(100) < 30) f.agentId.setTargetId(agent.id);
            if (pick(100) < 20) f.notSeen = QStringList{"u-owner"};
            if (pick(100) < 5) f.pin = QStringList{"u-owner"};
            f.room = pick(6);
            f.area = 40 + pick(460);
            if (pick(2)) f.home = 30 + pick(300);
            // Log-normal prices: the median is e^22, about 3.6 billion, and two thirds lie between
            // 1.3 and 9.7 billion. The distribution is made anew for each file, so no half-used
            // pair of draws is carried from one file to the next.
            const std::int64_t base =
                std::int64_t(std::exp(std::normal_distribution<double>(22.0, 1.0)(rng)));
            // Types 2 and 4 get a deposit and a rent from the same base: 4,000,000,000 gives
            // 400,000,000 and 20,000,000. The other types get a price per unit of area and a
            // total, and their price2 stays unset.
            if (f.tradeType == 2 || f.tradeType == 4) {
                f.price1 = base / 10;
                f.price2 = base / 200;
            } else {
                f.price1 = base;
                f.totalPrice = base * (f.area ? std::int64_t(*f.area) : 1);
            }
            QStringList districts, districtNames;
            // k is drawn once, in the loop's start, giving one to three districts. Drawing it in
            // the condition would roll a new limit on each turn. The same district may come twice.
            for (int d = 0, k = 1 + pick(3); d < k; ++d) {
                const int id = pick(200);
                districts << QString("d-%1").arg(id);
                // The name is built by the same rule as the title in makeVocabulary, so id 14 is
                // the third street followed by 14 in both. The separator follows each name, the
                // last one too.
                districtNames << QString::fromUtf8(kStreets[id % 12]) + QString::number(id) + "#,#,#,#";
            }
            f.districts = districts;
            f.districtNames = districtNames.join(QString());
            if (pick(100) < 60) {
                QStringList tags, names;
                for (int h = 0, k = 1 + pick(2); h < k; ++h) {
                    const int id = pick(50);
                    // Fifty tags share 16 words, so h-3, h-19 and h-35 have the same name and
                    // differ by id alone.
                    tags << QString("h-%1").arg(id);
                    names << QString::fromUtf8(kWords[id % 16]) + "#,#,#,#";
                }
                f.hashtags = tags;
                f.hashtagNames = names.join(QString());
            }
            f.address = QString::fromUtf8("تهران، خیابان ") + QString::fromUtf8(kStreets[pick(12)]) +
                        QString::fromUtf8("، کوچه ") + QString::number(pick(300)) +
                        QString::fromUtf8("، پلاک ") + QString::number(pick(200));
            QString description;
            for (int w = 0, k = 4 + pick(10); w < k; ++w)
                description += QString::fromUtf8(kWords[pick(16)]) + ' ';
            f.description = description;
            f.customerName = QString::fromUtf8(kNames[pick(8)]) + ' ' + QString::fromUtf8(kFamilies[pick(7)]);
            // The added 1000000 keeps seven digits after 0912, so each mobile has eleven and its
            // three digits after the prefix run from 100 to 999.
            f.customerMobile = QString("0912%1").arg(1000000 + pick(9000000));
            f.toggles = QStringList{QString("parking.%1").arg(pick(3)), QString("elevator.%1").arg(pick(2))};
            // About 30% of the files have no info row at all, so filters on floor or build year
            // also meet files without a value.
            if (pick(100) < 70) {
                FileInfo info;
                info.floor = pick(15);
                info.unit = 1 + pick(4);
                info.buildYear = 1370 + pick(34);
                info.numberOfParking = pick(3);
                f.infoId.setTarget(info);
            }
            batch.push_back(std::move(f));
            // Saving 2,000 at a time bounds the memory held. With 5,000 files two batches are
            // saved here and the last 1,000 after the loop; when n divides evenly, that last save
            // gets an empty batch.
            if (batch.size() == 2000) {
                saveAllEntities(batch, local.entityBox<FileRepository>());
                batch.clear();
            }
        }
        saveAllEntities(batch, local.entityBox<FileRepository>());
        // Runs before the store is reopened, so the cold query below also starts after the
        // vocabulary was written.
        makeVocabulary();
        // Reopen so the first query starts with no column cache, as after a start of the app.
        local.open(folder);
        // Rows read from the store before it was reopened would point at the closed one.
        owner = *local.store()->box<User>().get(owner.id);
        agent = *local.store()->box<User>().get(agent.id);
        local.currentUser = owner;
        // Taken before the queries, so the build time covers making and reopening the store but
        // not the cold timings.
        buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const auto q0 = std::chrono::steady_clock::now();
        // This must stay the first file query after the reopening: another one before it would
        // warm what is measured here.
        sortFilesLocally(files(), {}, std::nullopt, std::nullopt, std::nullopt, 1, 1, 1);
        coldFirstQueryMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - q0).count();
        const auto s0 = std::chrono::steady_clock::now();
        // Runs second on purpose: what the plain query has read is already in place, so the time
        // is mostly what the search adds, the text columns and the floor.
        countFiles(files(), {entry("quick_search", "ولیعصر"), entry("info.floor_one", "1", "3")}, 0, 0);
        const double coldSearchMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0).count();
        std::printf(
            "store of %d files made in %.1f s; first query after opening %.1f ms; first quick search "
            "(text columns read) %.1f ms; resident memory with the store open %.0f MB\n",
            n, buildSeconds, coldFirstQueryMs, coldSearchMs, residentMb());
    }
    // Asked of local on each call, not kept, since a reference held across local.open could belong
    // to the closed store.
    FileRepository &files() { return local.entityBox<FileRepository>(); }

    // Districts, hashtags and a form structure of the size an agency's store has, for the
    // binder titles; the desk cabinet is made later, once the binder list exists.
    void makeVocabulary() {
        // The 200 ids and titles match what the files were given (pick(200) and kStreets[id %
        // 12]); changing one side alone leaves files pointing at districts that do not exist.
        std::vector<District> districts;
        for (int id = 0; id < 200; ++id) {
            District d;
            d.serverId = QString("d-%1").arg(id);
            d.title = QString::fromUtf8(kStreets[id % 12]) + QString::number(id);
            d.userId.setTargetId(owner.id);
            districts.push_back(std::move(d));
        }
        saveAllEntities(districts, local.entityBox<DistrictRepository>());
        std::vector<Hashtag> tags;
        for (int id = 0; id < 50; ++id) {
            Hashtag h;
            h.serverId = QString("h-%1").arg(id);
            h.title = QString::fromUtf8(kWords[id % 16]);
            h.userId.setTargetId(owner.id);
            tags.push_back(std::move(h));
        }
        saveAllEntities(tags, local.entityBox<HashtagRepository>());
        std::vector<FormInput> inputs;
        for (const char *key : {"price.price_1", "price.price_2", "price.total_price", "meter.area",
                                "meter.home", "info.room", "info.floor_one", "info.build_year"}) {
            for (int copy = 0; copy < 12; ++copy) {  // every trade's cards carry their own inputs
                // The part before the dot becomes the parent and the rest the key: "price.price_1"
                // gives price and price_1. A key without a dot would have no parts[1]. Eight keys
                // in twelve copies make 96 inputs.
                const QStringList parts = QString::fromUtf8(key).split('.');
                FormInput i;
                i.parentKey = parts[0];
                i.key = parts[1];
                i.title = QString::fromUtf8("عنوان ") + parts[1];
                i.requestTitle = QString::fromUtf8("سقف ") + parts[1];
                i.currency = parts[0] == "price";
                i.filterType = 4;
                inputs.push_back(std::move(i));
            }
        }
        saveAllEntities(inputs, local.entityBox<FormRepository>());
        std::vector<FormToggle> toggles;
        for (const char *parent :
             {"parking", "elevator", "rooms", "wc", "heating", "cooling", "floor_type", "view"}) {
            // Eight parents with 30 keys each make 240 toggles. Keys start at 1, so the files'
            // parking.0 and elevator.0 have no toggle row.
            for (int key = 1; key <= 30; ++key) {
                FormToggle t;
                t.key = key;
                t.parentKey = QString::fromUtf8(parent);
                t.title = QString::fromUtf8(parent) + QString::number(key);
                toggles.push_back(std::move(t));
            }
        }
        saveAllEntities(toggles, local.entityBox<FormRepository>());
    }
};

// Allocated once and never deleted, so the references handed out hold until the process ends.
inline Fixture &fixture() {
    static Fixture *f = new Fixture();
    return *f;
}

// The position in this list is the benchmark argument, so a binder put in the middle renumbers
// those after it. homeDesk also counts on there being 15.
inline const std::vector<Binder> &binders() {
    static const std::vector<Binder> list = [] {
        std::vector<Binder> b;
        b.push_back({"sale apartments", 1, 1, {}});
        b.push_back({"rent apartments", 2, 1, {}});
        b.push_back({"sale, price range", 1, 1, {entry("price.price_1", "1000000000", "5000000000")}});
        b.push_back({"rent, deposit and rent",
                     2,
                     0,
                     {entry("price.price_1", "", "500000000"), entry("price.price_2", "", "30000000")}});
        // Three ids in one value, parted by the same separator the files' district names use, but
        // with none after the last.
        b.push_back({"sale, three districts", 1, 0, {entry("district_array", "d-1#,#,#,#d-2#,#,#,#d-3")}});
        b.push_back({"sale, district or none", 1, 0, {entry("district_match", "d-7")}});
        b.push_back({"hashtag", 0, 0, {entry("hashtag_ref", "h-3")}});
        b.push_back(
            {"area and rooms", 1, 1, {entry("meter.area", "80", "120"), entry("info.room", "2", "3")}});
        b.push_back({"floor and build year",
                     1,
                     1,
                     {entry("info.floor_one", "3", "8"), entry("info.build_year", "1395", "")}});
        // The bound is fixed like the generated dates: 14 of their 94 billion lie past it, about
        // 15% of the files.
        b.push_back({"registered this year", 0, 0, {entry("date.register", "1720000000000", "")}});
        b.push_back({"label 3", 0, 0, {entry("label", "3")}});
        b.push_back({"pinned", 0, 0, {entry("status.pin", "1")}});
        b.push_back({"trash", 0, 0, {entry("status.delete", "true")}});
        b.push_back({"parking option", 1, 1, {entry("parking", "2")}});
        // No generated sale file has a price2, so what this binder finds turns on how the query
        // takes an unset price.
        b.push_back({"all three prices",
                     1,
                     0,
                     {entry("price.price_1", "0", "3000000000"), entry("price.price_2", "0", "1000"),
                      entry("price.total_price", "100000000000", "")}});
        return b;
    }();
    return list;
}

inline void BM_FirstPage(benchmark::State &state) {
    Fixture &fx = fixture();
    // The argument is not checked here; it must be below binders().size(), as binderArgs keeps it.
    const Binder &b = binders()[std::size_t(state.range(0))];
    std::size_t got = 0;
    for (auto _ : state) {
        auto page = loadBinderProperties(fx.files(), b.filters, 1, b.property, b.trade);
        got = page.size();
        benchmark::DoNotOptimize(page);
    }
    state.SetLabel(std::string(b.name) + " (" + std::to_string(got) + " files)");
}

inline void BM_Count(benchmark::State &state) {
    Fixture &fx = fixture();
    const Binder &b = binders()[std::size_t(state.range(0))];
    std::uint64_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(n = countFiles(fx.files(), b.filters, b.property, b.trade));
    state.SetLabel(std::string(b.name) + " (" + std::to_string(n) + ")");
}

inline const char *const kSearches[] = {"ولیعصر", "۱۲۳", "0912", "نورگیر عالی", "رضایی", "سعادت‌آباد12"};

inline void BM_QuickSearchFirstPage(benchmark::State &state) {
    Fixture &fx = fixture();
    const QString keyword = QString::fromUtf8(kSearches[state.range(0)]);
    std::size_t got = 0;
    // The keyword stays the same across iterations, so this times a search asked again;
    // BM_QuickSearchCountNewKeyword times fresh ones.
    for (auto _ : state) {
        auto page = sortFilesLocally(fx.files(), {}, keyword, std::nullopt, std::nullopt, 1, 0, 0);
        got = page.size();
        benchmark::DoNotOptimize(page);
    }
    state.SetLabel(std::string(kSearches[state.range(0)]) + " (" + std::to_string(got) + " files)");
}

inline void BM_QuickSearchCount(benchmark::State &state) {
    Fixture &fx = fixture();
    const std::vector<FilterItem> filters{entry("quick_search", kSearches[state.range(0)])};
    std::uint64_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(n = countFiles(fx.files(), filters, 0, 0));
    state.SetLabel(std::string(kSearches[state.range(0)]) + " (" + std::to_string(n) + ")");
}

// A keyword typed anew: its count asked twice, as the list asks it with its first page (the
// first ask reads the text columns, the second keeps marks of the search). Every iteration
// searches another text, so neither ask finds marks of an earlier one.
inline void BM_QuickSearchCountNewKeyword(benchmark::State &state) {
    Fixture &fx = fixture();
    // Static because the library may call this function several times with growing iteration
    // counts; a local counter would start over with keywords already searched.
    static int typed = 0;
    std::uint64_t n = 0;
    for (auto _ : state) {
        // The keywords run from 0912100 to 0912999 and start over after 900. Each is the start of
        // about one mobile in 900, so they all find a similar number of files.
        const QString keyword = QString("0912%1").arg(100 + typed++ % 900);
        const std::vector<FilterItem> filters{entry("quick_search", keyword.toUtf8().constData())};
        n = countFiles(fx.files(), filters, 0, 0);
        benchmark::DoNotOptimize(n += countFiles(fx.files(), filters, 0, 0));
    }
    state.SetLabel("two asks of a new keyword");
}

// The home desk's 30 binders.
inline const std::vector<Binder> &homeDesk() {
    static const std::vector<Binder> desk = [] {
        std::vector<Binder> out;
        for (int i = 0; i < 30; ++i) {
            Binder b = binders()[std::size_t(i) % binders().size()];
            // The first round keeps each binder's own trade; the second takes the same filters
            // with another one. Entry 15 is the first binder again with trade 1 + 15 % 8 = 8.
            b.trade = i < 15 ? b.trade : 1 + i % 8;
            out.push_back(std::move(b));
        }
        return out;
    }();
    return desk;
}

// The home desk: 30 binders, a count and an unseen badge each.
inline void BM_HomeDeskCounts(benchmark::State &state) {
    Fixture &fx = fixture();
    const std::vector<Binder> &desk = homeDesk();
    std::uint64_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (const Binder &b : desk) {
            total += countFiles(fx.files(), b.filters, b.property, b.trade);
            // The last argument asks for the unseen files alone. Adding both counts into total
            // keeps either from being optimised away.
            total += countFiles(fx.files(), b.filters, b.property, b.trade, true);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetLabel("60 counts");
}

// One stored binder per desk entry (owned by the owner, filters as KelvaroFilter rows). Every
// benchmark stores into the one fixture, so server ids come from one running number.
inline Kelvaro storeBinder(Fixture &fx, const Binder &b, int i) {
    static int stored = 0;
    Kelvaro k;
    k.serverId = QString("k-%1").arg(stored++);
    // A stored binder gets definite types: a trade of 0 becomes 1 to 8 by i, a property of 0
    // becomes 1. It can therefore be narrower than the Binder it came from.
    k.tradeType = b.trade ? b.trade : 1 + i % 8;
    k.propertyType = b.property ? b.property : 1;
    k.color = 1 + i % 48;
    k.userId.setTargetId(fx.owner.id);
    for (const FilterItem &f : b.filters) {
        KelvaroFilter row;
        row.key = f.key;
        row.value1 = f.value.value1;
        // A row has no unset value, so a missing second value is written as the text "null".
        row.value2 = f.value.value2.value_or("null");
        k.filters.add(row);
    }
    fx.local.store()->box<Kelvaro>().put(k);
    // Read back by the id put gave it, so the caller gets the row as stored and can change and put
    // it again.
    return *fx.local.store()->box<Kelvaro>().get(k.id);
}

// Made on first use, so a run that leaves out the benchmark below does not pay for this second
// store.
inline bench::RealCodeStore &realCodes() {
    static bench::RealCodeStore *store = [] {
        const auto t0 = std::chrono::steady_clock::now();
        auto *s = new bench::RealCodeStore(fileCount());
        std::printf("store of %d files with real codes and 200 binders made in %.1f s\n", fileCount(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        return s;
    }();
    return *store;
}
// The agent's count over the binders shared with them: the tree read, then one OR query.
inline void BM_VisibleBinderKeys(benchmark::State &state) {
    bench::RealCodeStore &rc = realCodes();
    rc.signInAsAgent();
    std::uint64_t n = 0;
    std::size_t binders = 0;
    for (auto _ : state) {
        binders = visibleBinders(rc.local).size();
        n = countFilesInVisibleBinders(rc.local, {}, std::nullopt, std::nullopt);
        benchmark::DoNotOptimize(n);
    }
    // The keys themselves, once, agree with the count.
    const std::size_t keys = fileKeysInBinders(rc.files(), visibleBinders(rc.local), {}).size();
    rc.signInAsOwner();
    state.SetLabel(std::to_string(binders) + " binders, " + std::to_string(n) + " files, " + std::to_string(keys) +
                   " keys");
}

// binders() does not touch fixture(), so handing out the arguments does not build the store.
inline void binderArgs(benchmark::internal::Benchmark *b) {
    for (std::size_t i = 0; i < binders().size(); ++i) b->Arg(std::int64_t(i));
}
inline void searchArgs(benchmark::internal::Benchmark *b) {
    for (std::size_t i = 0; i < std::size(kSearches); ++i) b->Arg(std::int64_t(i));
}

// Three cabinets shared with the agent, ten shared binders in each; the looked-up file stands
// near the end of the store and in none of them, so the agent's test reads every binder.
inline const QString &codeNearTheEnd(Fixture &fx) {
    static const QString code = [&] {
        const QStringList me{QStringLiteral("u-agent")};
        for (int s = 0; s < 3; ++s) {
            Shelves cabinet;
            cabinet.serverId = QString("s-agent-%1").arg(s);
            cabinet.userId.setTargetId(fx.owner.id);
            cabinet.access = me;
            for (int i = 0; i < 10; ++i) {
                Binder b = binders()[std::size_t(s * 10 + i) % binders().size()];
                // Archived rent requests: filters no generated file meets.
                b.trade = 14;
                Kelvaro k = storeBinder(fx, b, 1000 + s * 10 + i);
                k.access = me;
                // access is set after storeBinder has saved the row, so it needs a second put; k
                // carries its id, so that updates the same row. The cabinet is put last, once its
                // ten binders are in it.
                fx.local.store()->box<Kelvaro>().put(k);
                cabinet.kelvaros.add(k);
            }
            fx.local.store()->box<Shelves>().put(cabinet);
        }
        const auto &fp = fileProps();
        // Counts down from five below the end to the first file that exists and is not private:
        // with 2,000 files it starts at 1995. One file in ten is private, so a step or two is
        // enough as a rule. Trash and draft are not looked at. If none fits, the code is a null
        // string and the label says missing.
        for (std::int64_t c = fileCount() - 5; c > 0; --c) {
            auto f = fx.local.store()->box<File>().findFirst(fp.autoCode.equals(c));
            if (f && !f->isPrivate) return QString::number(c);
        }
        return QString();
    }();
    return code;
}

inline void BM_FindFileByCodeAsManager(benchmark::State &state) {
    Fixture &fx = fixture();
    // Taken before the loop, as the first call writes 30 binders to the store. The user is not set
    // here: the fixture left the owner signed in.
    const QString code = codeNearTheEnd(fx);
    std::size_t found = 0;
    for (auto _ : state) {
        auto file = findFileByCode(fx.files(), code);
        found += file.has_value();
        benchmark::DoNotOptimize(file);
    }
    state.SetLabel(code.toStdString() + (found > 0 ? " found" : " missing"));
}


}  // namespace kelvaro::bench::app_store
