#include "features/sms_provider/sms_panel_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "common/widgets/app_text.h"
#include "common/widgets/icons.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/segmented_tabs.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/titled_page.h"
#include "common/widgets/toast.h"
#include "data/sync/local_store.h"

namespace kelvaro::sms {

namespace {

constexpr int kMaxWidth = 700;
constexpr double kDialogWidth = 550;
const AppIcon kSmsIcon = AppIcon::messageBulleted;

// A raised card with rounded corners.
RaisedCard *panelCard(QWidget *parent = nullptr) {
    return new RaisedCard(10, 3, QMargins(14, 12, 14, 12), 8, parent);
}

AppButton *button(const QString &text, std::function<void()> onTap, QWidget *parent, double height = 45) {
    AppButtonOptions o;
    o.text = text;
    o.height = height;
    o.textSize = 15;
    o.onTap = std::move(onTap);
    return new AppButton(o, parent);
}

RoundIconButton *iconButton(AppIcon icon, QColor colour, std::function<void()> onTap, QWidget *parent) {
    RoundIconButtonOptions o;
    o.icon = icon;
    o.iconSize = 20;
    o.iconColour = colour;
    o.width = 36;
    o.height = 36;
    auto *b = new RoundIconButton(o, parent);
    b->onTap = std::move(onTap);
    return b;
}

AppText *text(const QString &t, double size, QWidget *parent, bool bold = false) {
    TextOptions o;
    o.size = size;
    o.bold = bold;
    return new AppText(t, o, parent);
}

// The send glyph drawn along the reading direction: mirrored right to left.
class SendButton : public Tappable {
public:
    explicit SendButton(QWidget *parent) : Tappable(parent) { setFixedSize(36, 36); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (layoutDirection() == Qt::RightToLeft) {
            p.translate(width(), 0);
            p.scale(-1, 1);
        }
        paintIcon(p, QRectF(8, 8, 20, 20), AppIcon::send, kit_colors::green);
    }
};

// A small bordered button that wraps onto the next grid row.
Tappable *chip(const QString &label, std::function<void()> onTap, QWidget *parent) {
    auto *c = new Tappable(parent);
    c->setObjectName(QStringLiteral("smsChip"));
    auto *line = new QHBoxLayout(c);
    line->setContentsMargins(6, 4, 6, 4);
    TextOptions o;
    o.size = 13;
    o.alignment = Qt::AlignCenter;
    o.colour = AppColors::accentText;
    line->addWidget(new AppText(label, o, c));
    c->setAutoFillBackground(true);
    QPalette pal = c->palette();
    pal.setColor(QPalette::Window, AppColors::fieldFill);
    c->setPalette(pal);
    c->onTap = std::move(onTap);
    return c;
}

QWidget *chipGrid(const std::vector<Tappable *> &chips, int columns, QWidget *parent) {
    auto *box = new QWidget(parent);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    for (int i = 0; i < int(chips.size()); ++i) grid->addWidget(chips[std::size_t(i)], i / columns, i % columns);
    return box;
}

AppTextField *field(const QString &label, const QString &value, int minLines, int maxLines,
                    std::function<void(const QString &)> onChanged, QWidget *parent) {
    AppTextFieldOptions o;
    o.label = label;
    o.minLines = minLines;
    o.maxLines = maxLines;
    o.textSize = 16;
    auto *f = new AppTextField(o, parent);
    if (maxLines == 1) {
        f->lineEdit()->setText(value);
        QObject::connect(f->lineEdit(), &QLineEdit::textChanged, f, [onChanged](const QString &t) { onChanged(t); });
    }
    return f;
}

SearchDialogOptions dialogOptions(const QString &title, AppIcon icon) {
    SearchDialogOptions options;
    options.width = kDialogWidth;
    options.title = title;
    options.showHeader = true;
    options.showBackButton = true;
    options.barrierDismissible = true;
    options.leading = [icon] { return new IconView(icon, 22, AppColors::accentText); };
    return options;
}

QWidget *dialogColumn(QVBoxLayout **column) {
    auto *body = new QWidget;
    body->setLayoutDirection(Qt::RightToLeft);
    *column = new QVBoxLayout(body);
    (*column)->setContentsMargins(16, 8, 16, 16);
    (*column)->setSpacing(10);
    return body;
}

}  // namespace

TemplateKind templateKindOf(const SmsTemplate &t) {
    if (!t.type || *t.type < kPersonalTemplateType) return TemplateKind::standard;
    if (*t.type == kPersonalTemplateType) return TemplateKind::personal;
    return TemplateKind::unknown;
}

int appendNumbers(QStringList &list, const QStringList &numbers) {
    int added = 0;
    for (const QString &n : numbers) {
        if (list.contains(n)) continue;
        list.append(n);
        ++added;
    }
    return added;
}

bool prependNumber(QStringList &list, const QString &number) {
    if (number.isEmpty() || list.contains(number)) return false;
    list.prepend(number);
    return true;
}

const std::vector<SmsRoleButton> &smsRoleButtons() {
    static const std::vector<SmsRoleButton> buttons{
        {QStringLiteral("فروشندگان"), 1}, {QStringLiteral("موجران"), 2},   {QStringLiteral("خریداران"), 5},
        {QStringLiteral("مستاجران"), 6},  {QStringLiteral("نگهبانان"), 17}, {QStringLiteral("متفرقه"), 18},
    };
    return buttons;
}

// ---- The number list ------------------------------------------------------------------------

PhoneNumberListView::PhoneNumberListView(QStringList *numbers, std::function<void()> changed, QWidget *parent)
    : QWidget(parent), numbers_(numbers), changed_(std::move(changed)), shown_(*numbers) {
    setObjectName(QStringLiteral("phoneNumberList"));
    setLayoutDirection(Qt::RightToLeft);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    SearchInput::Options o;
    o.hint = QStringLiteral("جستجوی شماره...");
    o.onChanged = [this](const QString &t) { filter(t); };
    o.onCleared = [this](const QString &) { filter(QString()); };
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new IconView(AppIcon::magnify, 22, AppColors::secondaryText, this));
    search_ = new SearchInput(o, this);
    searchRow->addWidget(search_, 1);
    column->addLayout(searchRow);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(220);
    auto *inner = new QWidget;
    rows_ = new QVBoxLayout(inner);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(2);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
    refill();
}

