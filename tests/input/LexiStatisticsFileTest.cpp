/*
 * Checks how character-pair counts are written to a text file and read back, one line per pair.
 * The fixture gives each test a temporary folder and an operator; most tests fill a data object,
 * save or load it, and compare either the raw file or the set of pairs held. Line conversion is
 * also tested alone, against a table and against a regular expression. Further tests cover damaged
 * input, failing writes, null data and a derived operator with its own line format. Loading adds
 * to what the data object already holds, so expected counts include earlier content.
 */
#include <gtest/gtest.h>

#include "tova/LexiWordStatisticsData.h"
#include "tova/LexiWordStatisticsDataOperator.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <climits>
#include <memory>
#include <random>
#include <set>
#include <tuple>

#if defined(__unix__)
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

typedef LexiStatisticsInfoNode<QChar> Node;

const QChar a('a'), b('b'), c('c');

// Every pair held, as (character, next character, count), sorted.
typedef std::set<std::tuple<ushort, ushort, int>> Pairs;

// Returns a set so that two data objects compare equal whatever order their nodes come in; the
// count is part of each entry, so a wrong count shows up too.
Pairs pairsOf(const LexiWordStatisticsData& data)
{
    Pairs pairs;
    for (LexiStatisticsInfo<QChar>* info : data.getAllStatisticsData()) {
        for (const Node* node : info->getAll())
            pairs.emplace(node->character.unicode(), node->nextCharacter.unicode(), node->count);
    }
    return pairs;
}

// Each test gets a new fixture object, hence an empty folder, which QTemporaryDir removes when the
// fixture is destroyed.
class LexiStatisticsFile : public ::testing::Test
{
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Text mode turns \r\n into \n, so expected strings hold on each platform. The marker text
    // keeps a file that cannot be opened from passing for an empty one.
    static QString readText(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QStringLiteral("<unreadable>");
        QTextStream stream(&file);
        return stream.readAll();
    }

    // Reads without line-end translation, for tests that must prove a file is unchanged byte for
    // byte.
    static QByteArray readBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // Fatal assertions need a function returning void, and a failure here leaves only this helper,
    // not the calling test.
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static void writeText(const QString& path, const QString& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        // Declared after the file, so it is destroyed first and flushes its buffer while the file
        // is still open.
        QTextStream stream(&file);
        stream << text;
    }

    QTemporaryDir m_dir;
    LexiWordStatisticsDataOperator m_operator;
};

} // namespace

TEST_F(LexiStatisticsFile, SavesOneLinePerPairGroupedByCharacterInCountOrder)
{
    LexiWordStatisticsData data;
    // Added first but expected last, because the groups follow character order. Within the group
    // of a, b and a tie at 3, so the higher next character b is written before a, and c with 12
    // comes last.
    data.addStatisticsData(b, a, 1);
    data.addStatisticsData(a, c, 12);
    data.addStatisticsData(a, b, 3);
    data.addStatisticsData(a, a, 3);
    m_operator.saveToFile(path("s.txt"), &data);
    EXPECT_EQ(readText(path("s.txt")),
              QStringLiteral("|a|+|b|=|3|\n|a|+|a|=|3|\n|a|+|c|=|12|\n|b|+|a|=|1|\n"));
}

TEST_F(LexiStatisticsFile, RoundTripKeepsEveryPairEvenAwkwardCharacters)
{
    // Bars, percent signs, white space, carriage returns, a null, non-Latin text.
    const QChar chars[] = {QChar('|'), QChar('%'), QChar('='), QChar('1'), QChar(' '), QChar('\t'),
                           QChar('\r'), QChar(0), QChar(0x4e2d), QChar(0x00e9), a};
    LexiWordStatisticsData data;
    // The 11 characters make 121 pairs with counts 1 to 121; as no count repeats, a pair read back
    // as another one cannot go unnoticed.
    int count = 1;
    for (QChar first : chars) {
        for (QChar next : chars)
            data.addStatisticsData(first, next, count++);
    }
    m_operator.saveToFile(path("s.txt"), &data);
    LexiWordStatisticsData loaded;
    ASSERT_TRUE(m_operator.loadFromFile(path("s.txt"), &loaded));
    EXPECT_EQ(pairsOf(loaded), pairsOf(data));
}

