#pragma once

#include <QString>
#include "tova/Export.h"

// The MD5 digest of the text's local 8-bit bytes, 32 lower-case hex digits.
TOVA_API QString convertToMD5(const QString& text);
