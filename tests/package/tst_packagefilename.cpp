/*
 * Checks which file names count as packages under the two PackageFileRule values, and that
 * packageFilePaths filters a list of dropped paths without reordering them. isPackageFileName_data
 * gives each name its expected answer under KaviraOnly and under KaviraOrZip, and
 * isPackageFileName asks both rules for every row. The rows require matching on the final
 * extension of the last path segment, in any letter case, with forward or backward slashes.
 */
#include "package/PackageFileName.h"

#include <QTest>

using namespace kavira;

class TestPackageFileName : public QObject {
    Q_OBJECT

private slots:
    void isPackageFileName_data();
    void isPackageFileName();
    void packageFilePathsKeepTheirOrder();
};

void TestPackageFileName::isPackageFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kaviraOnly");
    QTest::addColumn<bool>("kaviraOrZip");
    QTest::newRow("package") << "tour.kavira" << true << true;
    QTest::newRow("any letter case") << "A.KAVIRA" << true << true;
    QTest::newRow("a path") << "/d/tours/c.kavira" << true << true;
    QTest::newRow("a Windows path") << "C:\\tours\\c.Kavira" << true << true;
    // A name that is only the extension still counts.
    QTest::newRow("nothing before the dot") << ".kavira" << true << true;
    QTest::newRow("zip") << "b.zip" << false << true;
    QTest::newRow("zip in capitals") << "B.ZIP" << false << true;
    QTest::newRow("no dot") << "tourkavira" << false << false;
    QTest::newRow("no dot before zip") << "tourzip" << false << false;
    // Only the final extension counts, so an earlier ".kavira" does not help.
    QTest::newRow("extension in the middle") << "tour.kavira.txt" << false << false;
    // The directory part is ignored even when it looks like a package.
    QTest::newRow("folder named like a package") << "/d/x.kavira/tour.json" << false << false;
    QTest::newRow("other archive") << "tour.7z" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void TestPackageFileName::isPackageFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, kaviraOnly);
    QFETCH(bool, kaviraOrZip);
    QCOMPARE(kavira::isPackageFileName(name, PackageFileRule::KaviraOnly), kaviraOnly);
    QCOMPARE(kavira::isPackageFileName(name, PackageFileRule::KaviraOrZip), kaviraOrZip);
}

// A drop imports the packages among the dropped files in the order they came.
void TestPackageFileName::packageFilePathsKeepTheirOrder()
{
    const QStringList dropped{QStringLiteral("/d/A.KAVIRA"), QStringLiteral("/d/b.zip"), QStringLiteral("/d/notes.txt"),
                              QStringLiteral("/d/c.kavira")};
    QCOMPARE(packageFilePaths(dropped, PackageFileRule::KaviraOnly),
             (QStringList{QStringLiteral("/d/A.KAVIRA"), QStringLiteral("/d/c.kavira")}));
    QCOMPARE(packageFilePaths(dropped, PackageFileRule::KaviraOrZip),
             (QStringList{QStringLiteral("/d/A.KAVIRA"), QStringLiteral("/d/b.zip"), QStringLiteral("/d/c.kavira")}));
    // With no match, the result is an empty list rather than an error.
    QCOMPARE(packageFilePaths({QStringLiteral("/d/notes.txt")}, PackageFileRule::KaviraOrZip), QStringList());
}

QTEST_GUILESS_MAIN(TestPackageFileName)
#include "tst_packagefilename.moc"