// Written, these would come back as other pairs: half a surrogate pair as '?',
// a line break as fragments that each read as a pair.
TEST_F(LexiStatisticsFile, PairsThatWouldReadBackAsOtherPairsAreNotSaved)
{
    // Valid only next to each other, the two halves are split by the separators of the line
    // format. Written, (a, high) would load as (a, ?). The real question mark pair must still be
    // saved, so the filter has to look at the characters held, not at the encoded text.
    const QChar high(0xD83D), low(0xDE00), question('?'), lineBreak('\n');
    LexiWordStatisticsData data;
    data.addStatisticsData(high, low, 2);
    data.addStatisticsData(a, high, 3);
    data.addStatisticsData(lineBreak, a, 4);
    data.addStatisticsData(a, lineBreak, 5);
    data.addStatisticsData(question, a, 1);
    m_operator.saveToFile(path("s.txt"), &data);
    EXPECT_EQ(readText(path("s.txt")), QStringLiteral("|?|+|a|=|1|\n"));
}

TEST_F(LexiStatisticsFile, LoadingAddsToWhatTheDataHolds)
{
    writeText(path("s.txt"), QStringLiteral("|a|+|b|=|3|\n"));
    LexiWordStatisticsData data;
    data.addStatisticsData(a, b, 1);
    ASSERT_TRUE(m_operator.loadFromFile(path("s.txt"), &data));
    ASSERT_TRUE(m_operator.loadFromFile(path("s.txt"), &data));
    // 1 held before, plus 3 from each of the two loads.
    EXPECT_EQ(data.getApearTime(a, b), 7);
}