void PhoneNumberListView::filter(const QString &t) {
    query_ = t;
    shown_.clear();
    for (const QString &n : *numbers_) {
        if (n.contains(t)) shown_.append(n);
    }
    refill();
}

void PhoneNumberListView::remove(const QString &number) {
    numbers_->removeOne(number);
    shown_.removeOne(number);
    refill();
    if (changed_) changed_();
}

void PhoneNumberListView::refill() {
    clearLayout(rows_, LayoutWidgets::deleteLater);
    for (const QString &n : shown_) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("numberRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(8, 2, 8, 2);
        line->addWidget(text(n, 16, row), 1);
        line->addWidget(iconButton(AppIcon::deleteIcon, kit_colors::red, [this, n] {
            // After the tap has ended: the row goes with the refill.
            QTimer::singleShot(0, this, [this, n] { remove(n); });
        }, row));
        rows_->addWidget(row);
    }
    rows_->addStretch(1);
}

// ---- The page -------------------------------------------------------------------------------

SmsPanelPage::SmsPanelPage(SmsPanelPageServices services, QWidget *parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("smsPanelPage"));
    setLayoutDirection(Qt::RightToLeft);
    if (!services_.showError) services_.showError = [](const QString &t) { showToast(t, true); };
    holder_ = std::make_unique<SmsPanelHolder>(sync::SmsPanelService(*services_.local, *services_.hub),
                                                   services_.showError);
    holder_->setContactMobiles(services_.contactMobiles ? services_.contactMobiles
                                                        : storedContactMobiles(*services_.local, *services_.hub));

    content_box_ = new QWidget;
    auto *column = new QVBoxLayout(content_box_);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);

    auto *card = panelCard(content_box_);
    activeLine_ = text(QString(), 17, card, true);
    activeLine_->setObjectName(QStringLiteral("activePanelLine"));
    card->column->addWidget(activeLine_);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *add = button(QStringLiteral("افزودن قالب جدید"), [this] { openNewTemplate(); }, card);
    add->setObjectName(QStringLiteral("addTemplateButton"));
    auto *settings = button(QStringLiteral("تنظیمات پنل پیامکی"), [this] { openProviderDialog(); }, card);
    settings->setObjectName(QStringLiteral("providerSettingsButton"));
    buttons->addWidget(add, 1);
    buttons->addWidget(settings, 1);
    card->column->addLayout(buttons);
    column->addWidget(card);

    SegmentedTabsOptions tabs;
    tabs.labels = {QStringLiteral("قالب پیش فرض"), QStringLiteral("قالب شخصی")};
    tabs.width = 680;
    tabs.onChanged = [this](int) { rebuildList(); };
    tabs_ = new SegmentedTabs(tabs, content_box_);
    column->addWidget(tabs_);

    scroll_ = new QScrollArea(content_box_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);

    fillWithTitledPage(this, kSmsPanelTitle, kSmsIcon, contentRow(content_box_, kMaxWidth));
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &SmsPanelPage::stateChanged);
    stateChanged();
}

