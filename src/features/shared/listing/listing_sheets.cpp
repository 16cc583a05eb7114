/*
 * Drives the listing editor through its steps and runs the requests behind the private-link sheet
 * and the public-link panel. State lives in the models, and the code reaches the screen only
 * through their optional callbacks. Coroutines take the model as a shared pointer, so it survives
 * a wait even when its sheet has gone; the mounted flag then decides whether the answer may still
 * be shown. Services have to be connected beforehand: without one, a load or link request ends
 * quietly and a save counts as not sent.
 */
#include "features/shared/listing/listing_sheets.h"

#include <QCoro/QCoroTimer>
#include <QUrl>
#include <chrono>

#include "data/sync/file_texts.h"
#include "data/sync/query/file_list_services.h"

namespace kelvaro {

namespace {

void redraw(const ListingEditor &editor) {
    if (editor.update) editor.update();
}

// The step is stored before the callbacks run, so a page move or redraw that reads the editor
// already sees the new step.
void moveTo(ListingEditor &editor, int step) {
    editor.step = step;
    if (editor.movePage) editor.movePage(step);
    redraw(editor);
}

// The editor closes before onFinished runs, so the follow-up action starts with this dialog
// already told to go. The caller must keep the editor alive across both calls.
void finish(ListingEditor &editor) {
    if (editor.close) editor.close();
    if (editor.onFinished) editor.onFinished();
}

// Encodes reserved characters too, so a slash in the text cannot start a new path part: "a/b"
// becomes "a%2Fb". The result is plain ASCII, which makes the Latin-1 conversion lossless.
QString segment(const QString &text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace

QCoro::Task<> loadListingEditor(std::shared_ptr<ListingEditor> editor) {
    if (!editor->listing) co_return;
    auto request = editor->listing->getPublicInfo(editor->fileId);
    const std::optional<sync::PublicInfo> info = co_await std::move(request);
    // An answer that arrives after the sheet has gone is dropped whole, so the editor is never
    // half filled.
    if (!info || !editor->mounted) co_return;
    editor->district = info->public_district;
    editor->point = sync::listingPointOf(*info);
    editor->media = info->public_media.value_or(std::vector<QString>{});
    editor->description = info->public_description.value_or(QString());
    editor->showOnMap = editor->point.has_value();
    editor->loaded = true;
    redraw(*editor);
}

// Does not redraw, unlike the choose functions below, so it suits the time before the editor is
// shown.
void presetListingCity(ListingEditor &editor, const sync::AccountScope &scope) {
    const std::shared_ptr<db::City> city = sync::managingAccountOf(scope).cityId.target();
    if (city) {
        editor.city = *city;
    } else {
        editor.city.reset();
    }
}

void chooseListingCity(ListingEditor &editor, const db::City &city) {
    editor.city = city;
    // Choosing the same city again clears the district as well. Until a new one is picked, step 0
    // answers forward with the notice.
    editor.district.reset();
    redraw(editor);
}

void chooseListingDistrict(ListingEditor &editor, const sync::PublicDistrict &district) {
    editor.district = district;
    redraw(editor);
}

QString listingCityId(const ListingEditor &editor) {
    return editor.city ? editor.city->serverId.value_or(QString()) : QString();
}

QCoro::Task<> listingForward(std::shared_ptr<ListingEditor> editor) {
    switch (editor->step) {
        case 0:
            if (editor->city && editor->district) {
                moveTo(*editor, 1);
            } else {
                co_await showTimedListingNotice(editor);
            }
            break;
        case 1:
        // Media, description and map choices are optional as far as stepping goes: steps 1 and 2
        // advance without a check.
        case 2:
            moveTo(*editor, editor->step + 1);
            break;
        case 3:
            co_await saveListing(editor);
            break;
        default:
            finish(*editor);
            break;
    }
}

void listingBack(ListingEditor &editor) {
    if (editor.step <= 0) {
        if (editor.close) editor.close();
        if (editor.onLeftAtStart) editor.onLeftAtStart();
    } else if (editor.step >= kListingLastStep) {
        finish(editor);
    } else {
        moveTo(editor, editor.step - 1);
    }
}

QCoro::Task<> saveListing(std::shared_ptr<ListingEditor> editor) {
    // A second press while the request runs ends here, so one listing is not sent twice in
    // parallel.
    if (editor->busy) co_return;
    editor->busy = true;
    redraw(*editor);
    const QString districtId = editor->district ? editor->district->_id : QString();
    // Turning the map off only leaves the point out of the request. The editor keeps it, so
    // turning the map on again before a later save sends the same point.
    const std::optional<sync::ListingPoint> point =
        editor->showOnMap ? editor->point : std::optional<sync::ListingPoint>();
    // Stays false when the service for this kind was not connected, which then takes the same path
    // as a refused request.
    bool sent = false;
    if (editor->kind == ListingEditorKind::channelPost) {
        if (editor->channel) {
            const QString channelId = editor->channel->myChannelId();
            auto request = editor->channel->addFileToChannelAndMark(channelId, editor->fileId, editor->description,
                                                                    districtId, point, editor->media);
            sent = co_await std::move(request);
        }
    } else if (editor->listing) {
        Json body = sync::publicListingBody(editor->media, editor->description, districtId, point);
        auto request = editor->listing->updatePublicInfo(editor->fileId, std::move(body));
        sent = co_await std::move(request);
    }
    if (!editor->mounted) co_return;
    // A failure keeps step 3 with the buttons usable again, so the user can retry.
    editor->busy = false;
    redraw(*editor);
    if (!sent) co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(editor->settleMs));
    // The sheet may have closed during the settling pause, so the check before the pause is not
    // enough.
    if (!editor->mounted) co_return;
    moveTo(*editor, kListingLastStep);
}

QCoro::Task<> showTimedListingNotice(std::shared_ptr<ListingEditor> editor) {
    // Each notice remembers its own serial, so an older timer cannot hide a newer notice. With
    // noticeMs 3000, notices at 0 ms and 1000 ms get serials 1 and 2; the first wakes at 3000,
    // sees 2 and leaves, and the second hides the text at 4000.
    const int serial = ++editor->noticeSerial;
    editor->noticeShown = true;
    editor->notice = kChooseDistrictNotice;
    editor->busy = false;
    redraw(*editor);
    co_await QCoro::sleepFor(std::chrono::milliseconds(editor->noticeMs));
    if (!editor->mounted || serial != editor->noticeSerial) co_return;
    editor->noticeShown = false;
    editor->notice.clear();
    redraw(*editor);
}

// No slash is added after the site address, so it has to end with one. A code "a b" gives the
// address followed by "p/a%20b".
QString privateLinkText(const QString &siteAddress, const QString &code) {
    return siteAddress + QStringLiteral("p/") + segment(code);
}

QCoro::Task<> openPublicListing(std::shared_ptr<PrivateLinkSheetModel> sheet) {
    if (!sheet->listing) co_return;
    auto request = sheet->listing->getPublicInfo(sheet->fileId);
    const std::optional<sync::PublicInfo> info = co_await std::move(request);
    if (info && info->public_district) {
        co_await requestPublicLink(sheet);
        co_return;
    }
    // A failed read lands here just like a file without a district, so the ad editor opens in both
    // cases.
    if (!sheet->mounted || !sheet->openAdEditor) co_return;
    // The editor keeps these two actions for as long as it is open. Weak pointers stop them from
    // keeping the sheet's model alive, and an action does nothing once the model is gone.
    std::weak_ptr<PrivateLinkSheetModel> weak = sheet;
    sheet->openAdEditor(
        [weak] {
            // The task is not awaited: a QCoro task starts at once, and its own copy of the
            // pointer holds the model until the answer comes.
            if (auto s = weak.lock()) requestPublicLink(s);
        },
        [weak] {
            auto s = weak.lock();
            if (s && s->mounted && s->close) s->close();
        });
}

QCoro::Task<> requestPublicLink(std::shared_ptr<PrivateLinkSheetModel> sheet) {
    if (!sheet->listing) co_return;
    auto request = sheet->listing->generatePublicLink(sheet->fileId);
    const std::optional<QString> code = co_await std::move(request);
    if (!code || !sheet->mounted) co_return;
    sheet->link = privateLinkText(sheet->siteAddress, *code);
    if (sheet->update) sheet->update();
}

QCoro::Task<> removePublicLinkAndClose(std::shared_ptr<PrivateLinkSheetModel> sheet) {
    if (!sheet->listing) co_return;
    auto request = sheet->listing->removePublicLink(sheet->fileId);
    const bool removed = co_await std::move(request);
    // A refused removal leaves the sheet open with its link still shown.
    if (removed && sheet->mounted && sheet->close) sheet->close();
}

QString publicLinkText(const QString &siteAddress, const QString &channelLink, const db::FileItem &item) {
    // An automatic code of 0 means the file has none. Returning "" avoids a link with an empty
    // part.
    if (channelLink.isEmpty() || item.file.autoCode == 0) return {};
    return siteAddress + segment(channelLink) + QLatin1Char('/') + segment(sync::fileCodeText(item));
}

void loadPublicLinkPanel(PublicLinkPanelModel &panel, const sync::FileRepository &files, db::Id localId,
                         const std::optional<Channel> &myChannel, const QString &siteAddress) {
    // A file that is not found resets the panel too: published becomes false and the link "", so
    // nothing of an earlier file remains.
    panel.item = sync::getFileById(files, localId);
    panel.published = panel.item && panel.item->file.adStatus == db::AdStatus::published;
    panel.link = panel.item ? publicLinkText(siteAddress, sync::myChannelLink(myChannel), *panel.item)
                            : QString();
    if (panel.update) panel.update();
}

// The channel is taken by reference and used across a wait, so the caller must keep it alive until
// the task ends. ListingHolder::withdraw does this by holding the service in its own coroutine.
QCoro::Task<> withdrawFileFromChannel(std::shared_ptr<PublicLinkPanelModel> panel, sync::ChannelService &channel) {
    const QString channelId = channel.myChannelId();
    const QString fileId = panel->item ? panel->item->file.serverId.value_or(QString()) : QString();
    auto request = channel.removeFileFromChannelAndMark(channelId, fileId);
    const bool removed = co_await std::move(request);
    if (!removed || !panel->mounted) co_return;
    panel->published = false;
    if (panel->update) panel->update();
}

}  // namespace kelvaro
