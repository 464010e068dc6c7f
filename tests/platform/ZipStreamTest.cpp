/*
 * Exercises zipping between Qt devices through in-memory buffers, plus the helper that takes a
 * file name off a path. zipped() and unzipped() wrap the two directions, and most tests chain
 * them, so a member name or content is judged by what comes back. Where the unzip tool is
 * installed, it serves as an independent reader of the archive.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/common/FileName.h"
#include "platform/zip/ZipStream.h"

namespace {

QByteArray zipped(const QByteArray& content, const QString& name) {
  QByteArray data = content, archive;
  QBuffer in(&data), out(&archive);
  in.open(QIODevice::ReadOnly);
  out.open(QIODevice::WriteOnly);
  EXPECT_TRUE(zipStream(&in, &out, name));
  return archive;
}

// Append mode puts the output behind whatever result already holds, so a caller can prefill it and
// see whether a refused archive wrote anything.
bool unzipped(const QByteArray& archive, QByteArray& result, const QString& name = QString()) {
  QByteArray data = archive;
  QBuffer in(&data), out(&result);
  in.open(QIODevice::ReadOnly);
  out.open(QIODevice::WriteOnly | QIODevice::Append);
  return unZipStream(&in, &out, name);
}

// 42 bytes repeated 100 times make 4200, so the size check below wants an archive under 1050
// bytes.
QByteArray sample() {
  return QByteArray("wall 1 height 3000; slab 2 thickness 200;\n").repeated(100);
}

TEST(ZipStreamTest, WritesAnArchiveThatZipToolsList) {
  const QByteArray archive = zipped(sample(), "model.txt");
  EXPECT_TRUE(archive.startsWith("PK\x03\x04"));
  EXPECT_LT(archive.size(), sample().size() / 4);  // deflated, not stored

  const QString unzip = QStandardPaths::findExecutable("unzip");
  // The skip ends the test here, but the two checks above have already run without the tool.
  if (unzip.isEmpty()) GTEST_SKIP() << "unzip is not installed";
  QTemporaryDir dir;
  QFile file(dir.filePath("a.zip"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(archive);
  file.close();
  QProcess list;
  list.start(unzip, {"-l", file.fileName()});
  ASSERT_TRUE(list.waitForFinished(30000));
  EXPECT_EQ(list.exitCode(), 0);
  const QString listing = QString::fromUtf8(list.readAllStandardOutput());
  EXPECT_TRUE(listing.contains("model.txt")) << listing.toStdString();
  EXPECT_TRUE(listing.contains(QString::number(sample().size())));
  QProcess test;
  test.start(unzip, {"-t", file.fileName()});
  ASSERT_TRUE(test.waitForFinished(30000));
  EXPECT_EQ(test.exitCode(), 0);
}

TEST(ZipStreamTest, ReadsBackWhatItWrote) {
  // Compressible text, no bytes at all, and binary data whose length must be given because it
  // starts with a NUL.
  for (const QByteArray& content : {sample(), QByteArray(), QByteArray("\0\xff\x01", 3)}) {
    QByteArray result;
    ASSERT_TRUE(unzipped(zipped(content, QString()), result));
    EXPECT_EQ(result, content);
  }
  QByteArray result;
  EXPECT_TRUE(unzipped(zipped(sample(), "a.txt"), result, "a.txt"));
  // The archive itself is good; asking for a member it does not hold is what fails.
  EXPECT_FALSE(unzipped(zipped(sample(), "a.txt"), result, "b.txt"));
}

TEST(ZipStreamTest, MemberNamesCannotPointOutsideTheFolder) {
  const struct {
    QString given;
    const char* member;
  } cases[] = {{"../../etc/passwd", "passwd"},
               {"/abs/x.bin", "x.bin"},
               {"..\\..\\a.txt", "a.txt"},
               {"..", "content"},
               {"dir/", "content"},
               {"", "content"},
               // libzip sees a name only up to its first NUL
               {QString::fromUtf8("\0evil", 5), "content"},
               {QString::fromUtf8(".\0x", 3), "content"},
               {QString::fromUtf8("..\0/x", 5), "content"},
               {QString::fromUtf8("a.txt\0/../..", 12), "a.txt"}};
  // Asking for the expected member by name proves how it was stored. The cut at the NUL has to
  // come before the search for the last separator: "a.txt\0/../.." gives "a.txt", while the other
  // order would end at "..".
  for (const auto& c : cases) {
    QByteArray result;
    EXPECT_TRUE(unzipped(zipped("x", c.given), result, c.member)) << c.given.toStdString();
  }
}

TEST(ZipStreamTest, DamagedArchivesAreRefusedAndLeaveTheOutputAlone) {
  const QByteArray good = zipped(sample(), "content");
  QByteArray flipped = good;
  // A ZIP local header has 30 fixed bytes, then the 7 of "content"; 10 more land in the compressed
  // data.
  flipped[30 + 7 + 10] =
      static_cast<char>(flipped[30 + 7 + 10] ^ 0x5a);  // inside the deflated data
  // Nothing, a bare signature, a first half that lacks the directory at the archive's end, one
  // changed byte, and plain text.
  const QByteArray damaged[] = {QByteArray(), QByteArray("PK\x03\x04"), good.left(good.size() / 2),
                                flipped, QByteArray("not an archive at all").repeated(10)};
  for (const QByteArray& archive : damaged) {
    QByteArray result("kept");
    EXPECT_FALSE(unzipped(archive, result));
    EXPECT_EQ(result, QByteArray("kept"));
  }
}

TEST(ZipStreamTest, RefusesMissingOrClosedDevices) {
  QByteArray data("x"), sink;
  // closed is deliberately left unopened, and sink shows that nothing reached it.
  QBuffer open(&data), closed(&sink);
  open.open(QIODevice::ReadWrite);
  EXPECT_FALSE(zipStream(nullptr, &open, QString()));
  EXPECT_FALSE(zipStream(&open, nullptr, QString()));
  EXPECT_FALSE(zipStream(&open, &closed, QString()));
  EXPECT_FALSE(unZipStream(nullptr, &open, QString()));
  EXPECT_FALSE(isZipStream(nullptr));
  EXPECT_FALSE(isZipStream(&closed));
  EXPECT_TRUE(sink.isEmpty());
}

TEST(ZipStreamTest, RecognisesArchivesWithoutMovingTheDevice) {
  // The text shares the first two signature bytes, so a check of "PK" alone would accept it.
  QByteArray archive = zipped("abc", QString()), text("PK but not zip");
  QBuffer a(&archive), b(&text);
  a.open(QIODevice::ReadOnly);
  b.open(QIODevice::ReadOnly);
  EXPECT_TRUE(isZipStream(&a));
  EXPECT_EQ(a.pos(), 0);
  EXPECT_FALSE(isZipStream(&b));
}

TEST(FileNameTest, TakesThePartAfterTheLastSeparator) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {{"C:\\projects\\a.db", "a.db"},
               {"/home/u/b.zip", "b.zip"},
               {"mixed/dir\\c", "c"},
               {"plain", "plain"},
               {"dir/", ""},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(extractFileName(c.path), QString(c.name)) << c.path;
}

}  // namespace
