/*
 * Builds the plain text a user shares for a property file, as one string filled from top to
 * bottom. The head holds hashtags, codes and the date; then come the form cards, the description,
 * the loan, the two prices and the contact block. Values are read by form key through the file's
 * value functions, and the helpers leave out inputs that have no value or that must not appear
 * among the card lines. Three accounts feed the closing block: the signed-in user, the managing
 * account and the file's agent.
 */
#include "data/sync/file_record/share_text.h"

#include <QStringList>
#include <algorithm>
#include <array>

#include "common/jalali.h"
#include "common/text_format.h"
#include "data/sync/file_record/file_values.h"
#include "data/sync/file_record/form_keys.h"
#include "data/sync/file_record/type_names.h"
#include "data/sync/file_texts.h"
#include "data/sync/import/record_import.h"

namespace kelvaro::sync {

namespace {

// Makes an unset text and an empty one alike, so a single isEmpty check covers both.
QString textOr(const db::OptText &v) {
    return v.value_or(QString());
}

// A space would end a hashtag, so words are joined: "a  b" becomes "a_b", with the double space
// giving one underscore.
QString hashtagWords(const QString &name) {
    return name.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char('_'));
}

// Inputs of these groups, and the address, carry the owner's contacts or values the text
// gives by itself.
bool leftOutOfText(const db::FormInput &input) {
    // Built once and kept for later calls. An input without a group compares as "" and matches
    // none of these, so it is left out only when its key is "address".
    static const std::array<QString, 5> groups = {QStringLiteral("customer"), QStringLiteral("guard"),
                                                  QStringLiteral("code"), QStringLiteral("price"),
                                                  QStringLiteral("district")};
    const QString group = textOr(input.parentKey);
    return std::find(groups.begin(), groups.end(), group) != groups.end() ||
           input.key == QStringLiteral("address");
}

QString firstCardLines(const db::FileItem &item, const db::FormCard &card, std::int64_t trade) {
    QString out;
    for (const auto &input : card.inputs.items()) {
        if (leftOutOfText(*input)) continue;
        QString text = fileRangeText(item, *input);
        if (text.isEmpty()) continue;
        const std::int64_t kind = input->inputType.value_or(0);
        // Kind 2 is cut at the dot before it is parsed, so "120.7" shows as 120 and "0.5" becomes
        // 0 and is skipped below.
        if (kind == 2) text = text.section(QLatin1Char('.'), 0, 0);
        // Kinds above 1 are treated as numbers: zero and text that does not parse drop the line.
        // Kind 0, 1 or none keeps its text as it is, so a "0" there is printed.
        if (kind > 1) {
            const double value = parseReal(text).value_or(0);
            if (value == 0) continue;
            text = trimTrailingZeros(value);
        }
        out += inputTitleForTrade(*input, trade) + QLatin1Char(' ') + text + QLatin1Char('\n');
    }
    return out;
}

QString toggleTitle(const db::FormToggle &toggle, bool request) {
    return textOr(request ? toggle.requestTitle : toggle.title);
}

// Gives one comma-separated line, such as "A,B,Rooms 3": the titles of the toggles that are on,
// then the stepper's title and value. An empty result tells the caller to leave out the card's
// title as well.
QString cardLine(const db::FileItem &item, const db::FormCard &card, std::int64_t trade, bool request) {
    QString line;
    for (const auto &toggle : card.toggles.items()) {
        if (fileRangeText(item, *toggle).isEmpty()) continue;
        if (!line.isEmpty()) line += QLatin1Char(',');
        line += toggleTitle(*toggle, request);
        // Attached toggles are reached only when their parent is on, so one left on under a parent
        // that is off stays out. Those of group "tenant" are skipped whatever their state.
        for (const auto &sub : toggle->attachedToggles.items()) {
            if (sub->parentKey == QStringLiteral("tenant")) continue;
            const QString value = fileRangeText(item, *sub);
            if (value.isEmpty() || value.contains(QStringLiteral("null"))) continue;
            line += QLatin1Char(',') + toggleTitle(*sub, request);
        }
    }
    if (const auto stepper = card.stepperId.target()) {
        const QString text = fileRangeText(item, *stepper);
        // A stepper at "0" counts as not filled in.
        if (!text.isEmpty() && text != QStringLiteral("0")) {
            if (!line.isEmpty()) line += QLatin1Char(',');
            line += inputTitleForTrade(*stepper, trade) + QLatin1Char(' ') + text;
        }
    }
    return line;
}

QString priceLine(const QString &label, const QString &value) {
    return QStringLiteral("مبلغ ") + label + QStringLiteral(" :") + formatThousands(value) +
           QStringLiteral(" تومان");
}

}  // namespace