// A line is a pair as soon as "=|<digits>|" occurs in it; the characters are
// simply those at positions 1 and 5.
TEST_F(LexiStatisticsFile, LineParsing)
{
    // Stands for a position past the end of the line: "=|55|" has five characters, so position 1
    // gives the bar and position 5 does not exist.
    const ushort none = 0;
    struct Case { const char* line; bool accepted; ushort c; ushort next; int count; };
    // The search goes on after a failed candidate: in "|a|+|b|=|-5|=|6|" the minus sign rules out
    // the first "=|", and the second gives 6. Once a candidate fits it wins, so "=|1|=|2|" gives
    // 1. A count above INT_MAX does not reject the line but reads as 0.
    const Case cases[] = {
        {"|a|+|b|=|12|", true, 'a', 'b', 12},
        {"|||+|||=|1|", true, '|', '|', 1},
        {"|=|+|=|=|5|", true, '=', '=', 5},
        {"|a|+|b|=|007|", true, 'a', 'b', 7},
        {"|a|+|b|=|0|", true, 'a', 'b', 0},
        {"|a|+|b|=|2147483647|", true, 'a', 'b', INT_MAX},
        {"|a|+|b|=|2147483648|", true, 'a', 'b', 0},
        {"|a|+|b|=|99999999999999999999999|", true, 'a', 'b', 0},
        {"|a|+|b|=|=|3|", true, 'a', 'b', 3},
        {"|a|+|b|=|1|=|2|", true, 'a', 'b', 1},
        {"|a|+|b|=|-5|=|6|", true, 'a', 'b', 6},
        {"|b|-|c|=|1|", true, 'b', 'c', 1},
        {"x|a|+|b|=|1|", true, '|', '|', 1},
        {"|ab|+|c|=|4|", true, 'a', '|', 4},
        {"noise=|7|", true, 'o', '=', 7},
        {"=|5|", true, '|', none, 5},
        {"=|55|", true, '|', none, 55},
        {"x=|5|", true, '=', none, 5},
        {"|a|+|b|=|-5|", false, 0, 0, 0},
        {"|a|+|b|=||", false, 0, 0, 0},
        {"|a|+|b|=|x|", false, 0, 0, 0},
        {"|a|+|b|=|1 |", false, 0, 0, 0},
        {"|a|+|b|=|4", false, 0, 0, 0},
        {"|a|+|b|+|4|", false, 0, 0, 0},
        {"=|", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& t : cases) {
        QString line = QString::fromLatin1(t.line);
        // The caller owns the node that text2InfoNode returns.
        std::unique_ptr<Node> node(m_operator.text2InfoNode(line));
        ASSERT_EQ(node != nullptr, t.accepted) << t.line;
        if (node) {
            EXPECT_EQ(node->character.unicode(), t.c) << t.line;
            EXPECT_EQ(node->nextCharacter.unicode(), t.next) << t.line;
            EXPECT_EQ(node->count, t.count) << t.line;
        }
    }
    // Digits of other scripts are not decimal digits of the file.
    QString arabicDigit = QStringLiteral("|a|+|b|=|\u0663|");
    // U+0663 counts as a digit for QChar::isDigit, so the parser has to accept '0' to '9' only.
    EXPECT_EQ(m_operator.text2InfoNode(arabicDigit), nullptr);
    Node node(QChar('%'), QChar('1'), 12);
    EXPECT_EQ(m_operator.infoNode2Text(&node), QStringLiteral("|%|+|1|=|12|"));
    EXPECT_EQ(m_operator.infoNode2Text(nullptr), QString());
}

// The hand parser against the rule it stands for: the first match of
// =\|(\d+)\| anywhere in the line, its digits read as an int (0 when too large).
TEST_F(LexiStatisticsFile, LineParsingAgreesWithTheRegularExpression)
{
    const QRegularExpression countPattern(QStringLiteral("=\\|(\\d+)\\|"));
    // Listing "=" and "|" twice makes them more likely, so that random lines contain the count
    // pattern more often.
    const char alphabet[] = "=|=|0129-a ";
    std::mt19937 random(7);
    // Both bounds are inclusive: the array has 11 characters and a terminator, so sizeof - 2 = 10
    // is the last usable index.
    std::uniform_int_distribution<int> length(0, 16), pick(0, sizeof(alphabet) - 2);
    for (int round = 0; round < 20000; ++round) {
        QString line;
        for (int i = length(random); i > 0; --i)
            line += QLatin1Char(alphabet[pick(random)]);
        const QRegularExpressionMatch match = countPattern.match(line);
        std::unique_ptr<Node> node(m_operator.text2InfoNode(line));
        ASSERT_EQ(node != nullptr, match.hasMatch()) << line.toStdString();
        if (node) {
            // A 16-character line can hold up to 13 digits, so overflow is possible here; toInt
            // then returns 0, the value the parser must give as well.
            EXPECT_EQ(node->count, match.captured(1).toInt()) << line.toStdString();
            // Index 1 exists whenever there is a node, since the shortest match, such as "=|5|",
            // has four characters.
            EXPECT_EQ(node->character, line[1]) << line.toStdString();
            EXPECT_EQ(node->nextCharacter, line.size() > 5 ? line[5] : QChar()) << line.toStdString();
        }
    }
}

namespace {

// What is put at the file's path before loading; FileOnFullDisk is an ordinary file whose later
// save is made to fail.
enum class At { File, Nothing, Directory, FileOnFullDisk };

struct BadInput
{
    const char* what;
    At at;
    const char* content;
    // The expected return value of loadFromFile; skipped lines do not make it false.
    bool loads;
    Pairs pairs; // after loading into data that held (z, z, 1)
};

#if defined(__unix__)
// Writes past a few bytes fail, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Exceeding the limit raises SIGXFSZ, which ends the process by default; with the signal
        // ignored, the write call returns an error instead.
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit is lowered, because an unprivileged process could not raise the hard
        // limit again. The limit applies to the whole process, so keep the scope of this object
        // short.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back up before the handler does, so no write can meet the low limit with
        // the signal active again.
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old;
    void (*m_oldHandler)(int);
};
#endif

} // namespace

