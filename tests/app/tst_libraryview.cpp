/*
 * Tests the library screen's three helpers: filterProperties, which narrows a record list by a
 * search text and a collection; collectionNames, which lists the collections in use; and
 * librarySize, which sums the records' sizes. Records are built by listed() and reduced to names
 * by namesOf, so each comparison checks both which records pass and that they keep their input
 * order. Each case is a data row fed to one checking slot.
 */
#include "app/LibraryView.h"

#include <QTest>

using namespace kavira;

namespace {

// Gives each record a projectId equal to its name, so records stay distinct, and leaves address,
// collection and size empty unless a case needs them.
PropertyRecord listed(const QString &name, std::optional<QString> address = std::nullopt,
                        std::optional<QString> collection = std::nullopt, qint64 totalSize = 0)
{
    PropertyRecord record;
    record.projectId = name;
    record.name = name;
    record.address = std::move(address);
    record.collection = std::move(collection);
    record.totalSize = totalSize;
    return record;
}

QStringList namesOf(const QList<PropertyRecord> &records)
{
    QStringList names;
    for (const PropertyRecord &record : records)
        names.append(record.name);
    return names;
}

// In listed order: newest import first.
QList<PropertyRecord> library()
{
    // Three records hold "kitchen" in different places and cases (a name, "KitChen" in an address,
    // "Kitchener" in an address), and Attic room's collection differs from "Rentals" only by case.
    return {
        listed(QStringLiteral("Kitchen loft"), std::nullopt, QStringLiteral("Rentals")),
        listed(QStringLiteral("Garden house"), QStringLiteral("3 Old KitChen Road"), QStringLiteral("Rentals")),
        listed(QStringLiteral("Harbour view"), QStringLiteral("9 Pier Street")),
        listed(QStringLiteral("Attic room"), QStringLiteral("1 Kitchener Lane"), QStringLiteral("rentals")),
        listed(QStringLiteral("Shed"), std::nullopt, QStringLiteral("Sales")),
    };
}

} // namespace

class LibraryViewTest : public QObject {
    Q_OBJECT
private slots:
    void filtering_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QStringList>("shown");

