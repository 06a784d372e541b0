#include "i18n/LanguageChoice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kavira;

namespace {

// A preference store of its own in a temporary directory, so no test reads or
// changes the real user's settings.
class PreferenceFile {
public:
    PreferenceFile() : m_path(m_dir.filePath(QStringLiteral("preferences.ini"))) {}

    QString path() const { return m_path; }

    std::unique_ptr<QSettings> open() const
    {
        return std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    }

    // The store as the next run of the application finds it on disk. Within
    // one process QSettings shares what it has not yet written between all
    // objects on the same file, so the next run reads a copy under a new name.
    std::unique_ptr<QSettings> nextRun()
    {
        const QString copy = m_dir.filePath(QStringLiteral("next-run-%1.ini").arg(++m_runs));
        QFile::copy(m_path, copy);
        return std::make_unique<QSettings>(copy, QSettings::IniFormat);
    }

    // How writing the preference went, for the caller to check.
    [[nodiscard]] QSettings::Status store(const QVariant &value) const
    {
        const std::unique_ptr<QSettings> settings = open();
        settings->setValue(kLocalePreferenceKey, value);
        settings->sync();
        return settings->status();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_runs = 0;
};

} // namespace

class TestLanguageChoice : public QObject {
    Q_OBJECT

private slots:
    void choose_data();
    void choose();
    void chooseDoesNotWrite();
    void unreadableStoreFallsBackToSystem();
    void switching_data();
    void switching();
    void switchingTwiceReturnsAndStores();
    void failedWriteIsIgnored();
};

// Every stored value against every kind of system language: an exact "he" or
// "en" wins, anything else leaves the choice to the system.
void TestLanguageChoice::choose_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("systemTag");
    QTest::addColumn<QString>("expected");

    struct Stored {
        const char *name;
        QVariant value;
        QString wins; // empty: the system decides
    };
    const Stored storedValues[] = {
        {"stored he", QStringLiteral("he"), kHebrew},
        {"stored en", QStringLiteral("en"), kEnglish},
        {"stored EN", QStringLiteral("EN"), {}},
        {"stored de", QStringLiteral("de"), {}},
        {"stored he-IL", QStringLiteral("he-IL"), {}},
        {"stored empty", QStringLiteral(""), {}},
        {"stored number", 5, {}},
        {"nothing stored", QVariant(), {}},
    };
    const std::pair<const char *, QString> systems[] = {
        {"he-IL", kHebrew}, {"iw", kHebrew}, {"HE", kHebrew}, {"iw-IL", kHebrew},
        {"en-US", kEnglish}, {"fr", kEnglish}, {"", kEnglish},
    };
    for (const Stored &stored : storedValues) {
        for (const auto &[tag, systemLanguage] : systems) {
            QTest::addRow("%s, system \"%s\"", stored.name, tag)
                << stored.value << QString::fromLatin1(tag) << (stored.wins.isEmpty() ? systemLanguage : stored.wins);
        }
    }
}

void TestLanguageChoice::choose()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, systemTag);
    QFETCH(QString, expected);
    PreferenceFile file;
    if (stored.isValid())
        QCOMPARE(file.store(stored), QSettings::NoError);
    QCOMPARE(chooseLanguage(*file.open(), systemTag), expected);
}

void TestLanguageChoice::chooseDoesNotWrite()
{
    PreferenceFile file;
    {
        const std::unique_ptr<QSettings> settings = file.open();
        QCOMPARE(chooseLanguage(*settings, u"he-IL"), kHebrew);
    }
    QVERIFY(!QFile::exists(file.path()));
}

// A store that cannot be read at all (here the file is a directory) reads
// as nothing stored.
void TestLanguageChoice::unreadableStoreFallsBackToSystem()
{
    QTemporaryDir dir;
    const QSettings unreadable(dir.path(), QSettings::IniFormat);
    QCOMPARE(chooseLanguage(unreadable, u"iw"), kHebrew);
    QCOMPARE(chooseLanguage(unreadable, u"en-US"), kEnglish);
}

void TestLanguageChoice::switching_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English to Hebrew") << kEnglish << kHebrew;
    QTest::newRow("Hebrew to English") << kHebrew << kEnglish;
}

void TestLanguageChoice::switching()
{
    QFETCH(QString, current);
    QFETCH(QString, expected);
    PreferenceFile file;
    const std::unique_ptr<QSettings> settings = file.open();
    QCOMPARE(switchLanguage(current, *settings), expected);
    // on disk for the next run, which then ignores the system language
    QCOMPARE(file.nextRun()->value(kLocalePreferenceKey).toString(), expected);
    QCOMPARE(chooseLanguage(*file.nextRun(), expected == kHebrew ? u"en-US" : u"he-IL"), expected);
}

void TestLanguageChoice::switchingTwiceReturnsAndStores()
{
    PreferenceFile file;
    const std::unique_ptr<QSettings> settings = file.open();
    const QString first = chooseLanguage(*settings, u"he-IL");
    const QString second = switchLanguage(first, *settings);
    const QString third = switchLanguage(second, *settings);
    QCOMPARE(first, kHebrew);
    QCOMPARE(second, kEnglish);
    QCOMPARE(third, kHebrew);
    QCOMPARE(file.nextRun()->value(kLocalePreferenceKey).toString(), kHebrew);
}

// The store lies under a regular file, so it can never be written: the
// switch still gives the other language and nothing is thrown.
void TestLanguageChoice::failedWriteIsIgnored()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("not-a-directory"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = blocker + QStringLiteral("/preferences.ini");

    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(switchLanguage(kEnglish, settings), kHebrew);
    QCOMPARE(settings.status(), QSettings::AccessError);
    QVERIFY(!QFile::exists(path));
    // the switch holds for the rest of the run
    QCOMPARE(chooseLanguage(settings, u"en-US"), kHebrew);
}

QTEST_GUILESS_MAIN(TestLanguageChoice)
#include "tst_languagechoice.moc"
