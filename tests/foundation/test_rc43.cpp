#include "foundation/RC43_Crypt.h"

#include <gtest/gtest.h>

namespace {

TEST(RC43_Crypt, EsempioEForma)
{
    EXPECT_EQ(RC43_Crypt::CriptaTesto(QStringLiteral("abc")), QStringLiteral("9E390128"));
    // Only the space character around the text is dropped.
    EXPECT_EQ(RC43_Crypt::CriptaTesto(QStringLiteral("  abc  ")), QStringLiteral("9E390128"));
    EXPECT_NE(RC43_Crypt::CriptaTesto(QStringLiteral("\tabc")), QStringLiteral("9E390128"));
    EXPECT_EQ(RC43_Crypt::CriptaTesto(QStringLiteral("    ")), QString());
    EXPECT_EQ(RC43_Crypt::CriptaTesto(QString()), QString());
}

TEST(RC43_Crypt, CasiLimite)
{
    // CRC-16/XMODEM of "123456789" is 31C3: plus 99 gives 3226. S = sum of (code * index).
    int s = 0;
    for (int i = 0; i < 9; ++i)
        s += ('1' + i) * i;
    EXPECT_EQ(RC43_Crypt::CriptaTesto(QStringLiteral("123456789")),
              QStringLiteral("3226") + QString::number(s, 16).toUpper().rightJustified(4, '0'));

    // A single character adds nothing to the weighted sum.
    EXPECT_TRUE(RC43_Crypt::CriptaTesto(QStringLiteral("Z")).endsWith(QStringLiteral("0000")));
    EXPECT_EQ(RC43_Crypt::CriptaTesto(QStringLiteral("Z")).size(), 8);

    // Case matters.
    EXPECT_NE(RC43_Crypt::CriptaTesto(QStringLiteral("Abc")),
              RC43_Crypt::CriptaTesto(QStringLiteral("abc")));

    // Only the first 40 characters count.
    const QString quaranta = QStringLiteral("0123456789").repeated(4);
    EXPECT_EQ(RC43_Crypt::CriptaTesto(quaranta + QStringLiteral("AAA")),
              RC43_Crypt::CriptaTesto(quaranta + QStringLiteral("BBB")));

    // Accented letters count with their Windows-1252 code: "è" is 0xE8, not its UTF-16 code.
    const QString conAccento = RC43_Crypt::CriptaTesto(QStringLiteral("perché"));
    EXPECT_EQ(conAccento.size(), 8);
    EXPECT_EQ(conAccento.right(4),
              QString::number('e' * 1 + 'r' * 2 + 'c' * 3 + 'h' * 4 + 0xE9 * 5, 16)
                  .toUpper()
                  .rightJustified(4, '0'));
    EXPECT_NE(conAccento, RC43_Crypt::CriptaTesto(QStringLiteral("perche")));

    // A long text whose weighted sum passes FFFF keeps every digit of it: 9 characters, so it
    // can never be mistaken for another password's digest or for the no-password marker.
    const QString lungo(40, QLatin1Char('z'));
    const QString digest = RC43_Crypt::CriptaTesto(lungo);
    EXPECT_EQ(digest.mid(4), QStringLiteral("173B8")); // 122 * (0 + 1 + ... + 39)
    EXPECT_NE(digest, QStringLiteral("q5087k64r"));
}

} // namespace
