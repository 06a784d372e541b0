#pragma once

#include <QSettings>
#include <QString>
#include <QStringView>

#include <memory>

namespace kavira {

inline const QString kEnglish = QStringLiteral("en");
inline const QString kHebrew = QStringLiteral("he");
// The one setting the application keeps: the language the user switched to.
inline const QString kLocalePreferenceKey = QStringLiteral("kavira:locale");

// The per-user preference store of the application named `applicationId`
// (the registry under HKEY_CURRENT_USER on Windows, a file under the user's
// configuration directory elsewhere).
std::unique_ptr<QSettings> userPreferences(const QString &applicationId);

// The operating system's user-interface language tag ("he-IL", "en-US"), or
// an empty text when it names none.
QString systemLanguageTag();

// Hebrew for a tag that begins with "he" or "iw" in any case, else English.
QString languageOfSystemTag(QStringView tag);

// The language of a run: the stored preference when it is exactly "he" or
// "en", otherwise the system's. Only reads: choosing never writes the store.
QString chooseLanguage(const QSettings &preferences, QStringView systemTag);

// Hebrew for English and English for Hebrew.
QString otherLanguage(QStringView language);

// The language button: returns the other language and stores it. The switch
// holds for the run even when the store cannot be written; that failure is
// ignored on purpose, as losing the choice at the next start is all it costs.
QString switchLanguage(QStringView current, QSettings &preferences);

} // namespace kavira
