#include <gtest/gtest.h>

#include "tova/LexiWordStatisticsData.h"
#include "tova/LexiWordStatisticsDataOperator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <climits>
#include <memory>

namespace {

typedef LexiStatisticsInfoNode<QChar> Node;

const QChar a('a'), b('b'), c('c');

class LexiStatisticsFile : public ::testing::Test
{
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    static QString readText(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QStringLiteral("<unreadable>");
        QTextStream stream(&file);
        return stream.readAll();
    }

    static void writeText(const QString& path, const QString& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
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
    // Bars, percent signs, white space, line breaks, a null, non-Latin text.
    const QChar chars[] = {QChar('|'), QChar('%'), QChar('1'), QChar(' '), QChar('\t'), QChar('\n'),
                           QChar('\r'), QChar(0), QChar(0x4e2d), QChar(0x00e9), a};
    LexiWordStatisticsData data;
    int count = 1;
    for (QChar first : chars) {
        for (QChar next : chars)
            data.addStatisticsData(first, next, count++);
    }
    m_operator.saveToFile(path("s.txt"), &data);
    LexiWordStatisticsData loaded;
    ASSERT_TRUE(m_operator.loadFromFile(path("s.txt"), &loaded));
    count = 1;
    for (QChar first : chars) {
        for (QChar next : chars)
            EXPECT_EQ(loaded.getApearTime(first, next), count++) << first.unicode() << " " << next.unicode();
    }
    EXPECT_EQ(loaded.getAllStatisticsData().size(), std::size(chars));
}

// Half a surrogate pair has no encoding of its own: written, it would come
// back as '?' and add to the real '?' pairs.
TEST_F(LexiStatisticsFile, PairsTheEncodingCannotHoldAreNotSavedAsOtherPairs)
{
    const QChar high(0xD83D), low(0xDE00), question('?');
    LexiWordStatisticsData data;
    data.addStatisticsData(high, low, 2);
    data.addStatisticsData(a, high, 3);
    data.addStatisticsData(question, a, 1);
    m_operator.saveToFile(path("s.txt"), &data);
    LexiWordStatisticsData loaded;
    ASSERT_TRUE(m_operator.loadFromFile(path("s.txt"), &loaded));
    EXPECT_EQ(loaded.getApearTime(question, a), 1);
    EXPECT_EQ(loaded.getApearTime(question, question), 0);
    EXPECT_EQ(loaded.getApearTime(a, question), 0);
    EXPECT_EQ(readText(path("s.txt")), QStringLiteral("|?|+|a|=|1|\n"));
}

TEST_F(LexiStatisticsFile, LoadingAddsToWhatTheDataHolds)
{
    writeText(path("s.txt"), QStringLiteral("|a|+|b|=|3|\n"));
    LexiWordStatisticsData data;
    data.addStatisticsData(a, b, 1);
    ASSERT_TRUE(m_operator.loadFromFile(path("s.txt"), &data));
    ASSERT_TRUE(m_operator.loadFromFile(path("s.txt"), &data));
    EXPECT_EQ(data.getApearTime(a, b), 7);
}

TEST_F(LexiStatisticsFile, MalformedLinesAreSkippedAndTheRestLoaded)
{
    writeText(path("s.txt"), QStringLiteral("|a|+|b|=|-5|\n"
                                            "  |a|+|b|=|2|  \r\n"
                                            "|a|+|c|=|x|\n"
                                            "=|5|\n"
                                            "noise=|7|\n"
                                            "\n"
                                            "|a|+|c|=|4\n"
                                            "|a|+|c|=|4|\n"
                                            "|ab|+|c|=|4|\n"
                                            "|b|+|c|=|99999999999|\n"
                                            "|b|-|c|=|1|\n"
                                            "|c|+|\r\n|=|6|\r\n")); // a line break pair, written with CRLF ends
    LexiWordStatisticsData data;
    ASSERT_TRUE(m_operator.loadFromFile(path("s.txt"), &data));
    EXPECT_EQ(data.getApearTime(a, b), 2);
    EXPECT_EQ(data.getApearTime(a, c), 4);
    EXPECT_EQ(data.getApearTime(b, c), INT_MAX);
    std::vector<QChar> keys;
    for (LexiStatisticsInfo<QChar>* info : data.getAllStatisticsData())
        keys.push_back(info->key());
    EXPECT_EQ(data.getApearTime(c, QChar('\n')), 6);
    EXPECT_EQ(keys, (std::vector<QChar>{a, b, c}));
    EXPECT_EQ(data.getProbablyNextWord(a, 10, 0), (std::vector<QChar>{b, c}));
}

TEST_F(LexiStatisticsFile, LineParsing)
{
    struct Case { const char* line; bool accepted; ushort c; ushort next; int count; };
    const Case cases[] = {
        {"|a|+|b|=|12|", true, 'a', 'b', 12},
        {"|||+|||=|1|", true, '|', '|', 1},
        {"|a|+|b|=|007|", true, 'a', 'b', 7},
        {"|a|+|b|=|0|", true, 'a', 'b', 0},
        {"|a|+|b|=|2147483648|", true, 'a', 'b', INT_MAX},
        {"|a|+|b|=|-5|", false, 0, 0, 0},
        {"|a|+|b|=||", false, 0, 0, 0},
        {"|a|+|b|=|1 |", false, 0, 0, 0},
        {"x|a|+|b|=|1|", false, 0, 0, 0},
        {"=|5|", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& t : cases) {
        QString line = QString::fromLatin1(t.line);
        std::unique_ptr<Node> node(m_operator.text2InfoNode(line));
        ASSERT_EQ(node != nullptr, t.accepted) << t.line;
        if (node) {
            EXPECT_EQ(node->character.unicode(), t.c) << t.line;
            EXPECT_EQ(node->nextCharacter.unicode(), t.next) << t.line;
            EXPECT_EQ(node->count, t.count) << t.line;
        }
    }
    // Non-Latin digits are not a count.
    QString arabicDigit = QStringLiteral("|a|+|b|=|\u0663|");
    EXPECT_EQ(m_operator.text2InfoNode(arabicDigit), nullptr);
    Node node(QChar('%'), QChar('1'), 12);
    EXPECT_EQ(m_operator.infoNode2Text(&node), QStringLiteral("|%|+|1|=|12|"));
    EXPECT_EQ(m_operator.infoNode2Text(nullptr), QString());
}

TEST_F(LexiStatisticsFile, LoadingAMissingFileCreatesItEmpty)
{
    LexiWordStatisticsData data;
    data.addStatisticsData(a, b, 1);
    ASSERT_TRUE(m_operator.loadFromFile(path("new.txt"), &data));
    EXPECT_TRUE(QFile::exists(path("new.txt")));
    EXPECT_EQ(QFile(path("new.txt")).size(), 0);
    EXPECT_EQ(data.getApearTime(a, b), 1);
}

TEST_F(LexiStatisticsFile, RefusesWhatItCannotUse)
{
    LexiWordStatisticsData data;
    data.addStatisticsData(a, b, 1);
    EXPECT_FALSE(m_operator.loadFromFile(path("s.txt"), nullptr));
    EXPECT_FALSE(QFile::exists(path("s.txt")));
    EXPECT_FALSE(m_operator.loadFromFile(m_dir.path(), &data));
    EXPECT_FALSE(m_operator.loadFromFile(path("no/such/folder/s.txt"), &data));
    EXPECT_EQ(data.getApearTime(a, b), 1);

    m_operator.saveToFile(path("no/such/folder/s.txt"), &data);
    EXPECT_FALSE(QFile::exists(path("no/such/folder/s.txt")));
    m_operator.saveToFile(m_dir.path(), &data);
    EXPECT_TRUE(QFileInfo(m_dir.path()).isDir());
}

TEST_F(LexiStatisticsFile, SavingNullDataLeavesTheFileAlone)
{
    writeText(path("s.txt"), QStringLiteral("|a|+|b|=|3|\n"));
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
        if (line.size() < 6 || line.midRef(1, 2) != QLatin1String("->"))
            return nullptr;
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
    EXPECT_EQ(readText(path("s.txt")), QStringLiteral("a->b 4\n"));
    LexiWordStatisticsData loaded;
    ASSERT_TRUE(arrows.loadFromFile(path("s.txt"), &loaded));
    EXPECT_EQ(loaded.getApearTime(a, b), 4);
}