SmsPanelPage::~SmsPanelPage() {
    if (holder_) holder_->close();
    forgetCredentials();
    if (dialog_) dialog_->deleteLater();
    if (numberList_) numberList_->deleteLater();
}

void SmsPanelPage::forgetCredentials() {
    // The credentials live in this page's memory only: nothing of them outlives it.
    apiKey_.fill(QLatin1Char(' '));
    password_.fill(QLatin1Char(' '));
    apiKey_.clear();
    username_.clear();
    password_.clear();
    sender_.clear();
}

void SmsPanelPage::showTab(int index) {
    tabs_->setSelectedIndex(index);
    rebuildList();
}

void SmsPanelPage::stateChanged() {
    const SmsPanelState &s = holder_->state();
    activeLine_->setFullText(kActivePanelPrefix + s.activePanelText + QLatin1Char(' '));
    rebuildList();
}

QList<QWidget *> SmsPanelPage::templateCards() const {
    QList<QWidget *> out;
    if (!list_) return out;
    for (QWidget *w : list_->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->objectName() == QLatin1String("templateCard") && !w->isHidden()) out.append(w);
    }
    return out;
}

SearchDialog *SmsPanelPage::openDialog() const { return dialog_ && !dialog_->isClosing() ? dialog_.data() : nullptr; }

void SmsPanelPage::rebuildList() {
    const bool personal = tabs_->selectedIndex() == 1;
    auto *inner = new QWidget;
    auto *rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    for (const SmsTemplate &t : holder_->state().templates) {
        const TemplateKind kind = templateKindOf(t);
        if (kind == TemplateKind::unknown) continue;
        if ((kind == TemplateKind::personal) != personal) continue;
        rows->addWidget(templateCard(t, personal));
    }
    rows->addStretch(1);
    scroll_->setWidget(inner);
    list_ = inner;
}

