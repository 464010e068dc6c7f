/*
 * Gives the MD5 of the text's local 8-bit bytes as 32 lowercase hex digits.
 */
#include "tova/Md5Digest.h"

#include <QCryptographicHash>

QString convertToMD5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLocal8Bit(), QCryptographicHash::Md5).toHex());
}
