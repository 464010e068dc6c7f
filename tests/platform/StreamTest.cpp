/*
 * Checks that a CStream keeps two lengths apart: the buffer's size and the used part within it.
 * Writes go behind the used part, and copies own their bytes. content() reads just the used part,
 * so spare room stays out of the comparisons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/stream/Stream.h"

namespace {

std::string content(const CStream& s) { return std::string(s.GetBuffer(), s.GetUsedLen()); }

TEST(StreamTest, LengthAndUsedLengthStayConsistent) {
  CStream s("abcdef", 6);
  EXPECT_EQ(s.GetLength(), 6);
  EXPECT_EQ(content(s), "abcdef");

  EXPECT_TRUE(s.SetLength(10));
  EXPECT_EQ(s.GetUsedLen(), 6);
  EXPECT_EQ(s.GetBuffer()[9], '\0');
  EXPECT_TRUE(s.SetUsedLen(10));
  EXPECT_FALSE(s.SetUsedLen(11));
  EXPECT_FALSE(s.SetUsedLen(-1));
  EXPECT_FALSE(s.SetLength(-5));
  EXPECT_EQ(s.GetLength(), 10);

  // Shrinking the buffer never leaves content beyond its end.
  EXPECT_TRUE(s.SetLength(3));
  EXPECT_EQ(s.GetUsedLen(), 3);
  EXPECT_EQ(content(s), "abc");
}

TEST(StreamTest, WritesAppendEvenFromItsOwnBuffer) {
  CStream s("abc", 3);
  ASSERT_TRUE(s.Write(s.GetBuffer(), 3));  // grows while reading from itself
  EXPECT_EQ(content(s), "abcabc");
  // A null source is refused when bytes are asked of it, yet accepted with a count of zero.
  EXPECT_FALSE(s.Write(nullptr, 2));
  EXPECT_FALSE(s.Write("x", -1));
  EXPECT_TRUE(s.Write(nullptr, 0));
  EXPECT_EQ(content(s), "abcabc");
}

TEST(StreamTest, CopiesOwnTheirBytes) {
  auto original = std::make_unique<CStream>("data", 4);
  CStream copy(*original);
  CStream assigned;
  assigned = *original;
  // Changing and then destroying the source would show in a copy that shared its buffer.
  original->GetBuffer()[0] = 'X';
  original.reset();
  EXPECT_EQ(content(copy), "data");
  EXPECT_EQ(content(assigned), "data");
}

}  // namespace