QWidget *SmsPanelPage::templateCard(const SmsTemplate &t, bool personal) {
    auto *card = panelCard();
    card->setObjectName(QStringLiteral("templateCard"));
    auto *head = new QHBoxLayout;
    auto *title = text(t.subject.value_or(QString()), 16, card, true);
    title->setObjectName(QStringLiteral("templateSubject"));
    head->addWidget(title, 1);
    auto *edit = iconButton(AppIcon::pencil, AppColors::accentText, [this, t] { openEditTemplate(t); }, card);
    edit->setObjectName(QStringLiteral("editTemplate"));
    head->addWidget(edit);
    if (personal) {
        auto *remove = iconButton(AppIcon::deleteIcon, kit_colors::red, [this, t] { openDeleteTemplate(t); }, card);
        remove->setObjectName(QStringLiteral("deleteTemplate"));
        head->addWidget(remove);
        // The send glyph points along the reading direction.
        auto *send = new SendButton(card);
        send->onTap = [this, t] { openBulkDialog(t); };
        send->setObjectName(QStringLiteral("sendTemplate"));
        head->addWidget(send);
    }
    card->column->addLayout(head);
    const QString content = t.content.value_or(QString());
    if (!content.isEmpty()) {
        QString shown = personal ? content : placeholdersToLabels(content);
        // A CR LF is one line break on the card.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        TextOptions o;
        o.size = 15;
        o.colour = AppColors::secondaryText;
        auto *body = new AppText(shown, o, card);
        body->setObjectName(QStringLiteral("templateContent"));
        body->setWordWrap(true);
        card->column->addWidget(body);
    }
    return card;
}

// ---- Template dialogs -----------------------------------------------------------------------

QWidget *SmsPanelPage::templateDialogBody(bool edit, const SmsTemplate &t, std::function<void()> close) {
    QVBoxLayout *column = nullptr;
    QWidget *body = dialogColumn(&column);
    body->setObjectName(edit ? QStringLiteral("editTemplateBody") : QStringLiteral("newTemplateBody"));
    auto *subject = field(QStringLiteral("موضوع پیامک"), subject_, 1, 1, [this](const QString &v) { subject_ = v; },
                          body);
    subject->setObjectName(QStringLiteral("subjectInput"));
    column->addWidget(subject);
    const bool placeholders = edit && t.type.value_or(0) != kPersonalTemplateType;
    std::vector<Tappable *> chips;
    auto *contentField = field(edit ? QStringLiteral("متن پیامک.") : QStringLiteral("متن پیامک"), QString(), 4, 10,
                               [](const QString &) {}, body);
    contentField->setObjectName(QStringLiteral("contentInput"));
    auto *binding = new TemplateTextBinding(contentField->textEdit(), edit, contentField);
    binding->setText(edit ? placeholdersToLabels(t.content.value_or(QString())) : QString());
    content_ = binding;
    if (placeholders) {
        for (const SmsPlaceholder &p : smsTemplatePlaceholders()) {
            const QString label = QLatin1Char('[') + p.label + QLatin1Char(']');
            QPointer<TemplateTextBinding> guard(binding);
            Tappable *c = chip(label, [guard, label] {
                if (guard) guard->insertAtCaret(label);
            }, body);
            c->setObjectName(QStringLiteral("placeholderButton"));
            chips.push_back(c);
        }
        column->addWidget(chipGrid(chips, 4, body));
    }
    column->addWidget(contentField);
    QPointer<SmsPanelHolder> holder(holder_.get());
    auto *save = button(QStringLiteral("ذخیره"), [this, holder, edit, t, binding, close] {
        const QString content = binding->text();
        if (holder) {
            if (edit) {
                holder->add(EditSmsTemplate{t.id.value_or(QString()), subject_, placeholdersToKeys(content),
                                            t.type.value_or(0)});
            } else {
                holder->add(AddSmsTemplate{subject_, content});
            }
        }
        close();
    }, body, 50);
    save->setObjectName(QStringLiteral("saveTemplate"));
    column->addWidget(save);
    return body;
}

void SmsPanelPage::openNewTemplate() {
    subject_.clear();
    SearchDialogOptions options = dialogOptions(QStringLiteral("قالب پیامک جدید"), kSmsIcon);
    options.contentBuilder = [this](SearchDialog *dialog, std::function<void()>) {
        QPointer<SearchDialog> d(dialog);
        return templateDialogBody(false, SmsTemplate{}, [d] {
            if (d) d->close();
        });
    };
    dialog_ = showSearchDialog(std::move(options), this);
}