// The order of the appends is the layout of the message. Most parts bring their own line breaks
// and are skipped whole when empty, so moving one also means checking the breaks around it.
QString buildFileShareText(const db::FileItem &item, const AccountScope &scope, const LocalStore &local) {
    const db::File &file = item.file;
    const db::User managing = managingAccountOf(scope);
    const db::User &user = scope.account;
    // Folds an archived trade code onto its base, 10 to 2, while 8 stays 8, for the cards and the
    // input titles. The request test below takes the unfolded code.
    const std::int64_t trade = file.tradeType > 8 ? file.tradeType - 8 : file.tradeType;
    const bool request = isRequestTradeType(file.tradeType);
    QString out = QStringLiteral("#");

    // The city opens the hashtag only when the managing account has a city of its own; that city's
    // title stands in when the file has none. Otherwise the districts follow the # directly.
    if (const auto own = managing.cityId.target()) {
        const QString city = fileCityName(item);
        out += (city.isEmpty() ? textOr(own->title) : city) + QLatin1Char('_');
    }
    out += fileDistrictNames(item);
    out += QStringLiteral("\n\n#کد_فایل_") + fileCodeText(item) + QLatin1Char('\n');
    if (const QString manual = fileManualCode(item); !manual.isEmpty())
        out += QStringLiteral("#شناسه_فایل_") + manual + QLatin1Char('\n');
    out += QStringLiteral("تاریخ:") + jalaliDateText(file.date) + QLatin1Char('\n');
    out += QLatin1Char('#') + hashtagWords(fileTradeTypeName(item)) + QLatin1Char('_') +
           hashtagWords(propertyTypeName(item)) + QLatin1Char('\n');

    const auto cards = loadFormCards(local.entityBox<FormRepository>(), trade, file.propertyType);
    // Guards front() below. The first card gives one line per input and the others one line per
    // card; toggles hidden by the signed-in user are already gone from them.
    if (!cards.empty()) {
        out += firstCardLines(item, cards.front(), trade);
        for (std::size_t i = 1; i < cards.size(); ++i) {
            const QString line = cardLine(item, cards[i], trade, request);
            if (!line.isEmpty())
                out += QLatin1Char('\n') + textOr(cards[i].title) + QStringLiteral(" : ") + line;
        }
        out += QLatin1Char('\n');
    }

    // A description with "null" anywhere in it is left out whole, not trimmed.
    if (const QString description = fileDescription(item);
        !description.isEmpty() && !description.contains(QStringLiteral("null")))
        out += description;
    // The first card skips the whole price group, so the loan and the two prices are added here by
    // themselves.
    if (const QString loan = fileInfoText(item, QStringLiteral("loan"), QStringLiteral("price"));
        !loan.isEmpty())
        out += QStringLiteral("مبلغ وام : ") + formatThousands(loan);
    out += QStringLiteral("\n\n") + priceLine(filePrimaryPriceLabel(item), filePrimaryPrice(item)) +
           QLatin1Char('\n') + priceLine(fileSecondaryPriceLabel(item), fileSecondaryPrice(item)) +
           QStringLiteral("\n\n\n\n");

    if (const QString business = textOr(managing.businessName); !business.isEmpty())
        out += QLatin1Char('\n') + business;
    const auto agent = file.agentId.target();
    if (const QString name = textOr(user.fullName); !name.isEmpty())
        out += QStringLiteral("\nکارشناس : ") + (agent ? textOr(agent->fullName) : name);
    // The contact lines depend on the signed-in user having an info row, even when the numbers
    // shown are the agent's.
    if (const auto info = user.infoId.target()) {
        const auto agentInfo = agent ? agent->infoId.target() : nullptr;
        // The agent's numbers stand for the user's on a file of another agent.
        const auto numberOf = [&](db::OptText db::PersonalInfo::*field) {
            // There is no falling back to the user: an agent without an info row gives empty
            // numbers, and those lines are dropped.
            if (agent) return agentInfo ? textOr((*agentInfo).*field) : QString();
            return textOr((*info).*field);
        };
        // Printed in this order. On an agent's file the first three entries are the agent's, while
        // the second landline, mail, site and social accounts remain the user's.
        const std::array<std::pair<QString, QString>, 8> lines = {{
            {QStringLiteral("تلفن همراه : "), numberOf(&db::PersonalInfo::mobile1)},
            {QStringLiteral("تلفن همراه : "), numberOf(&db::PersonalInfo::mobile2)},
            {QStringLiteral("تلفن ثابت : "), numberOf(&db::PersonalInfo::phone1)},
            {QStringLiteral("تلفن ثابت : "), textOr(info->phone2)},
            {QStringLiteral("آدرس ایمیل : "), textOr(info->email)},
            {QStringLiteral("آدرس وبسایت : "), textOr(info->site)},
            {QStringLiteral("تلگرام : "), textOr(info->telegram)},
            {QStringLiteral("اینستاگرام : "), textOr(info->instagram)},
        }};
        for (const auto &[label, value] : lines)
            if (!value.isEmpty()) out += QLatin1Char('\n') + label + value;
    }
    // The office address comes from the managing account, not from the user or the agent.
    if (const auto office = managing.infoId.target(); office && !textOr(office->address).isEmpty())
        out += QStringLiteral("\nآدرس دفتر : ") + textOr(office->address);
    if (const QString description = textOr(user.description); !description.isEmpty())
        out += QLatin1Char('\n') + description;
    out += QLatin1Char('\n');
    return out;
}

}  // namespace kelvaro::sync