TEST_F(LexiStatisticsFile, BadInputIsSkippedOrRefusedAndLosesNothing)
{
    const ushort z = 'z', none = 0;
    // Some expected pairs come from several lines: "=|5|" and "=|55|" both read as (|, null),
    // giving 5 + 55 = 60, and z's 1 plus 2147483647 stays at INT_MAX. In the split line-break case
    // the lone "|" is skipped, and "|+|a|=|3|" has + at position 1 and = at position 5.
    const BadInput cases[] = {
        {"malformed lines", At::File,
         "|a|+|b|=|x|\n|a|+|b|=||\n|a|+|b|=|4\n|a|+|b|=|1 |\n|a|+|b|+|4|\n\ngarbage\n"
         "|b|-|c|=|1|\nnoise=|7|\n|ab|+|c|=|4|\n|a|+|b|=|=|3|\n",
         true, {{'a', 'b', 3}, {'a', '|', 4}, {'b', 'c', 1}, {'o', '=', 7}, {z, z, 1}}},
        {"negative counts", At::File, "|a|+|b|=|-5|\n|a|+|c|=|-0|\n|a|+|d|=|2|\n", true,
         {{'a', 'd', 2}, {z, z, 1}}},
        {"huge counts", At::File,
         "|a|+|b|=|2147483647|\n|a|+|c|=|2147483648|\n|a|+|d|=|99999999999999999999999|\n"
         "|z|+|z|=|2147483647|\n",
         true, {{'a', 'b', INT_MAX}, {'a', 'c', 0}, {'a', 'd', 0}, {z, z, INT_MAX}}},
        {"lines shorter than six characters", At::File, "=|5|\n=|55|\nx=|5|\n|a|\n|\n", true,
         {{'=', none, 5}, {'|', none, 60}, {z, z, 1}}},
        {"line ends of either kind, white space, carriage-return pairs", At::File,
         "  |a|+|b|=|2|  \r\n\t|\r|+|a|=|1|\r\n|a|+|\r|=|3|\r", true,
         {{'\r', 'a', 1}, {'a', '\r', 3}, {'a', 'b', 2}, {z, z, 1}}},
        {"a line-break pair split over two lines reads as its second fragment", At::File,
         "|\n|+|a|=|3|\n", true, {{'+', '=', 3}, {z, z, 1}}},
        {"a missing file", At::Nothing, "", true, {{z, z, 1}}},
        {"a directory in place of the file", At::Directory, "", false, {{z, z, 1}}},
#if defined(__unix__)
        {"a save that fails part-way", At::FileOnFullDisk, "|a|+|b|=|3|\n", true,
         {{'a', 'b', 3}, {z, z, 1}}},
#endif
    };
    for (const BadInput& t : cases) {
        SCOPED_TRACE(t.what);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("s.txt"));
        const QByteArray content(t.content);
        if (t.at == At::File || t.at == At::FileOnFullDisk)
            writeBytes(file, content);
        if (t.at == At::Directory) {
            // Creates s.txt as a folder that is not empty; the file inside shows whether loading
            // or saving touched anything below it.
            ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("s.txt/inner")));
            writeBytes(file + QStringLiteral("/inner/keep.txt"), content + "|k|+|k|=|1|\n");
        }

        LexiWordStatisticsData data;
        // Held before loading, so a refused or partly skipped load that cleared the data would be
        // noticed.
        data.addStatisticsData(QChar(z), QChar(z), 1);
        EXPECT_EQ(m_operator.loadFromFile(file, &data), t.loads);
        EXPECT_EQ(pairsOf(data), t.pairs);
        if (t.at == At::Directory) {
            m_operator.saveToFile(file, &data);
            EXPECT_TRUE(QFileInfo(file).isDir());
            EXPECT_EQ(readBytes(file + QStringLiteral("/inner/keep.txt")), content + "|k|+|k|=|1|\n");
            continue;
        }
        EXPECT_EQ(readBytes(file), content); // loading never writes