void SmsPanelPage::openEditTemplate(const SmsTemplate &t) {
    subject_ = t.subject.value_or(QString());
    SearchDialogOptions options = dialogOptions(QStringLiteral("ویرایش قالب پیامک"), kSmsIcon);
    options.contentBuilder = [this, t](SearchDialog *dialog, std::function<void()>) {
        QPointer<SearchDialog> d(dialog);
        return templateDialogBody(true, t, [d] {
            if (d) d->close();
        });
    };
    dialog_ = showSearchDialog(std::move(options), this);
}

void SmsPanelPage::openDeleteTemplate(const SmsTemplate &t) {
    SearchDialogOptions options;
    options.width = 420;
    options.title = QStringLiteral("حذف قالب پیامکی");
    options.showHeader = true;
    options.barrierDismissible = true;
    QPointer<SmsPanelHolder> holder(holder_.get());
    const QString id = t.id.value_or(QString());
    options.contentBuilder = [holder, id](SearchDialog *dialog, std::function<void()>) {
        QPointer<SearchDialog> d(dialog);
        QVBoxLayout *column = nullptr;
        QWidget *body = dialogColumn(&column);
        body->setObjectName(QStringLiteral("deleteTemplateBody"));
        TextOptions o;
        o.size = 16;
        o.fontFamily = QStringLiteral("IranBakhFarsi");
        column->addWidget(new AppText(QStringLiteral("آیا از حذف این قالب اطمینان دارید؟"), o, body));
        auto *row = new QHBoxLayout;
        AppButtonOptions red;
        red.text = QStringLiteral("حذف");
        red.height = 42;
        red.textSize = 15;
        red.colour = kit_colors::red;
        red.onTap = [holder, id, d] {
            if (holder) holder->add(DeleteSmsTemplate{id});
            if (d) d->close();
        };
        auto *yes = new AppButton(red, body);
        yes->setObjectName(QStringLiteral("confirmDelete"));
        auto *no = button(QStringLiteral("لغو"), [d] {
            if (d) d->close();
        }, body, 42);
        no->setObjectName(QStringLiteral("cancelDelete"));
        row->addWidget(yes, 1);
        row->addWidget(no, 1);
        column->addLayout(row);
        return body;
    };
    dialog_ = showSearchDialog(std::move(options), this);
}

// ---- The provider dialog --------------------------------------------------------------------

void SmsPanelPage::openProviderDialog() {
    const SmsPanelState &s = holder_->state();
    if (!s.providerSettings.empty()) {
        const auto active = latestProviderSettings(s.providerSettings);
        if (active && active->provider) markedProvider_ = *active->provider;
    }
    providerChosen_ = false;
    tokenProvider_ = false;
    SearchDialogOptions options = dialogOptions(kSmsPanelTitle, kSmsIcon);
    options.contentBuilder = [this](SearchDialog *dialog, std::function<void()>) {
        QPointer<SearchDialog> d(dialog);
        return providerBody([d] {
            if (d) d->rebuild();
        }, [d] {
            if (d) d->close();
        });
    };
    dialog_ = showSearchDialog(std::move(options), this);
}

void SmsPanelPage::chooseProvider(const SmsProvider &provider) {
    chosenProvider_ = provider.id.value_or(0);
    providerChosen_ = true;
    tokenProvider_ = provider.tokenBased();
    std::optional<SmsProviderSettings> saved;
    for (const SmsProviderSettings &e : holder_->state().providerSettings) {
        if (e.provider && provider.id && *e.provider == *provider.id) {
            saved = e;
            break;
        }
    }
    forgetCredentials();
    if (saved) {
        if (tokenProvider_) {
            apiKey_ = saved->token.value_or(QString());
        } else {
            username_ = saved->username.value_or(QString());
            password_ = saved->password.value_or(QString());
        }
        sender_ = saved->sender.value_or(QString());
    }
}

