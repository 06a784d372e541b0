/*
 * Holds the Hebrew labels that are laid over the panorama view's English control labels, picked by
 * an exact match of the locale code. The table is a function-local static, so it is built on first
 * call and every later call returns the same object.
 */
#include "i18n/RendererLabels.h"

namespace kavira {

const QHash<QString, QString> &rendererLabels(QStringView locale)
{
    // Returned for every locale other than "he"; an empty table changes no label, so the built-in
    // English ones stay.
    static const QHash<QString, QString> none;
    // These are the same fifteen pairs as the Hebrew rendererLabels table in ViewerStrings.cpp;
    // there is no "loading" key, so that label keeps its English text.
    static const QHash<QString, QString> hebrew{
        {QStringLiteral("zoom"), QStringLiteral("זום")},
        {QStringLiteral("zoomOut"), QStringLiteral("התרחקות")},
        {QStringLiteral("zoomIn"), QStringLiteral("התקרבות")},
        {QStringLiteral("moveUp"), QStringLiteral("הזזה למעלה")},
        {QStringLiteral("moveDown"), QStringLiteral("הזזה למטה")},
        {QStringLiteral("moveLeft"), QStringLiteral("הזזה שמאלה")},
        {QStringLiteral("moveRight"), QStringLiteral("הזזה ימינה")},
        {QStringLiteral("description"), QStringLiteral("תיאור")},
        {QStringLiteral("download"), QStringLiteral("הורדה")},
        {QStringLiteral("fullscreen"), QStringLiteral("מסך מלא")},
        {QStringLiteral("menu"), QStringLiteral("תפריט")},
        {QStringLiteral("close"), QStringLiteral("סגירה")},
        {QStringLiteral("twoFingers"), QStringLiteral("השתמשו בשתי אצבעות כדי להסתובב בתמונה")},
        {QStringLiteral("ctrlZoom"), QStringLiteral("החזיקו ctrl כדי לעשות זום עם הגלגלת")},
        {QStringLiteral("loadError"), QStringLiteral("לא ניתן לטעון את התמונה הפנורמית")},
    };
    // The comparison is exact: "he-IL" or "HE" gets the empty table.
    return locale == u"he" ? hebrew : none;
}

} // namespace kavira
