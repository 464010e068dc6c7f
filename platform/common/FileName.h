#pragma once
#include <QString>

// The file-name part of a path: what follows its last '/' or '\\' (paths of
// either system), empty when the path ends with a separator.
QString extractFileName(const QString& path);
