// The JSON reader (duplicate keys, numbers, byte-order marks) and UTF-8
// decoding with replacement.

#include "core/Error.h"
#include "package/Json.h"
#include "package/Sha256.h"
#include "package/TextDecoding.h"
#include "support/TaskOutcome.h"

#include <QTest>

using namespace kavira;

class TestJsonText : public QObject {
    Q_OBJECT

private slots:
    void duplicateKeysKeepFirstPlaceAndLastValue()
    {
        // The object repeats "a" and "b": the first occurrence of a key fixes its place in
        // iteration and the last supplies its value. So the keys come out as a, b, c, "a" holds
        // the later object and "b" holds 4.
        const Json value = parseJson(R"({"a": 1, "b": 2, "a": {"x": true}, "c": 3, "b": 4})");
        std::vector<std::string> keys;
        // Collects the keys in iteration order; the second binding is unused because the values
        // are checked by lookup below.
        for (const auto &[key, ignored] : value.items())
            keys.push_back(key);
        QVERIFY(keys == (std::vector<std::string>{"a", "b", "c"}));
        QVERIFY(value["a"] == Json({{"x", true}}));
        QVERIFY(value["b"] == Json(4));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("kind");
        // Every row expects the kind "number", so integer, fraction and exponent spellings share
        // one kind.
        QTest::newRow("integer") << QStringLiteral("2") << 2.0 << QStringLiteral("number");
        QTest::newRow("integral float") << QStringLiteral("2.0") << 2.0 << QStringLiteral("number");
        QTest::newRow("exponent") << QStringLiteral("1e2") << 100.0 << QStringLiteral("number");
        QTest::newRow("negative zero") << QStringLiteral("-0") << 0.0 << QStringLiteral("number");
        // 2^65 is larger than any 64-bit integer, so this row requires the reader to fall back to
        // a double rather than fail.
        QTest::newRow("beyond 2^64") << QStringLiteral("36893488147419103232") << 36893488147419103232.0 << QStringLiteral("number");
        // Read as a double: the integer 2^53 + 1 becomes 2^53.
        QTest::newRow("2^53+1") << QStringLiteral("9007199254740993") << 9007199254740992.0 << QStringLiteral("number");
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QFETCH(QString, kind);
        // parseJson takes a std::string, so the QString row is converted before parsing.
        const Json value = parseJson(text.toStdString());
        QCOMPARE(jsonKindName(value), kind);
        QCOMPARE(jsonNumber(value), expected);
    }

    void notJson_data()
    {
        QTest::addColumn<QByteArray>("text");
        // An empty document holds no value and must be rejected like the malformed rows.
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("trailing comma") << QByteArray("{\"a\":1,}");
        QTest::newRow("single quotes") << QByteArray("{'a':1}");
        QTest::newRow("two values") << QByteArray("{} {}");
        // parseJson itself refuses a leading byte-order mark; decodeDocumentText, tested below, is
        // the step that strips one.
        QTest::newRow("leading byte-order mark") << QByteArray("\xEF\xBB\xBF{}");
        QTest::newRow("comment") << QByteArray("{} // x");
        QTest::newRow("NaN") << QByteArray("NaN");
    }

    void notJson()
    {
        QFETCH(QByteArray, text);
        // Each row must throw kavira's Error, not just any exception.
        QVERIFY_THROWS_EXCEPTION(Error, parseJson(text.toStdString()));
    }

    void parserMessageIsKept()
    {
        try {
            // "tru" is an incomplete literal on the first line, so the parser's own position text
            // should reach the message.
            parseJson("{\"a\": tru}");
            // Reached only if parseJson returned normally.
            QFAIL("parsed");
        } catch (const Error &error) {
            // Only the prefix is fixed, so the parser's column and wording after it may change;
            // QVERIFY2 prints the real message on failure.
            QVERIFY2(error.message().startsWith(QLatin1String("parse error at line 1")), qPrintable(error.message()));
        }
    }

