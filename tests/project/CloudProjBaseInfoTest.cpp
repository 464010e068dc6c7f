/*
 * Covers the conversions of a cloud project record: to a separator-joined string and back, to a
 * cloud path and back, and to a name for local storage. enterpriseRecord() supplies a record whose
 * path agrees with its other fields, and expectSame() compares field by field so that a failure
 * names the field. The last test pins the MD5 helper to known digests.
 */
#include <gtest/gtest.h>

#include "tova/CloudProjBaseInfo.h"
#include "tova/Md5Digest.h"

#include <QCryptographicHash>
#include <QStringList>

namespace {

// Both space prefixes start with "::", which the local storage test strips with mid(2).
const QString kPersonal = QStringLiteral("::\u4e2a\u4eba\u7a7a\u95f4");
const QString kEnterprise = QStringLiteral("::\u4f01\u4e1a\u7a7a\u95f4");
const QString kSeparator = QStringLiteral("!S@E#P$");

TovaCloudProjBaseInfo enterpriseRecord()
{
    TovaCloudProjBaseInfo info;
    info.spaceType = 1;
    info.text1 = QStringLiteral("a");
    info.folderPath = QStringLiteral("f1/f2");
    info.text3 = QStringLiteral("b");
    info.fileName = QStringLiteral("p.xyz");
    info.suffix = QStringLiteral("xyz");
    // Must stay in step with folderPath and fileName: the path tests expect the same text whether
    // it is read from here or built from the fields.
    info.cloudPath = kEnterprise + QStringLiteral("/f1/f2/p.xyz");
    return info;
}

void expectSame(const TovaCloudProjBaseInfo& actual, const TovaCloudProjBaseInfo& expected)
{
    EXPECT_EQ(actual.spaceType, expected.spaceType);
    EXPECT_EQ(actual.text1, expected.text1);
    EXPECT_EQ(actual.folderPath, expected.folderPath);
    EXPECT_EQ(actual.text3, expected.text3);
    EXPECT_EQ(actual.fileName, expected.fileName);
    EXPECT_EQ(actual.suffix, expected.suffix);
    EXPECT_EQ(actual.cloudPath, expected.cloudPath);
}

} // namespace

TEST(CloudProjBaseInfo, StringFormRoundTrips)
{
    const QString s = cloudProjBaseInfo2string(enterpriseRecord());
    // Seven parts in a fixed order; changing the order or the separator would make strings stored
    // earlier unreadable.
    EXPECT_EQ(s, QStringList({"1", "a", "f1/f2", "b", "p.xyz", "xyz", kEnterprise + "/f1/f2/p.xyz"}).join(kSeparator));
    expectSame(string2CloudProjBaseInfo(s), enterpriseRecord());
    // Empty fields still take up their place, so a default record also splits into seven parts.
    expectSame(string2CloudProjBaseInfo(cloudProjBaseInfo2string(TovaCloudProjBaseInfo())), TovaCloudProjBaseInfo());
}

TEST(CloudProjBaseInfo, StringFormWithWrongPartCountGivesTheDefault)
{
    // One part too few and one too many. The lower-case separator does not match, so that string
    // counts as a single part even though it looks like seven.
    const QString six = QStringList({"1", "a", "b", "c", "d", "e"}).join(kSeparator);
    const QString eight = six + kSeparator + "f" + kSeparator + "g";
    const QString lowerCase = QStringList({"1", "a", "b", "c", "d", "e", "f"}).join(QStringLiteral("!s@e#p$"));
    for (const QString& s : {six, eight, lowerCase, QString()})
        expectSame(string2CloudProjBaseInfo(s), TovaCloudProjBaseInfo());

    // With the right number of parts a bad number does not reject the record: spaceType falls back
    // to 0 and the other parts are kept.
    const QString notANumber = QStringList({"x", "a", "b", "c", "d", "e", "f"}).join(kSeparator);
    const TovaCloudProjBaseInfo parsed = string2CloudProjBaseInfo(notANumber);
    EXPECT_EQ(parsed.spaceType, 0);
    EXPECT_EQ(parsed.cloudPath, QStringLiteral("f"));
}

