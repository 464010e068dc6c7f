#include "tova/LexiWordStatisticsDataOperator.h"

#include "tova/LexiWordStatisticsData.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextCodec>
#include <QTextStream>

#include <climits>
#include <memory>

namespace {

const int kShortestLine = 11; // "|c|+|n|=|0|"

// Parts of a pair whose character is a line break end up on consecutive lines.
const int kMostLinesPerPair = 3;

}

void LexiWordStatisticsDataOperator::saveToFile(const QString& path, LexiWordStatisticsData* data)
{
    if (!data)
        return;
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream stream(&file);
    const QTextCodec* codec = stream.codec();
    for (LexiStatisticsInfo<QChar>* info : data->getAllStatisticsData()) {
        for (LexiStatisticsInfoNode<QChar>* node : info->getAll()) {
            // A character the encoding lacks (half a surrogate pair, say) would
            // be written as '?' and read back as another pair: leave it out.
            const QString line = infoNode2Text(node);
            if (codec->canEncode(line))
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
    // character; line ends are trimmed away below.
    if (!file.open(QIODevice::ReadWrite) && !(file.exists() && file.open(QIODevice::ReadOnly)))
        return false;
    QTextStream stream(&file);
    const QStringList lines = stream.readAll().split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    auto parse = [this](QString text) {
        text = text.trimmed();
        return std::unique_ptr<LexiStatisticsInfoNode<QChar>>(text2InfoNode(text));
    };
    for (int i = 0; i < lines.size(); ++i) {
        std::unique_ptr<LexiStatisticsInfoNode<QChar>> node = parse(lines[i]);
        // A pair whose character is a line break was written across lines:
        // join the following lines, as long as they are not pairs themselves.
        QString joined = lines[i];
        for (int extra = 1; !node && extra < kMostLinesPerPair && i + extra < lines.size(); ++extra) {
            if (parse(lines[i + extra]))
                break;
            if (joined.endsWith(QLatin1Char('\r')))
                joined.chop(1); // the line end was "\r\n"
            joined += QLatin1Char('\n') + lines[i + extra];
            node = parse(joined);
            if (node)
                i += extra;
        }
        if (node)
            data->addStatisticsData(node->character, node->nextCharacter, node->count);
    }
    return true;
}

QString LexiWordStatisticsDataOperator::infoNode2Text(LexiStatisticsInfoNode<QChar>* node)
{
    if (!node)
        return QString();
    // One substitution pass, so a '%' character is never read as a marker.
    return QStringLiteral("|%1|+|%2|=|%3|").arg(QString(node->character), QString(node->nextCharacter),
                                                 QString::number(node->count));
}

LexiStatisticsInfoNode<QChar>* LexiWordStatisticsDataOperator::text2InfoNode(QString& line)
{
    const int size = line.size();
    if (size < kShortestLine || line[0] != QLatin1Char('|') || line.midRef(2, 3) != QLatin1String("|+|")
        || line.midRef(6, 3) != QLatin1String("|=|") || line[size - 1] != QLatin1Char('|'))
        return nullptr;
    // Too large a count is kept as the largest one, as counting saturates too.
    long long count = 0;
    for (int i = 9; i < size - 1; ++i) {
        const ushort digit = line[i].unicode() - '0';
        if (digit > 9)
            return nullptr;
        count = count * 10 + digit;
        if (count > INT_MAX)
            count = INT_MAX;
    }
    return new LexiStatisticsInfoNode<QChar>(line[1], line[5], static_cast<int>(count));
}
