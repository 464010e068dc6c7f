#pragma once
#include <QString>

class QIODevice;

// Zip streams: a zip archive holding one deflated member, as `unzip` and any
// other zip tool read it.
//
// zipStream reads `in` from its position to its end and writes the archive to
// `out`. The member is named after the file-name part of `memberName`
// ("content" when that is empty or a dot name), so that extracting the
// archive can never write outside the folder it is extracted into.
bool zipStream(QIODevice* in, QIODevice* out, const QString& memberName);

// Reads an archive from `in` and writes the member of that name, or the first
// member when `memberName` is empty, to `out`. The archive is checked whole
// (structure, sizes, checksum) before anything is written: on failure `out`
// is left as it was.
bool unZipStream(QIODevice* in, QIODevice* out, const QString& memberName);

// Whether `in` starts with a zip member header; its position is not moved.
bool isZipStream(QIODevice* in);
