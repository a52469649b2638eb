// The code page 950 table decoder against the codec it is filled from:
// every lead and trail byte, and long runs of text, clean and broken.
#include "app/Cp950.h"

#include <QRandomGenerator>
#include <QTest>

class TstCp950 : public QObject {
    Q_OBJECT
private slots:
    void everyLeadAndTrailAsTheCodec();
    void longTextAsTheCodec_data();
    void longTextAsTheCodec();
    void decodeIntoReusesItsString();
    void everyUnitEncodesAsTheCodec();
    void textEncodesAsTheCodec_data();
    void textEncodesAsTheCodec();
};

namespace {
QString hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex(' '));
}
}

void TstCp950::everyLeadAndTrailAsTheCodec()
{
    // Each pair alone, between ASCII, and followed by another byte pair's
    // lead, so a lead without its trail and a trail without its lead are
    // both seen in every place.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const QByteArray pair{char(a), char(b)};
            for (const QByteArray& bytes : {pair, QByteArray("A") + pair + "\t", pair + char(0xA4)}) {
                const QString fast = Cp950::decode(bytes);
                const QString codec = Cp950::decodeWithCodec(bytes);
                if (fast != codec)
                    QFAIL(qPrintable(QStringLiteral("%1: %2 against the codec's %3")
                                         .arg(hex(bytes), hex(fast.toUtf8()), hex(codec.toUtf8()))));
            }
        }
    }
}

void TstCp950::longTextAsTheCodec_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QRandomGenerator gen(950);
    QByteArray noise(300000, Qt::Uninitialized);
    for (char& c : noise)
        c = char(gen.bounded(256));
    QTest::newRow("random bytes") << noise;

    // Real text with a stray byte now and then: a lone lead, a byte that
    // starts no character, a trail on its own.
    const QByteArray text
        = Cp950::encode(QStringLiteral("門市\t台北市中山區\t2024/01/02\t許功蓋;備註|四弋\\")) + '\x1e';
    QByteArray broken;
    const char strays[] = {'\xA4', '\x80', '\xFF', '\x7C', '\xF9'};
    for (int i = 0; i < 8000; ++i) {
        broken += text;
        if (i % 37 == 0)
            broken += strays[gen.bounded(int(sizeof strays))];
    }
    QTest::newRow("text with stray bytes") << broken;
    QTest::newRow("ends on a lead byte") << QByteArray(text + "\xA4");
    QTest::newRow("empty") << QByteArray();
}

void TstCp950::longTextAsTheCodec()
{
    QFETCH(QByteArray, bytes);
    const QString fast = Cp950::decode(bytes);
    const QString codec = Cp950::decodeWithCodec(bytes);
    QCOMPARE(fast.size(), codec.size());
    QVERIFY(fast == codec);
}

void TstCp950::decodeIntoReusesItsString()
{
    QString out = QStringLiteral("old text that is longer");
    Cp950::decodeInto(Cp950::encode(QStringLiteral("中文")), out);
    QCOMPARE(out, QStringLiteral("中文"));
    Cp950::decodeInto(QByteArray(), out);
    QVERIFY(out.isEmpty());
}

namespace {
// The encoder's bytes against the codec's, and its ok against whether the
// codec's bytes decode back to the text.
QString encodeMismatch(const QString& text)
{
    bool ok = false;
    const QByteArray fast = Cp950::encode(text, &ok);
    const QByteArray codec = Cp950::encodeWithCodec(text);
    const bool codecOk = Cp950::decode(codec) == text;
    if (fast == codec && ok == codecOk)
        return QString();
    return QStringLiteral("%1: %2 (%3) against the codec's %4 (%5)")
        .arg(hex(text.toUtf8()), hex(fast), QString::number(ok), hex(codec), QString::number(codecOk));
}
}

void TstCp950::everyUnitEncodesAsTheCodec()
{
    // Each UTF-16 unit alone and between others, so a unit the table holds
    // next to one it leaves to the codec is seen too.
    for (int u = 0; u < 0x10000; ++u) {
        const QChar c{char16_t(u)};
        for (const QString& text : {QString(c), QStringLiteral("A") + c + QStringLiteral("中\t")}) {
            const QString why = encodeMismatch(text);
            if (!why.isEmpty())
                QFAIL(qPrintable(why));
        }
    }
}

void TstCp950::textEncodesAsTheCodec_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QStringLiteral("QJ62SERVER00insert into T (A,B,C) values (1,'a',#2023/05/30#)");
    QTest::newRow("chinese") << QStringLiteral("門市\t台北市中山區\t2024/01/02");
    QTest::newRow("trails that look like ascii") << QStringLiteral("許功蓋;備註|四弋\\");
    QTest::newRow("euro sign") << QStringLiteral("€100");
    QTest::newRow("outside the code page") << QStringLiteral("価格 Ω ü");
    QTest::newRow("surrogate pair") << QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("中");
    QTest::newRow("nul and controls") << QString(QChar(0)) + QStringLiteral("\x01\x1e\x7f") + QStringLiteral("中");
    QTest::newRow("empty") << QString();
}

void TstCp950::textEncodesAsTheCodec()
{
    QFETCH(QString, text);
    const QString why = encodeMismatch(text);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

QTEST_APPLESS_MAIN(TstCp950)
#include "tst_cp950.moc"
