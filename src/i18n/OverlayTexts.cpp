/*
 * Holds the overlay texts in English and Hebrew and builds the page counter. overlayTexts returns
 * one of two static tables by language code, pageOfCount fills that table's pageOf text with two
 * numbers, and textMap lists the table's properties for QML.
 */
#include "i18n/OverlayTexts.h"

#include "i18n/TextTable.h"

namespace kavira {

using namespace Qt::StringLiterals;

QString OverlayTexts::pageOfCount(int page, int count) const
{
    // Both numbers go in as plain decimal digits, under the names of the {page} and {count}
    // placeholders of pageOf.
    return fillArguments(pageOf, {{u"page", QString::number(page)}, {u"count", QString::number(count)}});
}

QVariantMap OverlayTexts::textMap() const
{
    return gadgetTexts(staticMetaObject, this);
}

const OverlayTexts &overlayTexts(QStringView language)
{
    // Static locals are built once, on the first call, so the returned reference stays valid until
    // the program ends.
    static const OverlayTexts english{
        .linkRefused = u"This link cannot be opened: only web, e-mail and phone links are allowed."_s,
        .documentRefused = u"This document cannot be opened: only PDF, office, text and picture files are allowed."_s,
        .invalidEmail = u"Enter a valid e-mail address, such as name@example.com."_s,
        .play = u"Play"_s,
        .pause = u"Pause"_s,
        .videoPosition = u"Video position"_s,
        .previousPage = u"Previous page"_s,
        .nextPage = u"Next page"_s,
        .zoomIn = u"Zoom in"_s,
        .zoomOut = u"Zoom out"_s,
        .pageOf = u"Page {page} of {count}"_s,
        .documentError = u"The document could not be opened."_s,
    };
    static const OverlayTexts hebrew{
        .linkRefused = u"לא ניתן לפתוח את הקישור הזה: מותר לפתוח רק קישורי אינטרנט, אימייל וטלפון."_s,
        .documentRefused = u"לא ניתן לפתוח את המסמך הזה: מותר לפתוח רק קובצי PDF, אופיס, טקסט ותמונות."_s,
        .invalidEmail = u"יש להזין כתובת אימייל תקינה, למשל name@example.com."_s,
        .play = u"הפעלה"_s,
        .pause = u"השהיה"_s,
        .videoPosition = u"מיקום בסרטון"_s,
        .previousPage = u"העמוד הקודם"_s,
        .nextPage = u"העמוד הבא"_s,
        .zoomIn = u"התקרבות"_s,
        .zoomOut = u"התרחקות"_s,
        .pageOf = u"עמוד {page} מתוך {count}"_s,
        .documentError = u"לא ניתן לפתוח את המסמך."_s,
    };
    // The match is exact: only "he" picks Hebrew, so "he-IL", "HE" or an empty code all get
    // English.
    return language == u"he" ? hebrew : english;
}

} // namespace kavira
