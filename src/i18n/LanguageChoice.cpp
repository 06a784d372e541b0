/*
 * Reads and stores the interface language in the per-user QSettings store under one key. A stored
 * "he" or "en" wins; otherwise the first system UI language decides, and switching flips the
 * language and writes it back.
 */
#include "i18n/LanguageChoice.h"

#include <QLocale>

namespace kavira {

std::unique_ptr<QSettings> userPreferences(const QString &applicationId)
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, applicationId);
}

QString systemLanguageTag()
{
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? QString() : languages.constFirst();
}

QString languageOfSystemTag(QStringView tag)
{
    // "he-IL" and the older code "iw" give Hebrew; "en-US" or an empty tag give English.
    const bool hebrew = tag.startsWith(u"he", Qt::CaseInsensitive) || tag.startsWith(u"iw", Qt::CaseInsensitive);
    return hebrew ? kHebrew : kEnglish;
}

QString chooseLanguage(const QSettings &preferences, QStringView systemTag)
{
    const QVariant stored = preferences.value(kLocalePreferenceKey);
    // A stored value that is not a string, or any other text such as "fr", falls back to the
    // system tag.
    if (stored.typeId() == QMetaType::QString) {
        const QString language = stored.toString();
        if (language == kHebrew || language == kEnglish)
            return language;
    }
    return languageOfSystemTag(systemTag);
}

QString otherLanguage(QStringView language)
{
    return language == kHebrew ? kEnglish : kHebrew;
}

QString switchLanguage(QStringView current, QSettings &preferences)
{
    const QString next = otherLanguage(current);
    preferences.setValue(kLocalePreferenceKey, next);
    preferences.sync();
    return next;
}

} // namespace kavira
