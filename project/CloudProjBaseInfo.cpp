/*
 * Converts a cloud project's description between its struct, a seven-part string, a url-like path
 * and a flat local file name. The string form carries seven fields in a fixed order, which the
 * writer and the reader must share. The url is built from space, folder and file name alone, so
 * text1 and text3 do not survive a trip through it.
 */
#include "tova/CloudProjBaseInfo.h"

#include <QStringList>

namespace {

const QString& separator()
{
    static const QString value = QStringLiteral("!S@E#P$");
    return value;
}

const QString& personalPrefix()
{
    static const QString value = QStringLiteral("::\u4e2a\u4eba\u7a7a\u95f4");
    return value;
}

const QString& enterprisePrefix()
{
    static const QString value = QStringLiteral("::\u4f01\u4e1a\u7a7a\u95f4");
    return value;
}

const int kStringFormParts = 7;

}

QString cloudProjBaseInfo2string(const TovaCloudProjBaseInfo& info)
{
    return QStringList{QString::number(info.spaceType), info.text1, info.folderPath, info.text3,
                       info.fileName, info.suffix, info.cloudPath}
        .join(separator());
}

TovaCloudProjBaseInfo string2CloudProjBaseInfo(const QString& s)
{
    TovaCloudProjBaseInfo info;
    // Empty parts are kept so that an empty field still holds its place. Any count other than
    // seven gives a default info.
    const QStringList parts = s.split(separator(), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() != kStringFormParts)
        return info;
    // Text that is not a number gives 0, which counts as the personal space.
    info.spaceType = parts[0].toInt(nullptr, 10);
    info.text1 = parts[1];
    info.folderPath = parts[2];
    info.text3 = parts[3];
    info.fileName = parts[4];
    info.suffix = parts[5];
    info.cloudPath = parts[6];
    return info;
}

QString cloudProjBaseInfo2Url(const TovaCloudProjBaseInfo& info)
{
    QString url = (info.spaceType == 0 ? personalPrefix() : enterprisePrefix()) + QLatin1Char('/')
        + info.folderPath + QLatin1Char('/') + info.fileName;
    // An empty folder path leaves two slashes in a row, as in prefix//a.x, which becomes
    // prefix/a.x.
    return url.replace(QLatin1String("//"), QLatin1String("/"));
}

QString cloudProjBaseInfo2Url(const QString& s)
{
    return cloudProjBaseInfo2Url(string2CloudProjBaseInfo(s));
}

TovaCloudProjBaseInfo url2CloudProjBaseInfo(const QString& url)
{
    TovaCloudProjBaseInfo info;
    QString path = url;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A path without the enterprise prefix counts as personal, even when it has no prefix at all.
    info.spaceType = path.startsWith(enterprisePrefix()) ? 1 : 0;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    // Splitting with empty parts kept gives at least one part, even for an empty url, so last()
    // has an element.
    info.fileName = parts.last();
    const int dot = info.fileName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        info.suffix = info.fileName.mid(dot + 1);
    // The first part is the space and the last the file name: space/a/b/p.x has four parts, and
    // the middle two give a/b.
    if (parts.size() > 2)
        info.folderPath = parts.mid(1, parts.size() - 2).join(QLatin1Char('/'));
    info.cloudPath = path;
    return info;
}

QString cloudProjBaseInfo2LocalStorageName(const TovaCloudProjBaseInfo& info)
{
    QString name = info.cloudPath.isEmpty() ? cloudProjBaseInfo2Url(info) : info.cloudPath;
    // Removed before the loop below, which would turn each pair of colons into two underscores.
    name.remove(QLatin1String("::"));
    // The name is one file name: no separator or drive mark may survive, and
    // it may not be a reference to the current or parent folder.
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            c = QLatin1Char('_');
    }
    // fill keeps the length, so ".." becomes "__".
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name.fill(QLatin1Char('_'));
    return name;
}
