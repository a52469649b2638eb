/*
 * Checks how a setting is found in an INI file and how a long value is cut to a byte limit. The
 * lookup rows go through a real file: each row's bytes are written to a temporary folder and read
 * back with GetIniString. The cut is also tested directly on IniFile::cutToBytes, with the code
 * page 950 codec as the judge where a row gives no expected text. Another test confirms that ASCII
 * takes one byte per character, which those counts rely on.
 */
#include "app/Cp950.h"
#include "app/IniFile.h"

#include <QTemporaryDir>
#include <QTest>

// The settings file reader behaves like the profile-string reader: raw
// values, names without case, 255 bytes, UTF-8 or code page 950 files.
class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The counter gives every call a new path, so no row can meet the contents of an earlier one.
    // The file is closed when f goes out of scope, before the caller reads the path.
    QString write(const QByteArray& bytes)
    {
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("t%1.INI").arg(++n));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

private Q_SLOTS:
    void lookup_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // One file with several traps: separators inside a value, blanks around a name and its
        // value, an empty value, a comment line, quotes, repeated equals signs and a key that
        // exists only in the second section.
        const QByteArray base = "[PARAM]\r\n"
                                "GCNT=Provider=SQLOLEDB.1;Password=a,b;c;Data Source=srv\\x\r\n"
                                "  Calendar  =  CC/MM/DD  \r\n"
                                "Empty=\r\n"
                                "; Commented=1\r\n"
                                "Quoted=\"a;b\"\r\n"
                                "Eq=a=b=c\r\n"
                                "[Other]\r\n"
                                "Only=here\r\n";
        QTest::newRow("commas and semicolons kept") << base << "PARAM" << "GCNT"
                                                    << "Provider=SQLOLEDB.1;Password=a,b;c;Data Source=srv\\x";
        QTest::newRow("key without case") << base << "PARAM" << "gcnt"
                                          << "Provider=SQLOLEDB.1;Password=a,b;c;Data Source=srv\\x";
        // Also covers the blanks: "  Calendar  =  CC/MM/DD  " must give "CC/MM/DD", trimmed on
        // both sides of the equals sign.
        QTest::newRow("section without case") << base << "param" << "CALENDAR" << "CC/MM/DD";
        QTest::newRow("empty value") << base << "PARAM" << "Empty" << "";
        // A reader that dropped the semicolon and went on would return 1 here.
        QTest::newRow("comment line") << base << "PARAM" << "Commented" << "";
        QTest::newRow("enclosing quotes") << base << "PARAM" << "Quoted" << "a;b";
        QTest::newRow("first = splits") << base << "PARAM" << "Eq" << "a=b=c";
        // A missing key gives the same empty text as a key without a value, so a caller cannot
        // tell them apart.
        QTest::newRow("missing key") << base << "PARAM" << "Nope" << "";
        QTest::newRow("key of another section") << base << "PARAM" << "Only" << "";
        QTest::newRow("missing section") << base << "NOPE" << "GCNT" << "";
        QTest::newRow("LF line ends") << QByteArray("[PARAM]\nA=1\nB=2\n") << "PARAM" << "B" << "2";
        // The mark stands right before "[PARAM]"; left in place it would spoil the section's name
        // and the key would not be found.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF[PARAM]\r\nCustName=") + QStringLiteral("登曼公司").toUtf8()
                                        << "PARAM" << "CustName" << QStringLiteral("登曼公司");
        QTest::newRow("code page 950") << QByteArray("[PARAM]\r\nCustName=") + Cp950::encode(QStringLiteral("登曼公司"))
                                       << "PARAM" << "CustName" << QStringLiteral("登曼公司");
        QTest::newRow("code page 950 that is valid UTF-8")
            << QByteArray("[PARAM]\r\nCustName=") + Cp950::encode(QStringLiteral("禮功許")) << "PARAM" << "CustName"
            << QStringLiteral("禮功許");
        // The same characters as the row above in the other encoding, with no mark to tell them
        // apart: the reader has to decide from the bytes.
        QTest::newRow("UTF-8 without BOM") << QByteArray("[PARAM]\r\nCustName=") + QStringLiteral("禮功許").toUtf8()
                                           << "PARAM" << "CustName" << QStringLiteral("禮功許");
        // The limit counts code page 950 bytes, not characters or the file's own bytes. 300 ASCII
        // letters are cut to 255. In the next row 127 characters take 254 bytes and one more would
        // need 256, although each takes three bytes in the UTF-8 file.
        QTest::newRow("cut to 255 bytes") << QByteArray("[PARAM]\r\nK=") + QByteArray(300, 'a') << "PARAM" << "K"
                                          << QString(255, QLatin1Char('a'));
        // 200 double-byte characters: 127 of them fit in 255 bytes.
        QTest::newRow("cut never splits a character")
            << QByteArray("[PARAM]\r\nK=") + QString(200, QChar(0x4E2D)).toUtf8() << "PARAM" << "K"
            << QString(127, QChar(0x4E2D));
    }
    void lookup()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(GetIniString(write(file), section, key), expected);
    }

    // The cut counts each character's bytes as the code page 950 codec
    // writes them; ASCII is counted without asking the encoder.
    void cutToBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("expected");
        const QString cjk = QStringLiteral("登曼公司");
        QTest::newRow("ASCII within") << QStringLiteral("Provider=SQLite3") << 255
                                      << QStringLiteral("Provider=SQLite3");
        QTest::newRow("ASCII at the limit") << QStringLiteral("abcdef") << 6 << QStringLiteral("abcdef");
        QTest::newRow("ASCII over the limit") << QStringLiteral("abcdefg") << 6 << QStringLiteral("abcdef");
        // Tab and DEL count one byte each like letters, so four characters fill the limit and the
        // last two are dropped.
        QTest::newRow("control characters and DEL")
            << QStringLiteral("a\tb\x7F") + QChar(1) + QLatin1Char('c') << 4 << QStringLiteral("a\tb\x7F");
        // 2 ASCII bytes and 2 characters of 2 bytes make exactly 6.
        QTest::newRow("double-byte after ASCII fits")
            << QStringLiteral("ab") + cjk << 6 << QStringLiteral("ab") + cjk.left(2);
        // 3 bytes and one character make 5; the next would end at 7, so it is left out whole and
        // the last byte stays unused.
        QTest::newRow("double-byte straddling the limit")
            << QStringLiteral("abc") + cjk << 6 << QStringLiteral("abc") + cjk.left(1);
        QTest::newRow("ASCII after double-byte")
            << cjk.left(2) + QStringLiteral("xyz") << 6 << cjk.left(2) + QStringLiteral("xy");
        // A null expected text, unlike an empty one, tells the test to work out the result from
        // the codec.
        QTest::newRow("Latin-1 beside ASCII") << QStringLiteral("a\u00E9b\u00A7c") << 4 << QString();
        QTest::newRow("a pair of surrogates") << QStringLiteral("a\U0001F600b") << 3 << QString();
    }
    void cutToBytes()
    {
        QFETCH(QString, text);
        QFETCH(int, maxBytes);
        QFETCH(QString, expected);
        // Rows without an expected text are cut by the codec's own counts.
        if (expected.isNull()) {
            // A plain model of the cut: add whole characters while their codec bytes still fit,
            // and stop at the first that does not, even if a shorter one follows.
            int used = 0;
            for (int i = 0; i < text.size();) {
                // A high surrogate with a unit after it is measured and kept as one piece, so the
                // cut cannot fall inside a pair. At the end of the text it counts alone.
                const int len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                const int bytes = int(Cp950::encodeWithCodec(text.mid(i, len)).size());
                if (used + bytes > maxBytes)
                    break;
                used += bytes;
                expected += text.mid(i, len);
                i += len;
            }
        }
        QCOMPARE(IniFile::cutToBytes(text, maxBytes), expected);
    }
    // Covers all 128 values, NUL and the control characters included, and checks the byte's value
    // as well as the length.
    void asciiIsOneByte()
    {
        for (char16_t u = 0; u < 0x80; ++u)
            QCOMPARE(Cp950::encodeWithCodec(QString(QChar(u))), QByteArray(1, char(u)));
    }

    // A file that does not exist and a path that is a folder both give an empty text, just like a
    // missing key.
    void missingFile()
    {
        QCOMPARE(GetIniString(m_dir.filePath(QStringLiteral("none.INI")), QStringLiteral("PARAM"), QStringLiteral("GCNT")),
                 QString());
        QCOMPARE(GetIniString(m_dir.path(), QStringLiteral("PARAM"), QStringLiteral("GCNT")), QString());
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
