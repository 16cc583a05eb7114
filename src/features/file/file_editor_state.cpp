/*
 * Turns the route's page number into a page kind and derives from that kind the start codes, the
 * title and the icon, and words the notice after a save. The functions keep nothing between calls,
 * so they can run in any order; only savedNoticeText reads the editor state. Both start-code
 * functions go through isRequestKind, so a new request kind has to be added there as well as in
 * the switches.
 */
#include "features/file/file_editor_state.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kelvaro::file_editor {

EditorPageKind editorPageKindOf(std::int64_t pageType) {
    switch (pageType) {
        case 0: return EditorPageKind::fileCreate;
        case 1: return EditorPageKind::requestCreate;
        case 2: return EditorPageKind::fileEdit;
        case 3: return EditorPageKind::requestEdit;
        default: return EditorPageKind::unknown;
    }
}

bool isRequestKind(EditorPageKind kind) {
    return kind == EditorPageKind::requestCreate || kind == EditorPageKind::requestEdit;
}

bool isEditKind(EditorPageKind kind) {
    return kind == EditorPageKind::fileEdit || kind == EditorPageKind::requestEdit;
}

std::int64_t startCodeOf(EditorPageKind kind) {
    // Tested first because isRequestKind is false for unknown too, which would then get -1 like a
    // file kind.
    if (kind == EditorPageKind::unknown) return 0;
    return isRequestKind(kind) ? -2 : -1;
}

std::int64_t propertyStartCodeOf(EditorPageKind kind) {
    return isRequestKind(kind) ? -2 : -1;
}

QString editorPageTitle(EditorPageKind kind) {
    switch (kind) {
        case EditorPageKind::fileCreate: return QStringLiteral("ثبت فایل ملــکی");
        case EditorPageKind::requestCreate: return QStringLiteral("ثبت فایل متقاضــی");
        case EditorPageKind::fileEdit: return QStringLiteral("ویرایش فایل ملــکی");
        case EditorPageKind::requestEdit: return QStringLiteral("ویرایش فایل متقاضــی");
        // Listed without a default label, so a compiler that checks enum switches can point out a
        // kind added later.
        case EditorPageKind::unknown: break;
    }
    return QStringLiteral("فایل");
}

QString editorPageIcon(EditorPageKind kind) {
    switch (kind) {
        case EditorPageKind::fileCreate: return QStringLiteral("home");
        case EditorPageKind::requestCreate: return QStringLiteral("account");
        case EditorPageKind::fileEdit: return QStringLiteral("pencil");
        case EditorPageKind::requestEdit: return QStringLiteral("accountDetails");
        case EditorPageKind::unknown: break;
    }
    return QStringLiteral("noteText");
}

QString savedNoticeText(const FileEditorState &state) {
    if (!state.lastSavedCode) return {};
    const bool request = state.pageKind == EditorPageKind::requestCreate;
    // -1 marks a draft and is caught before the number is filled in, so it never shows as a code.
    if (*state.lastSavedCode == -1) {
        return request ? QStringLiteral("متقاضی با موفقیت پیش نویس شد.")
                       : QStringLiteral("فایل با موفقیت پیش نویس شد.");
    }
    QString text = request ? QStringLiteral("متقاضی با کد %Str با موفقیت ثبت شد.")
                           : QStringLiteral("فایل با کد %Str با موفقیت ثبت شد.");
    // A saved code of 1520 takes the place of %Str in the chosen sentence.
    return text.replace(QStringLiteral("%Str"), QString::number(*state.lastSavedCode));
}

}  // namespace kelvaro::file_editor