TEST(CloudProjBaseInfo, CloudPathOfARecord)
{
    TovaCloudProjBaseInfo personal;
    personal.fileName = QStringLiteral("p.xyz");
    EXPECT_EQ(cloudProjBaseInfo2Url(personal), kPersonal + "/p.xyz");
    EXPECT_EQ(cloudProjBaseInfo2Url(enterpriseRecord()), kEnterprise + "/f1/f2/p.xyz");
    // The overload for the string form has to give the same path as the one for the record.
    EXPECT_EQ(cloudProjBaseInfo2Url(cloudProjBaseInfo2string(enterpriseRecord())), kEnterprise + "/f1/f2/p.xyz");
    TovaCloudProjBaseInfo other = personal;
    // Zero selects the personal prefix; 1 and even a negative value select the enterprise one.
    other.spaceType = -3;
    other.folderPath = QStringLiteral("/");
    EXPECT_EQ(cloudProjBaseInfo2Url(other), kEnterprise + "//p.xyz"); // one pass: three slashes become two
}

TEST(CloudProjBaseInfo, ParsesACloudPath)
{
    // Backslashes are accepted as separators, and cloudPath comes back with forward slashes. The
    // path has no place for text1 and text3, so they are expected empty.
    const TovaCloudProjBaseInfo parsed = url2CloudProjBaseInfo(kEnterprise + "\\f1\\f2\\p.xyz");
    TovaCloudProjBaseInfo expected = enterpriseRecord();
    expected.text1.clear();
    expected.text3.clear();
    expectSame(parsed, expected);

    // A file directly in the space has no folder, and only the part after the last dot is the
    // suffix: "p.tar.gz" gives "gz".
    const TovaCloudProjBaseInfo flat = url2CloudProjBaseInfo(kPersonal + "/p.tar.gz");
    EXPECT_EQ(flat.spaceType, 0);
    EXPECT_EQ(flat.folderPath, QString());
    EXPECT_EQ(flat.fileName, QStringLiteral("p.tar.gz"));
    EXPECT_EQ(flat.suffix, QStringLiteral("gz"));

    // The dot belongs to the folder "f.d", so it must not produce a suffix for "readme".
    const TovaCloudProjBaseInfo noSuffix = url2CloudProjBaseInfo(kPersonal + "/f.d/readme");
    EXPECT_EQ(noSuffix.folderPath, QStringLiteral("f.d"));
    EXPECT_EQ(noSuffix.suffix, QString());

    const TovaCloudProjBaseInfo empty = url2CloudProjBaseInfo(QString());
    EXPECT_EQ(empty.fileName, QString());
    EXPECT_EQ(empty.folderPath, QString());
}

TEST(CloudProjBaseInfo, LocalStorageNameIsOneFileName)
{
    EXPECT_EQ(cloudProjBaseInfo2LocalStorageName(enterpriseRecord()), kEnterprise.mid(2) + "_f1_f2_p.xyz");
    TovaCloudProjBaseInfo withoutPath = enterpriseRecord();
    // Without a stored path the name is built from the remaining fields and must come out the
    // same, or one project would get two local files.
    withoutPath.cloudPath.clear();
    EXPECT_EQ(cloudProjBaseInfo2LocalStorageName(withoutPath), kEnterprise.mid(2) + "_f1_f2_p.xyz");

    // A path given by hand must not lead out of the storage folder.
    struct Case { const char* cloudPath; const char* name; };
    // Separators and colons turn into underscores, after which dots inside a longer name are
    // harmless to keep. A name of dots alone would still mean a folder, so its dots are replaced
    // too; "::.." shows that this happens after the prefix is removed.
    const Case cases[] = {
        {"..\\..\\evil", ".._.._evil"},
        {"C:evil", "C_evil"},
        {"..", "__"},
        {"::..", "__"},
        {".", "_"},
    };
    for (const Case& t : cases) {
        TovaCloudProjBaseInfo info;
        info.cloudPath = QString::fromLatin1(t.cloudPath);
        EXPECT_EQ(cloudProjBaseInfo2LocalStorageName(info), QString::fromLatin1(t.name)) << t.cloudPath;
    }
}

TEST(CloudProjBaseInfo, Md5OfTheLocalBytes)
{
    EXPECT_EQ(convertToMD5(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(convertToMD5(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(convertToMD5(QStringLiteral("message digest")), QStringLiteral("f96b697d7cb7938d525a2f31aaf161d0"));
    // Text beyond ASCII depends on the local encoding, so the expected digest is computed from the
    // same local bytes and not written out.
    EXPECT_EQ(convertToMD5(kPersonal), QString::fromLatin1(QCryptographicHash::hash(kPersonal.toLocal8Bit(),
                                                                                      QCryptographicHash::Md5).toHex()));
}