QWidget *SmsPanelPage::providerBody(std::function<void()> rebuild, std::function<void()> close) {
    QVBoxLayout *column = nullptr;
    QWidget *body = dialogColumn(&column);
    body->setObjectName(QStringLiteral("providerBody"));
    if (!providerChosen_) {
        for (const SmsProvider &p : holder_->state().providers) {
            auto *row = new Tappable(body);
            row->setObjectName(QStringLiteral("providerRow"));
            row->setFixedHeight(50);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(10, 0, 10, 0);
            line->addWidget(text(p.name.value_or(QString()), 17, row), 1);
            if (p.id && *p.id == markedProvider_) {
                auto *check = new IconView(AppIcon::checkCircle, 24, kit_colors::green, row);
                check->setObjectName(QStringLiteral("activeCheck"));
                line->addWidget(check);
            }
            row->onTap = [this, p, rebuild] {
                chooseProvider(p);
                // After the tap has ended: the row goes with the rebuild.
                QTimer::singleShot(0, this, rebuild);
            };
            column->addWidget(row);
        }
        return body;
    }
    auto masked = [](AppTextField *f) {
        f->lineEdit()->setEchoMode(QLineEdit::Password);
        return f;
    };
    if (tokenProvider_) {
        auto *key = masked(field(QStringLiteral("کلید Api در سامانه پیامکی"), apiKey_, 1, 1,
                                 [this](const QString &v) { apiKey_ = v; }, body));
        key->setObjectName(QStringLiteral("apiKeyInput"));
        column->addWidget(key);
    } else {
        auto *user = field(QStringLiteral("نام کاربری"), username_, 1, 1, [this](const QString &v) { username_ = v; },
                           body);
        user->setObjectName(QStringLiteral("usernameInput"));
        column->addWidget(user);
        auto *pass = masked(field(QStringLiteral("رمز عبور"), password_, 1, 1,
                                  [this](const QString &v) { password_ = v; }, body));
        pass->setObjectName(QStringLiteral("passwordInput"));
        column->addWidget(pass);
    }
    auto *senderField = field(QStringLiteral("سرشماره پیامکی"), sender_, 1, 1,
                              [this](const QString &v) { sender_ = v; }, body);
    senderField->setObjectName(QStringLiteral("senderInput"));
    column->addWidget(senderField);
    QPointer<SmsPanelHolder> holder(holder_.get());
    auto *save = button(QStringLiteral("ذخیره تنظیمات"), [this, holder, close] {
        if (holder) {
            if (tokenProvider_) {
                holder->add(SaveTokenProviderSettings{chosenProvider_, apiKey_, sender_});
            } else {
                holder->add(SaveAccountProviderSettings{chosenProvider_, username_, password_, sender_});
            }
        }
        close();
    }, body, 50);
    save->setObjectName(QStringLiteral("saveProviderSettings"));
    column->addWidget(save);
    return body;
}

// ---- The bulk dialog ------------------------------------------------------------------------

void SmsPanelPage::openBulkDialog(const SmsTemplate &t) {
    bulkText_ = t.content.value_or(QString());
    numbers_.clear();
    numberInput_.clear();
    SearchDialogOptions options = dialogOptions(QStringLiteral("ارسال پیامک انبوه"), kSmsIcon);
    options.contentBuilder = [this](SearchDialog *dialog, std::function<void()>) {
        QPointer<SearchDialog> d(dialog);
        return bulkBody([d] {
            if (d) d->rebuild();
        }, [d] {
            if (d) d->close();
        });
    };
    dialog_ = showSearchDialog(std::move(options), this);
}

void SmsPanelPage::addRole(std::int64_t kind) {
    holder_->add(SmsRoleMobilesRequested{kind});
    const QStringList mobiles = holder_->state().roleMobiles;
    if (appendNumbers(numbers_, mobiles) > 0 && openDialog()) openDialog()->rebuild();
}

void SmsPanelPage::submitNumber(const QString &typed) {
    if (typed.isEmpty()) return;
    prependNumber(numbers_, typed);
    numberInput_.clear();
    refocusNumber_ = true;
    if (openDialog()) openDialog()->rebuild();
}