#if defined(__unix__)
        if (t.at == At::FileOnFullDisk) {
            {
                // The old file has 12 bytes and the new content, with (z, z, 1) added, needs 24. A
                // limit of 16 therefore lets the save start but not finish.
                FileSizeLimit limit(static_cast<rlim_t>(content.size()) + 4);
                m_operator.saveToFile(file, &data);
            }
            // The old content must survive the failed save, and the listing below shows that no
            // partial or temporary file stays behind.
            EXPECT_EQ(readBytes(file), content);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("s.txt")});
            continue;
        }
#endif
        // What was loaded must also survive a save and a load into empty data. In the missing-file
        // case this save creates the file.
        m_operator.saveToFile(file, &data);
        LexiWordStatisticsData reloaded;
        ASSERT_TRUE(m_operator.loadFromFile(file, &reloaded));
        EXPECT_EQ(pairsOf(reloaded), t.pairs);
    }
}

TEST_F(LexiStatisticsFile, RefusesWhatItCannotUse)
{
    LexiWordStatisticsData data;
    data.addStatisticsData(a, b, 1);
    EXPECT_FALSE(m_operator.loadFromFile(path("s.txt"), nullptr));
    EXPECT_FALSE(QFile::exists(path("s.txt")));
    // A missing folder is refused, whereas a missing file in an existing folder loads as empty and
    // returns true, as the table above expects.
    EXPECT_FALSE(m_operator.loadFromFile(path("no/such/folder/s.txt"), &data));
    EXPECT_EQ(data.getApearTime(a, b), 1);

    // Saving must not create the folders of the path.
    m_operator.saveToFile(path("no/such/folder/s.txt"), &data);
    EXPECT_FALSE(QFile::exists(path("no/such/folder/s.txt")));
}

TEST_F(LexiStatisticsFile, SavingNullDataLeavesTheFileAlone)
{
    writeText(path("s.txt"), QStringLiteral("|a|+|b|=|3|\n"));
    // Null data is not the same as empty data: the file must keep its line and not be emptied.
    m_operator.saveToFile(path("s.txt"), nullptr);
    EXPECT_EQ(readText(path("s.txt")), QStringLiteral("|a|+|b|=|3|\n"));
}

namespace {

// A format of its own, to show that saving and loading go through the line
// conversions a derived class gives.
class ArrowOperator : public LexiWordStatisticsDataOperator
{
public:
    QString infoNode2Text(Node* node) override
    {
        return QString(node->character) + QStringLiteral("->") + QString(node->nextCharacter)
            + QLatin1Char(' ') + QString::number(node->count);
    }
    Node* text2InfoNode(QString& line) override
    {
        // The length test comes first, so the fixed positions exist: in "a->b 4" the characters
        // are at 0 and 3 and the count starts at 5, which makes six characters the minimum.
        if (line.size() < 6 || line.midRef(1, 2) != QLatin1String("->"))
            return nullptr;
        // The new node passes to the caller, as with the base version; text that is no number
        // gives a count of 0.
        return new Node(line[0], line[3], line.mid(5).toInt());
    }
};

} // namespace

TEST_F(LexiStatisticsFile, DerivedOperatorsChooseTheLineFormat)
{
    LexiWordStatisticsData data;
    data.addStatisticsData(a, b, 4);
    ArrowOperator arrows;
    arrows.saveToFile(path("s.txt"), &data);
    // The line break is added by the base class, not by the conversion.
    EXPECT_EQ(readText(path("s.txt")), QStringLiteral("a->b 4\n"));
    LexiWordStatisticsData loaded;
    // The default parser would find no "=|" in this line and skip it, so the count below proves
    // that loading used the override.
    ASSERT_TRUE(arrows.loadFromFile(path("s.txt"), &loaded));
    EXPECT_EQ(loaded.getApearTime(a, b), 4);
}