        const QStringList all{QStringLiteral("Kitchen loft"), QStringLiteral("Garden house"),
                              QStringLiteral("Harbour view"), QStringLiteral("Attic room"), QStringLiteral("Shed")};
        // An empty search and an empty collection apply no filter: all five come back in listed
        // order.
        QTest::newRow("nothing typed") << QString() << QString() << all;
        // A search of white space alone counts as empty, so the search must be trimmed before it
        // is matched.
        QTest::newRow("only white space") << QStringLiteral("  \t ") << QString() << all;
        // "  KITCHEN " trims to "KITCHEN" and matches as a substring in any case: Kitchen loft by
        // name, Garden house by "KitChen", Attic room by "Kitchener"; Harbour view and Shed have
        // no such text.
        QTest::newRow("capitals padded by spaces, name or address in any case")
            << QStringLiteral("  KITCHEN ") << QString()
            << QStringList{QStringLiteral("Kitchen loft"), QStringLiteral("Garden house"), QStringLiteral("Attic room")};
        QTest::newRow("no address: the name alone")
            << QStringLiteral("shed") << QString() << QStringList{QStringLiteral("Shed")};
        // "n ho" matches only across the space in "Garden house", so inner spaces are kept, not
        // collapsed or dropped.
        QTest::newRow("inner spaces count")
            << QStringLiteral("n ho") << QString() << QStringList{QStringLiteral("Garden house")};
        // Attic room's "rentals" is left out, so collections are compared in exact case, and a
        // record without a collection never matches one.
        QTest::newRow("collection alone, exact case")
            << QString() << QStringLiteral("Rentals")
            << QStringList{QStringLiteral("Kitchen loft"), QStringLiteral("Garden house")};
        QTest::newRow("collection and search both")
            << QStringLiteral("road") << QStringLiteral("Rentals") << QStringList{QStringLiteral("Garden house")};
        // "kitchener" matches only Attic room, whose "rentals" is not "Rentals", so the result is
        // empty.
        QTest::newRow("a match outside the collection is not shown")
            << QStringLiteral("kitchener") << QStringLiteral("Rentals") << QStringList{};
        // An unknown collection empties the list instead of being ignored.
        QTest::newRow("an unknown collection") << QString() << QStringLiteral("Gone") << QStringList{};
    }

    void filtering()
    {
        QFETCH(QString, search);
        QFETCH(QString, collection);
        QFETCH(QStringList, shown);
        QCOMPARE(namesOf(filterProperties(library(), search, collection)), shown);
    }

    // Hebrew abbreviations are written with gershayim and geresh, which
    // keyboards type as the ASCII quotation mark and apostrophe.
    void hebrewMarksMatchTheirAsciiLookAlikes_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");

        const QString gershayimName = QStringLiteral("דירה 95 מ\u05F4ר");
        const QString asciiQuoteName = QStringLiteral("פנטהאוז 120 מ\"ר");
        QTest::newRow("ASCII quote finds gershayim and itself")
            << QStringLiteral("מ\"ר") << QStringList{gershayimName, asciiQuoteName};
        QTest::newRow("gershayim finds the ASCII quote and itself")
            << QStringLiteral("מ\u05F4ר") << QStringList{gershayimName, asciiQuoteName};
        QTest::newRow("apostrophe finds a geresh in the address")
            << QStringLiteral("ha' 7") << QStringList{QStringLiteral("Street house")};
        // An apostrophe searched for against the gershayim and quote names finds neither: each
        // ASCII mark stands in only for its own Hebrew mark.
        QTest::newRow("a quote is not an apostrophe") << QStringLiteral("מ'ר") << QStringList{};
    }

    void hebrewMarksMatchTheirAsciiLookAlikes()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        const QList<PropertyRecord> properties{
            listed(QStringLiteral("דירה 95 מ\u05F4ר")),
            listed(QStringLiteral("פנטהאוז 120 מ\"ר")),
            listed(QStringLiteral("Street house"), QStringLiteral("Rehov Ha\u05F3 7")),
        };
        QCOMPARE(namesOf(filterProperties(properties, search, QString())), shown);
    }

    void collectionNamesInCodeUnitOrder_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("collections");
        QTest::addColumn<QStringList>("names");
        using Names = QList<std::optional<QString>>;
        // In code-unit order "A" (0x41) precedes "a" (0x61), which precedes "b"; an empty name and
        // a missing one give no entry.
        QTest::newRow("capitals first, empty and null left out")
            << Names{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a"), QString(""), std::nullopt}
            << QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("each name once")
            << Names{QStringLiteral("Rentals"), QStringLiteral("Client Brell"), QStringLiteral("Rentals")}
            << QStringList{QStringLiteral("Client Brell"), QStringLiteral("Rentals")};
        // not the locale's order, which puts "é" beside "e"
        QTest::newRow("accents after every plain letter")
            << Names{QStringLiteral("été"), QStringLiteral("Zoo"), QStringLiteral("f")}
            << QStringList{QStringLiteral("Zoo"), QStringLiteral("f"), QStringLiteral("été")};
        // A record with no collection alone yields an empty list.
        QTest::newRow("none") << Names{std::nullopt} << QStringList{};
    }

    void collectionNamesInCodeUnitOrder()
    {
        QFETCH(QList<std::optional<QString>>, collections);
        QFETCH(QStringList, names);
        QList<PropertyRecord> records;
        for (const auto &collection : collections)
            records.append(listed(QStringLiteral("p%1").arg(records.size()), std::nullopt, collection));
        QCOMPARE(collectionNames(records), names);
    }

    void sizeSumsTheWholeLibrary()
    {
        // 3,000,000,000 + 2,500,000,000 + 1 = 5,500,000,001; the first value on its own already
        // exceeds 2,147,483,647, and records without a collection are counted too.
        const QList<PropertyRecord> records{
            listed(QStringLiteral("a"), std::nullopt, QStringLiteral("Rentals"), 3'000'000'000),
            listed(QStringLiteral("b"), std::nullopt, std::nullopt, 2'500'000'000),
            listed(QStringLiteral("c"), std::nullopt, std::nullopt, 1),
        };
        // beyond 32 bits, and the filter plays no part
        QCOMPARE(librarySize(records), qint64(5'500'000'001));
        // An empty list sums to zero.
        QCOMPARE(librarySize({}), qint64(0));
    }
};

// A core application without GUI is enough, since only plain functions are called.
QTEST_GUILESS_MAIN(LibraryViewTest)
#include "tst_libraryview.moc"