void SmsPanelPage::openNumberList() {
    SearchDialogOptions options;
    options.width = kDialogWidth;
    options.title = QStringLiteral("لیست شماره ها");
    options.showHeader = true;
    options.showBackButton = true;
    options.barrierDismissible = true;
    options.leading = [] { return new IconView(AppIcon::viewList, 22, AppColors::accentText); };
    options.contentBuilder = [this](SearchDialog *, std::function<void()>) {
        return new PhoneNumberListView(&numbers_, [this] {
            if (openDialog()) openDialog()->rebuild();
        });
    };
    numberList_ = showSearchDialog(std::move(options), openDialog() ? static_cast<QWidget *>(openDialog()) : this);
}

QWidget *SmsPanelPage::bulkBody(std::function<void()> rebuild, std::function<void()> close) {
    (void)rebuild;
    QVBoxLayout *column = nullptr;
    QWidget *body = dialogColumn(&column);
    body->setObjectName(QStringLiteral("bulkBody"));
    std::vector<Tappable *> roles;
    for (const SmsRoleButton &r : smsRoleButtons()) {
        const std::int64_t kind = r.kind;
        Tappable *c = chip(r.label, [this, kind] {
            QTimer::singleShot(0, this, [this, kind] { addRole(kind); });
        }, body);
        c->setObjectName(QStringLiteral("roleButton"));
        roles.push_back(c);
    }
    column->addWidget(chipGrid(roles, 3, body));

    SearchInput::Options o;
    o.hint = QStringLiteral("شماره همراه را وارد کرده و کلید Enter بزنید.");
    o.keyboard = KeyboardKind::phone;
    o.text = numberInput_;
    o.onChanged = [this](const QString &v) { numberInput_ = v; };
    o.onSubmitted = [this](const QString &v) {
        QTimer::singleShot(0, this, [this, v] { submitNumber(v); });
    };
    auto *number = new SearchInput(o, body);
    number->setObjectName(QStringLiteral("numberInput"));
    column->addWidget(number);
    if (refocusNumber_) {
        refocusNumber_ = false;
        QTimer::singleShot(0, number->lineEdit(), [edit = number->lineEdit()] { edit->setFocus(); });
    }

    auto *countRow = new QHBoxLayout;
    auto *count = text(kNumberCountPrefix + QString::number(numbers_.size()), 15, body);
    count->setObjectName(QStringLiteral("numberCount"));
    countRow->addWidget(count, 1);
    if (!numbers_.isEmpty()) {
        TextOptions link;
        link.size = 15;
        link.colour = AppColors::accentText;
        auto *show = new Tappable(body);
        show->setObjectName(QStringLiteral("showNumbers"));
        auto *l = new QHBoxLayout(show);
        l->setContentsMargins(4, 2, 4, 2);
        l->addWidget(new AppText(QStringLiteral("مشاهده شمارهها"), link, show));
        show->onTap = [this] { QTimer::singleShot(0, this, [this] { openNumberList(); }); };
        countRow->addWidget(show);
    }
    column->addLayout(countRow);

    AppTextFieldOptions textOptions;
    textOptions.label = QStringLiteral("متن پیامک");
    textOptions.minLines = 4;
    textOptions.maxLines = 10;
    textOptions.textSize = 16;
    auto *message = new AppTextField(textOptions, body);
    message->setObjectName(QStringLiteral("bulkTextInput"));
    auto *binding = new TemplateTextBinding(message->textEdit(), false, message);
    binding->setText(bulkText_);
    connect(binding, &TemplateTextBinding::textChanged, this, [this](const QString &v) { bulkText_ = v; });
    column->addWidget(message);

    QPointer<SmsPanelHolder> holder(holder_.get());
    auto *send = button(QStringLiteral("ارسال"), [this, holder, close] {
        if (holder) holder->add(SendBulkSms{holder->state().activeProviderId, numbers_, bulkText_});
        close();
    }, body, 50);
    send->setObjectName(QStringLiteral("sendBulk"));
    column->addWidget(send);
    return body;
}

}  // namespace kelvaro::sms
