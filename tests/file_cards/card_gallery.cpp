// A window of file cards over a seeded store in a temporary folder, for looking at the cards by
// hand: `file_card_gallery [--width W] [--rows] [--night] [--select]`. In selection mode a click
// flips the card's selection and the line "selected <index> <on>" is printed.

#include <QApplication>
#include <QCommandLineParser>
#include <QFontDatabase>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <iostream>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "data/sync/account_scope.h"
#include "data/sync/file_record/form_keys.h"
#include "data/sync/local_store.h"
#include "data/sync/store_access.h"
#include "features/file_list/file_list_body.h"

using namespace kelvaro;
using namespace kelvaro::db;
using namespace kelvaro::sync;
using namespace kelvaro::file_list;
using namespace kelvaro::file_views;

namespace {

// Draws sample covers, fills a store in a temporary folder with two users, settings and eighteen
// varied files, and shows them in a FileListBody. The files are read back from the store into one
// FileListState owned by main, and that state drives the window. A selection click changes the
// state through a callback, which then hands it back whole to the body. The order of setup
// matters: the application exists before any pixmap is painted, users are stored before the
// current one is loaded, and settings are in place before the list is built.
QString picture(const QString &folder, int i) {
    QPixmap p(400, 270);
    QLinearGradient g(0, 0, 400, 270);
    g.setColorAt(0, QColor::fromHsv((i * 47) % 360, 90, 230));
    g.setColorAt(1, QColor::fromHsv((i * 47 + 60) % 360, 160, 120));
    QPainter painter(&p);
    painter.fillRect(p.rect(), g);
    painter.setBrush(QColor(255, 255, 255, 120));
    painter.setPen(Qt::NoPen);
    painter.drawRect(120, 110, 160, 160);
    painter.drawPolygon(QPolygon({QPoint(100, 115), QPoint(200, 40), QPoint(300, 115)}));
    const QString path = folder + QStringLiteral("/cover") + QString::number(i) + QStringLiteral(".png");
    p.save(path);
    return path;
}

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"width", "window width", "w", "1200"});
    parser.addOption({"rows", "card template draws rows"});
    parser.addOption({"night", "night mode"});
    parser.addOption({"select", "selection mode"});
    parser.process(app);

    QApplication::setLayoutDirection(Qt::RightToLeft);
    // Takes the first of the two families that is installed and stops; if neither is, the
    // application's default font stays.
    for (const QString &family : {QStringLiteral("IranBakhFarsi"), QStringLiteral("Noto Sans Arabic")}) {
        if (QFontDatabase::families().contains(family)) {
            QApplication::setFont(QFont(family, 11));
            break;
        }
    }
    // Has to come before the window palette is built further down, since its background colour is
    // chosen by nightMode().
    setNightMode(parser.isSet("night"));

    // Declared before the store, so it is destroyed after it. The folder, with the store and the
    // covers in it, is removed when main returns.
    QTemporaryDir dir;
    LocalStore local(dir.path());
    local.open(local.storeFolder());
    auto users = local.store()->box<User>();
    User owner;
    owner.serverId = "u-owner";
    owner.accountKind = AccountKind::user;
    owner.fullName = "علی رضایی";
    owner.current = true;
    owner.loggedIn = true;
    // The owner is put first because the agent, the contacts and the files all link to it by
    // owner.id.
    users.put(owner);
    User agent;
    agent.serverId = "u-agent";
    agent.accountKind = AccountKind::agent;
    agent.agencyUserType = AgencyUserType::agent;
    agent.parentId.setTargetId(owner.id);
    agent.fullName = "زهرا کاظمی";
    users.put(agent);
    // Runs after both users are stored, and before currentAccount is asked for the list's account.
    loadCurrentUser(local);

    Settings settings = getSettings(local.entityBox<SettingsRepository>());
    FileItemTemplate tmpl;
    // Rows are a property of the card template, not of the list state, so the choice travels
    // through the stored settings. The settings are reloaded only after they are written,
    // otherwise the new template would not be picked up.
    tmpl.isRow = parser.isSet("rows");
    settings.fileItemTemplateId.setTarget(tmpl);
    settings.fileColor = true;
    storeEntity(local.entityBox<SettingsRepository>(), settings);
    reloadSettings(local.entityBox<SettingsRepository>());

    const QStringList names{"مریم احمدی", "رضا کریمی", "سارا محمدی", "حسین نوری", "نگار صادقی", "امیر حسینی"};
    const QStringList streets{"ونک، خیابان ملاصدرا", "سعادت آباد، میدان کاج", "پونک، بلوار عدل",
                              "تجریش، خیابان دربند", "نارمک، میدان هفت حوض", "جردن، خیابان گلفام"};
    auto files = local.store()->box<File>();
    auto contacts = local.store()->box<Contact>();
    auto notes = local.store()->box<FileNote>();
    FileListState state;
    state.status = FileListStatus::normal;
    // This page type is one that allows rows. On a related-files or filtered list the --rows
    // option would have no effect.
    state.pageType = FileListPageType::kelvaro;
    state.account = currentAccount(local);
    // Without this the cards' footers would show no agent, even for files that have one.
    state.agencyHasMembers = true;
    state.tradeType = 1;
    state.propertyType = 50;
    state.pageTitle = "فروش آپارتمان";
    state.selectionMode = parser.isSet("select");
    state.scrollController = std::make_shared<FileListScrollController>();
    // Pairs of trade type and property type, used in turn: the ninth file, i = 8, starts again at
    // {1, 50}.
    const std::vector<std::pair<std::int64_t, std::int64_t>> kinds{{1, 50}, {2, 50}, {5, 50}, {1, 54},
                                                                   {3, 53}, {7, 53}, {1, 55}, {9, 50}};
    for (int i = 0; i < 18; ++i) {
        FileItem item;
        item.file.serverId = QStringLiteral("f-") + QString::number(i);
        item.file.tradeType = kinds[static_cast<std::size_t>(i) % kinds.size()].first;
        item.file.propertyType = kinds[static_cast<std::size_t>(i) % kinds.size()].second;
        item.file.autoCode = 1201 + i;
        item.file.label = 1 + i % 6;
        // Each file is nine days older than the one before it, so the last, i = 17, lies 153 days
        // behind the first.
        item.file.date = 1767000001000LL - i * 86400000LL * 9;
        item.file.userId.setTargetId(owner.id);
        if (i % 3 == 1) item.file.agentId.setTargetId(agent.id);
        // Files 3, 7, 11 and 15 get no documents, which leaves some cards to be seen without a
        // picture.
        if (i % 4 != 3) item.file.documents = QStringList{picture(dir.path(), i)};
        if (i % 5 == 0) item.file.notSeen = QStringList{"u-owner"};
        if (i % 4 == 0) item.file.pin = QStringList{"u-owner"};
        item.file.isPrivate = i % 7 == 2;
        item.file.adStatus = i % 6 == 1 ? AdStatus::published : AdStatus::unpublished;
        QStringList toggles;
        if (i % 2 == 0) toggles << "joints.250";
        if (i % 3 == 0) toggles << "condition.705";
        if (i % 5 == 1) toggles << "condition.722" << "condition.720";
        item.file.toggles = toggles;
        Contact c;
        c.serverId = QStringLiteral("c-") + QString::number(i);
        c.fullName = names[i % names.size()];
        c.userId.setTargetId(owner.id);
        // The contact is stored before the file links to it, as its id is needed on the next line.
        contacts.put(c);
        item.file.customerId.setTargetId(c.id);
        // The field name comes first here and its section second, the other way round from the
        // triples that the tests pass to storedFile.
        setFileField(item, "home", "meter", QString::number(75 + i * 9));
        setFileField(item, "area", "meter", QString::number(120 + i * 15));
        setFileField(item, "floor_space", "info", QString::number(30 + i));
        setFileField(item, "room", "info", QString::number(1 + i % 4));
        setFileField(item, "floor_one", "info", QString::number(1 + i % 9));
        setFileField(item, "build_year", "info", QString::number(1385 + i));
        setFileField(item, "num_parking", "info", QString::number(i % 2));
        setFileField(item, "address", "info", streets[i % streets.size()]);
        // The LL suffix keeps the product in 64 bits on each platform. At i = 17 this is 20 *
        // 125,000,000 = 2,500,000,000, already past the range of a 32-bit int.
        setFileField(item, "price_1", "price", QString::number((i + 3) * 125000000LL));
        setFileField(item, "price_2", "price", QString::number((i + 2) * 2450000000LL));
        setFileField(item, "grant_amount", "info", QString::number((i + 1) * 900000000LL));
        setFileField(item, "amount_of_interest", "info", QString::number((i + 1) * 30000000LL));
        // Keeps the part before the first Persian comma, so "ونک، خیابان ملاصدرا" gives the
        // district ونک.
        item.file.districtNames = streets[i % streets.size()].section(QStringLiteral("،"), 0, 0);
        // Gives from none to three notes. The authors alternate between owner and agent, so three
        // notes still have two distinct authors.
        for (int n = 0; n < i % 4; ++n) {
            FileNote note;
            note.message = "تماس گرفته شد";
            note.userId.setTargetId(n % 2 == 0 ? owner.id : agent.id);
            item.file.notes.add(note);
        }
        files.put(item.file);
        // The list holds a copy read back from the store. The match count goes onto that copy,
        // since it is not part of what is stored.
        FileItem stored{*files.get(item.file.id)};
        if (i % 3 == 2) stored.file.matchCount = 2;
        state.files.push_back(stored);
    }
    (void)notes;

    QWidget window;
    window.setWindowTitle(QStringLiteral("کارت فایل ها"));
    window.setLayoutDirection(Qt::RightToLeft);
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, nightMode() ? QColor(0x11, 0x19, 0x24) : QColor(0xED, 0xED, 0xED));
    window.setPalette(pal);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    FileCardCallbacks callbacks;
    // Declared empty ahead of the callback, which captures it by reference: the body needs the
    // callbacks to be built, and the callback needs the body. It is set before the event loop
    // starts, so a click finds it filled.
    FileListBody *body = nullptr;
    callbacks.selectionSet = [&](int index, bool on) {
        state.files[static_cast<std::size_t>(index)].selected = on;
        // Moves the count by one per call, so it stays right only if each call is a real change of
        // that card's flag.
        state.selectedCount += on ? 1 : -1;
        state.listReplaced = false;
        // The endl flushes the line, so a program reading the output through a pipe sees each
        // click at once.
        std::cout << "selected " << index << " " << (on ? "on" : "off") << std::endl;
        body->setState(state);
    };
    // The covers are files of the temporary folder: the address is the file.
    ImageLoader loader = [](const QString &url, QObject *, std::function<void(const QString &)> done) {
        // Answers during the call itself, before the loader returns, so a card must be ready for
        // its picture at the moment it asks.
        done(url);
    };
    // The window is the parent and deletes the body. It is declared after the store and so goes
    // first, which keeps the store pointer valid for the body's whole life.
    body = new FileListBody(&local, callbacks, loader, &window);
    layout->addWidget(body);
    body->setState(state);
    window.resize(parser.value("width").toInt(), 860);
    window.move(0, 0);
    window.show();
    return QApplication::exec();
}