    void kindNames()
    {
        // One input for each of the six JSON kinds, with the names jsonKindName must report.
        QCOMPARE(jsonKindName(parseJson("\"x\"")), QStringLiteral("string"));
        QCOMPARE(jsonKindName(parseJson("1.5")), QStringLiteral("number"));
        QCOMPARE(jsonKindName(parseJson("false")), QStringLiteral("boolean"));
        QCOMPARE(jsonKindName(parseJson("null")), QStringLiteral("null"));
        QCOMPARE(jsonKindName(parseJson("[]")), QStringLiteral("array"));
        QCOMPARE(jsonKindName(parseJson("{}")), QStringLiteral("object"));
    }

    void utf8Replacement_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // r is the replacement character U+FFFD that each invalid sequence turns into.
        const QString r(QChar(0xFFFD));
        QTest::newRow("valid") << QByteArray("h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xA0") << QStringLiteral(u"hé € 🏠");
        QTest::newRow("lone continuation") << QByteArray("a\x80" "b") << (QStringLiteral("a") + r + QStringLiteral("b"));
        // A sequence cut off by the end of input gives a single replacement, not one per byte.
        QTest::newRow("truncated sequence") << QByteArray("a\xE2\x82") << (QStringLiteral("a") + r);
        // Each byte of an overlong form is its own error, so two bytes give two replacements.
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << (r + r);
        // The same per-byte rule gives three replacements for the surrogate form and four for the
        // value beyond U+10FFFF.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << (r + r + r);
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << (r + r + r + r);
        // A valid but unfinished prefix of a four-byte sequence becomes one replacement, and the
        // following "x" is still read.
        QTest::newRow("maximal subpart") << QByteArray("\xF0\x9F\x8F" "x") << (r + QStringLiteral("x"));
        // Lossy decoding keeps a byte-order mark as a character; only decodeDocumentText removes
        // it.
        QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBF{}") << QStringLiteral(u"\uFEFF{}");
    }

    void utf8Replacement()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // The lossy result is compared through utf8ToString, so the text column holds the expected
        // characters.
        QCOMPARE(utf8ToString(decodeUtf8Lossy(bytes)), text);
    }

    void documentTextSkipsOneByteOrderMark()
    {
        QVERIFY(decodeDocumentText("\xEF\xBB\xBF{}") == "{}");
        // Only one mark is stripped; a second one stays as part of the text.
        QCOMPARE(decodeDocumentText("\xEF\xBB\xBF\xEF\xBB\xBF{}"), std::string("\xEF\xBB\xBF{}"));
        // Apart from the mark, decodeDocumentText replaces invalid bytes, here one inside a string
        // value, with the encoded replacement character.
        QCOMPARE(decodeDocumentText("{\"a\":\"\xFF\"}"), std::string("{\"a\":\"\xEF\xBF\xBD\"}"));
    }

    void stringsKeepALeadingByteOrderMark()
    {
        // utf8ToString strips nothing, unlike decodeDocumentText.
        QCOMPARE(utf8ToString("\xEF\xBB\xBF\xEF\xBB\xBFx"), QStringLiteral(u"\uFEFF\uFEFFx"));
        // A mark written as an escape inside a JSON string survives parsing as a character.
        QCOMPARE(jsonString(parseJson("\"\\ufeffa\"")), QStringLiteral(u"\uFEFFa"));
    }

    void sha256()
    {
        // These are the standard SHA-256 digests of the empty input and of "abc", in lowercase
        // hex.
        QCOMPARE(sha256Hex(""), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
        QCOMPARE(sha256Hex("abc"), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        // runTask drives the asynchronous variant to completion; it must give the same digest as
        // the blocking call.
        const auto outcome = kavira::test::runTask(sha256HexAsync("abc"));
        QCOMPARE(*outcome.value, QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    }
};

// The slots need no GUI, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestJsonText)
#include "tst_jsontext.moc"
