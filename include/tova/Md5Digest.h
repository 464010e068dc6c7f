#pragma once

#include <QString>

// The MD5 digest of the text's local 8-bit bytes, 32 lower-case hex digits.
QString convertToMD5(const QString& text);
