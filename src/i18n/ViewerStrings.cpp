/*
 * Holds the English and Hebrew tables of the tour viewer and chooses between them by language
 * code. The argument texts are filled through fillArguments, or through fillPlaceholders for the
 * WhatsApp message, and textMap hands a whole table to QML. builtInRendererLabels gives the
 * panorama view's English labels, over which a table's rendererLabels are laid.
 */
#include "i18n/ViewerStrings.h"

#include "i18n/TextTable.h"

namespace kavira {

using namespace Qt::StringLiterals;

namespace {

// Built on first use, so no table depends on the order in which static
// objects start.
const ViewerStrings &english()
{
    // The designated initializers have to follow the declaration order of ViewerStrings and
    // ViewerTexts, as C++20 requires; any member left out is value-initialized, which gives an
    // empty string.
    static const ViewerStrings table{
        .locale = u"en"_s,
        .dir = u"ltr"_s,
        .text = {
            // viewer and mini-map
            .loading = u"Loading…"_s,
            .panoramaError = u"The panorama could not be loaded."_s,
            .movingTo = u"Moving to {name}…"_s,
            .noPositions = u"This tour has no published positions yet."_s,
            .showMap = u"Show map"_s,
            .mapButton = u"🗺 Map"_s,
            .enlargeMap = u"Enlarge map"_s,
            .shrinkMap = u"Shrink map"_s,
            .fullscreenMap = u"Full-screen map"_s,
            .exitFullscreenMap = u"Exit full-screen map"_s,
            .closeFullscreenMap = u"Close full-screen map"_s,
            .hideMap = u"Hide map"_s,
            .close = u"Close"_s,
            .tourMap = u"Tour map"_s,
            .floorPlanAlt = u"Floor plan: {name}"_s,
            .goTo = u"Go to {name}"_s,

            // hotspot dialog, branding panel and lead form
            .openDocument = u"Open document"_s,
            .openLink = u"Open link"_s,
            .logoAlt = u"Logo"_s,
            .details = u"Details"_s,
            .about = u"About {name}"_s,
            .price = u"Price"_s,
            .area = u"Area"_s,
            .rooms = u"Rooms"_s,
            .areaValue = u"{area} m²"_s,
            .whatsapp = u"WhatsApp"_s,
            .whatsappGreeting = u"Hi, I'm interested in \"{name}\""_s,
            .emailAction = u"Email"_s,
            .scheduleVisit = u"Schedule a visit"_s,
            .fullName = u"Full name"_s,
            .phone = u"Phone"_s,
            .email = u"Email"_s,
            .message = u"Message"_s,
            .sending = u"Sending…"_s,
            .requestVisit = u"Request a visit"_s,
            .sendFailed = u"Sending failed — please try again."_s,
            .leadSuccessDefault = u"Thank you! Your details were saved — we'll be in touch."_s,
        },
        .rendererLabels = {},
        .renderingUnavailable = u"3-D rendering is not available on this computer, so the panorama cannot be shown."_s,
    };
    // The table lives as long as the program, so the references handed out by viewerStrings stay
    // valid.
    return table;
}

const ViewerStrings &hebrew()
{
    // Every field has a Hebrew counterpart to the English table. The texts keep the same
    // placeholder names, so the same fill functions serve both languages.
    static const ViewerStrings table{
        .locale = u"he"_s,
        .dir = u"rtl"_s,
        .text = {
            // viewer and mini-map
            .loading = u"טוען…"_s,
            .panoramaError = u"לא ניתן לטעון את התמונה הפנורמית."_s,
            .movingTo = u"עוברים אל {name}…"_s,
            .noPositions = u"בסיור הזה עדיין אין עמדות שפורסמו."_s,
            .showMap = u"הצגת המפה"_s,
            .mapButton = u"🗺 מפה"_s,
            .enlargeMap = u"הגדלת המפה"_s,
            .shrinkMap = u"הקטנת המפה"_s,
            .fullscreenMap = u"מפה במסך מלא"_s,
            .exitFullscreenMap = u"יציאה ממסך מלא"_s,
            .closeFullscreenMap = u"סגירת המפה"_s,
            .hideMap = u"הסתרת המפה"_s,
            .close = u"סגירה"_s,
            .tourMap = u"מפת הסיור"_s,
            .floorPlanAlt = u"תוכנית קומה: {name}"_s,
            .goTo = u"מעבר אל {name}"_s,

            // hotspot dialog, branding panel and lead form
            .openDocument = u"פתיחת המסמך"_s,
            .openLink = u"פתיחת הקישור"_s,
            .logoAlt = u"לוגו"_s,
            .details = u"פרטים"_s,
            .about = u"אודות {name}"_s,
            .price = u"מחיר"_s,
            .area = u"שטח"_s,
            .rooms = u"חדרים"_s,
            .areaValue = u"{area} מ״ר"_s,
            .whatsapp = u"וואטסאפ"_s,
            .whatsappGreeting = u"היי, אשמח לשמוע פרטים על \"{name}\""_s,
            .emailAction = u"אימייל"_s,
            .scheduleVisit = u"תיאום ביקור"_s,
            .fullName = u"שם מלא"_s,
            .phone = u"טלפון"_s,
            .email = u"אימייל"_s,
            .message = u"הודעה"_s,
            .sending = u"שולחים…"_s,
            .requestVisit = u"שליחת בקשה לביקור"_s,
            .sendFailed = u"השליחה נכשלה — נסו שוב."_s,
            .leadSuccessDefault = u"תודה! הפרטים נשמרו — ניצור איתכם קשר בהקדם."_s,
        },
        .rendererLabels = {
            {u"zoom"_s, u"זום"_s},
            {u"zoomOut"_s, u"התרחקות"_s},
            {u"zoomIn"_s, u"התקרבות"_s},
            {u"moveUp"_s, u"הזזה למעלה"_s},
            {u"moveDown"_s, u"הזזה למטה"_s},
            {u"moveLeft"_s, u"הזזה שמאלה"_s},
            {u"moveRight"_s, u"הזזה ימינה"_s},
            {u"description"_s, u"תיאור"_s},
            {u"download"_s, u"הורדה"_s},
            {u"fullscreen"_s, u"מסך מלא"_s},
            {u"menu"_s, u"תפריט"_s},
            {u"close"_s, u"סגירה"_s},
            {u"twoFingers"_s, u"השתמשו בשתי אצבעות כדי להסתובב בתמונה"_s},
            {u"ctrlZoom"_s, u"החזיקו ctrl כדי לעשות זום עם הגלגלת"_s},
            {u"loadError"_s, u"לא ניתן לטעון את התמונה הפנורמית"_s},
        },
        .renderingUnavailable = u"תצוגת תלת־ממד אינה זמינה במחשב הזה, ולכן לא ניתן להציג את התמונה הפנורמית."_s,
    };
    return table;
}

} // namespace

// The name is a first-strong placeholder: it is cut to 300 characters and isolated, so a name in
// either script keeps its own direction inside the sentence.
QString ViewerStrings::movingTo(const QString &name) const
{
    return fillArguments(text.movingTo, {{u"name", name}});
}

QString ViewerStrings::floorPlanAlt(const QString &name) const
{
    return fillArguments(text.floorPlanAlt, {{u"name", name}});
}

QString ViewerStrings::goTo(const QString &name) const
{
    return fillArguments(text.goTo, {{u"name", name}});
}

QString ViewerStrings::about(const QString &name) const
{
    return fillArguments(text.about, {{u"name", name}});
}

// "area" is in the left-to-right list, so the number goes into a left-to-right isolate. For
// example, area "85" yields the isolate "85" followed by " m²", or by the Hebrew unit in the
// Hebrew table.
QString ViewerStrings::areaValue(const QString &area) const
{
    return fillArguments(text.areaValue, {{u"area", area}});
}

QString ViewerStrings::whatsappGreeting(const QString &name) const
{
    // The greeting leaves the application as the message's own text, so it
    // carries no invisible direction marks into the visitor's chat.
    return fillPlaceholders(text.whatsappGreeting, {{u"name", name}});
}

QVariantMap ViewerStrings::textMap() const
{
    // The placeholders stay unfilled, as in the table, for QML to fill. "locale" and "dir" are
    // added after the texts and no ViewerTexts property has either name, so none of the texts is
    // overwritten.
    QVariantMap map = gadgetTexts(ViewerTexts::staticMetaObject, &text);
    map.insert(u"locale"_s, locale);
    map.insert(u"dir"_s, dir);
    return map;
}

const ViewerStrings &viewerStrings(QStringView language)
{
    // The match is exact: "he-IL", "HE" or an empty code gets the English table.
    return language == u"he" ? hebrew() : english();
}

const QHash<QString, QString> &builtInRendererLabels()
{
    // This has sixteen keys, one more than the Hebrew rendererLabels: "loading" has no Hebrew
    // entry and so always shows this English text.
    static const QHash<QString, QString> labels{
        {u"zoom"_s, u"Zoom"_s},
        {u"zoomOut"_s, u"Zoom out"_s},
        {u"zoomIn"_s, u"Zoom in"_s},
        {u"moveUp"_s, u"Move up"_s},
        {u"moveDown"_s, u"Move down"_s},
        {u"moveLeft"_s, u"Move left"_s},
        {u"moveRight"_s, u"Move right"_s},
        {u"description"_s, u"Description"_s},
        {u"download"_s, u"Download"_s},
        {u"fullscreen"_s, u"Fullscreen"_s},
        {u"menu"_s, u"Menu"_s},
        {u"close"_s, u"Close"_s},
        {u"twoFingers"_s, u"Use two fingers to navigate"_s},
        {u"ctrlZoom"_s, u"Use ctrl + scroll to zoom the image"_s},
        {u"loadError"_s, u"The panorama cannot be loaded"_s},
        {u"loading"_s, u"Loading..."_s},
    };
    return labels;
}

} // namespace kavira
