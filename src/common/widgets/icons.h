#pragma once
// The kit's icon glyphs, drawn as vectors so they scale and take any colour: most drawn here,
// the rest filled from the Material Design Icons font.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QPainter;

namespace kelvaro {

enum class AppIcon {
    none,
    checkCircle,
    closeCircle,
    exclamationThick,
    messageBulleted,
    deleteEmpty,
    pencil,
    wifiOff,
    contentCopy,
    close,
    chevronLeft,
    closeBox,
    windowMinimize,
    plus,
    check,
    accountCircle,
    magnify,
    // The binder screens' glyphs.
    arrowUpDown,
    palette,
    security,
    viewColumn,
    plusCircle,
    wardrobe,
    dotsGrid,
    contacts,
    home,
    account,
    map,
    mapMarker,
    fileMarker,
    play,
    pause,
    microphone,
    stop,
    // From the icon font (icon_font.h), by their names in camel case.
    calendar,
    chartAreaspline,
    chevronDown,
    clock,
    reply,
    minus,
    deleteForever,
    deleteIcon,  // the font's "delete"
    refresh,
    rotateRight,
    rotateLeft,
    crop,
    viewWeek,
    menu,
    timerSand,
    accountMultiple,
    accountSearch,
    accountArrowLeft,
    // The file screens' glyphs (the font's nearest glyph where its release lacks the name).
    pin,
    pinOff,
    deleteVariant,
    archive,
    unarchive,
    poundBox,
    fileSend,
    instagram,
    restore,
    printer,
    shareVariant,
    share,
    accountDetails,
    clipboardAccount,
    attachment,
    chevronRight,
    information,
    dotsVertical,
    dotsHorizontalCircle,
    dotsHorizontalCircleOutline,
    filterVariant,
    filter,
    sort,
    chevronUp,
    image,
    eyeCheck,
    cellphone,
    phone,
    televisionClassic,
    shieldLinkVariant,
    download,
    syncIcon,
    noteText,
    recycle,
    fileLock,
    cog,
    // The file card's marks.
    emoticonSad,
    eye,
    cash,
    fileQuestion,
    file,
    accountHardHat,
    swapVertical,
    book,
    parking,
    elevatorPassenger,
    // The file editor's glyphs.
    fileDocument,
    accountCheck,
    cameraPlus,
    // The settings pages' glyphs.
    fileSettings,
    formatFont,
    redo,
    lock,
    // The notes page's glyphs.
    calendarTextOutline,
    calendarOutline,
    calendarCheckOutline,
    viewList,
    apps,
    checkAll,
    note,
    // The file card menu's and the selection bar's glyphs.
    select,
    history,
    web,
    accountBox,
    packageUp,
    send,
    // The channel post and public link sheets' glyphs.
    imageAlbum,
    fileCheck,
    linkVariantMinus,
    fileDocumentEditOutline,
    city,
    // Names the font lacks, drawn here.
    flipHorizontal,
    downloadMultiple,
    wallpaper,
    arrowLeftRight,
    notebook,
    notebookEdit,
    notebookCheck,
    merge,
    // The viewers' arrows.
    arrowLeft,
    arrowRight,
    // A person with a plus, and one being edited (the packaged font has no pencil form).
    accountPlus,
    accountEdit,
    // The conversations' mark (the packaged font's nearest glyph: its release lacks "chat-sleep").
    chatSleep,
};

// The font name of an icon the kit takes from the icon font ("content-copy"); empty for the
// glyphs it draws itself.
QString fontIconName(AppIcon icon);

// The icon of a name in camel case as pages and desktop tabs carry them ("pinOff", "print");
// none for a name the kit does not have.
AppIcon appIconByName(const QString &name);

// Material icon code points the kit's records carry (0xE043, 0xE156, 0xE16A).
AppIcon iconFromMaterialCodePoint(uint codePoint);

// Draws the glyph inside rect (a square works best) in the colour.
void paintIcon(QPainter &painter, const QRectF &rect, AppIcon icon, const QColor &colour);
QPixmap iconPixmap(AppIcon icon, int size, const QColor &colour, qreal devicePixelRatio = 1.0);

// A fixed-size view of one glyph.
class IconView : public QWidget {
    Q_OBJECT
public:
    IconView(AppIcon icon, int size, QColor colour, QWidget *parent = nullptr);
    AppIcon icon() const { return icon_; }
    QColor colour() const { return colour_; }
    void setIcon(AppIcon icon);
    void setColour(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppIcon icon_;
    QColor colour_;
};

}  // namespace kelvaro
