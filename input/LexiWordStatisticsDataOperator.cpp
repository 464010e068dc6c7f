#include "tova/LexiWordStatisticsDataOperator.h"

#include "tova/LexiWordStatisticsData.h"

#include <QFile>
#include <QSaveFile>
#include <QTextCodec>
#include <QTextStream>

#include <climits>
#include <memory>

namespace {

typedef LexiStatisticsInfoNode<QChar> Node;

// The count of the first "=|<digits>|" in the text, 0 when the digits do not
// fit an int; false when there is none. Digits are ASCII, as the file is
// written.
bool findCount(const QChar* text, int size, int& count)
{
    for (int i = 0; i + 3 < size; ++i) {
        if (text[i] != QLatin1Char('=') || text[i + 1] != QLatin1Char('|'))
            continue;
        int end = i + 2;
        long long value = 0;
        for (; end < size; ++end) {
            const unsigned digit = text[end].unicode() - unsigned('0');
            if (digit > 9)
                break;
            if (value <= INT_MAX)
                value = value * 10 + digit;
        }
        if (end > i + 2 && end < size && text[end] == QLatin1Char('|')) {
            count = value <= INT_MAX ? static_cast<int>(value) : 0;
            return true;
        }
        // Digits hold no '=', so the next candidate lies beyond them.
        i = end - 1;
    }
    return false;
}

}

void LexiWordStatisticsDataOperator::saveToFile(const QString& path, LexiWordStatisticsData* data)
{
    if (!data)
        return;
    // No direct-write fallback: writing over the old file in place would lose
    // it when the save fails part-way.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream stream(&file);
    const QTextCodec* codec = stream.codec();
    for (LexiStatisticsInfo<QChar>* info : data->getAllStatisticsData()) {
        for (Node* node : info->getAll()) {
            // A line that would not read back as its own pair would add its
            // count to another one: a character the encoding lacks comes back
            // as '?', and a line break splits the line into fragments that
            // read as other pairs.
            const QString line = infoNode2Text(node);
            if (codec->canEncode(line) && !line.contains(QLatin1Char('\n')))
                stream << line << '\n';
        }
    }
    stream.flush();
    if (stream.status() == QTextStream::Ok)
        file.commit();
    else
        file.cancelWriting();
}

bool LexiWordStatisticsDataOperator::loadFromFile(const QString& path, LexiWordStatisticsData* data)
{
    if (!data)
        return false;
    QFile file(path);
    // Read-write creates a missing file; a read-only file is still read.
    // Binary, since text mode would drop a carriage return that is a pair's
    // character; trimming takes the line ends away.
    if (!file.open(QIODevice::ReadWrite) && !(file.exists() && file.open(QIODevice::ReadOnly)))
        return false;
    QTextStream stream(&file);
    const QString text = stream.readAll();
    const QChar* const chars = text.constData();
    const int size = text.size();
    QString line; // reused, so a line costs no allocation of its own
    for (int start = 0; start <= size;) {
        int stop = text.indexOf(QLatin1Char('\n'), start);
        if (stop < 0)
            stop = size;
        const int next = stop + 1;
        while (start < stop && chars[start].isSpace())
            ++start;
        while (stop > start && chars[stop - 1].isSpace())
            --stop;
        line.setUnicode(chars + start, stop - start);
        const std::unique_ptr<Node> node(text2InfoNode(line));
        if (node)
            data->addStatisticsData(node->character, node->nextCharacter, node->count);
        start = next;
    }
    return true;
}

QString LexiWordStatisticsDataOperator::infoNode2Text(Node* node)
{
    if (!node)
        return QString();
    // One substitution pass, so a '%' character is never read as a marker.
    return QStringLiteral("|%1|+|%2|=|%3|").arg(QString(node->character), QString(node->nextCharacter),
                                                 QString::number(node->count));
}

LexiStatisticsInfoNode<QChar>* LexiWordStatisticsDataOperator::text2InfoNode(QString& line)
{
    int count = 0;
    if (!findCount(line.constData(), line.size(), count))
        return nullptr;
    // A count takes four characters, so position 1 is always there.
    return new Node(line[1], line.size() > 5 ? line[5] : QChar(), count);
}
