#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

TEST(BinaryReader, ReadsWhatTheWriterWrote)
{
    TBinaryWriter w;
    w.WriteU8(0xAB);
    w.WriteU16(0x1234);
    w.WriteU32(0xDEADBEEF);
    w.WriteI64(-2);
    w.WriteF64(45000.5);
    w.WriteCountedString("\xD6\xD0\xCE\xC4");
    w.WriteCountedString("");
    w.WriteShortText("short");
    ASSERT_EQ(w.Bytes.size(), 1 + 2 + 4 + 8 + 8 + 8 + 4 + 256u);

    TBinaryReader r(w.Bytes.data(), w.Bytes.size());
    EXPECT_EQ(r.ReadU8("a"), 0xAB);
    EXPECT_EQ(r.ReadU16("b"), 0x1234);
    EXPECT_EQ(r.ReadU32("c"), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadI64("d"), -2);
    EXPECT_EQ(r.ReadF64("e"), 45000.5);
    EXPECT_EQ(r.ReadCountedString("f"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(r.ReadCountedString("g"), "");
    EXPECT_EQ(r.ReadShortText("h"), "short");
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinaryReader, LittleEndianLayout)
{
    TBinaryWriter w;
    w.WriteU32(0x01020304);
    EXPECT_EQ(w.Bytes, (std::vector<std::uint8_t>{4, 3, 2, 1}));
}

TEST(BinaryReader, OverrunsRaiseFormatErrorsNamingContextAndField)
{
    TBinaryWriter w;
    w.WriteU32(1000); // a counted string that claims more bytes than there are
    w.WriteBytes("abc", 3);
    TBinaryReader r(w.Bytes.data(), w.Bytes.size(), "description, files record 3");
    try {
        r.ReadCountedString("target folder");
        FAIL() << "no error";
    } catch (const EFormatError &e) {
        std::string message = e.what();
        EXPECT_NE(message.find("description, files record 3"), std::string::npos) << message;
        EXPECT_NE(message.find("target folder"), std::string::npos) << message;
    }
    EXPECT_THROW(r.Seek(8, "offset"), EFormatError);
    EXPECT_THROW(r.ReadShortText("name"), EFormatError);
    r.Seek(7, "end");
    EXPECT_THROW(r.ReadU8("byte"), EFormatError);
    EXPECT_THROW(r.Seek(0xFFFFFFFFFFull, "far"), EFormatError);
}

TEST(BinaryWriter, ShortTextIsCutAtACharacterBoundary)
{
    std::string longText(254, 'x');
    longText += "\xD6\xD0"; // 256 bytes: the double-byte character no longer fits
    TBinaryWriter w;
    w.WriteShortText(longText);
    ASSERT_EQ(w.Bytes.size(), 256u);
    EXPECT_EQ(w.Bytes[0], 254);
    EXPECT_EQ(w.Bytes[255], 0);
    // Nor is a four-byte sequence cut after its first two bytes.
    TBinaryWriter four;
    four.WriteShortText(std::string(252, 'x') + "\x81\x30\x8A\x35"); // ..., ë
    EXPECT_EQ(four.Bytes[0], 252);
    EXPECT_EQ(four.Bytes[253], 0);
}
