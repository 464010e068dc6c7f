/*
 * Packs a device's bytes into a zip with one member and unpacks them again, with libzip working in
 * memory. Both directions read the whole input first and write the output as their last step. A
 * libzip source belongs to the caller until an archive takes it over, which decides who frees it
 * on each error path.
 */
#include "platform/zip/ZipStream.h"

#include <zip.h>

#include <QByteArray>
#include <QIODevice>
#include <cstdio>
#include <limits>

#include "platform/common/FileName.h"

namespace {

// An archive without members starts with a different record, so isZipStream gives false for it.
const char kMemberHeader[] = "PK\x03\x04";

bool readable(QIODevice* device) { return device && device->isOpen() && device->isReadable(); }
bool writable(QIODevice* device) { return device && device->isOpen() && device->isWritable(); }

// libzip takes the name as a C string, so it is checked as cut at its first
// NUL: what follows would never reach the archive.
QByteArray safeMemberName(const QString& memberName) {
  // Without a NUL, indexOf gives -1 and left(-1) keeps the whole name.
  const QString name = extractFileName(memberName.left(memberName.indexOf(QChar(0))));
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return QByteArrayLiteral("content");
  return name.toUtf8();
}

// The bytes of a source that libzip has finished writing.
bool sourceBytes(zip_source_t* source, QByteArray& bytes) {
  if (zip_source_open(source) < 0) return false;
  bool ok = zip_source_seek(source, 0, SEEK_END) == 0;
  const zip_int64_t size = ok ? zip_source_tell(source) : -1;
  // The size must fit the int that QByteArray::resize is given; a failed tell gives -1 and is
  // refused here as well.
  ok = ok && size >= 0 && size < std::numeric_limits<int>::max() &&
       zip_source_seek(source, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<int>(size));
    ok = zip_source_read(source, bytes.data(), static_cast<zip_uint64_t>(size)) == size;
  }
  zip_source_close(source);
  return ok;
}

bool writeAll(QIODevice* out, const QByteArray& bytes) {
  return out->write(bytes) == static_cast<qint64>(bytes.size());
}

}  // namespace

bool zipStream(QIODevice* in, QIODevice* out, const QString& memberName) {
  if (!readable(in) || !writable(out)) return false;
  const QByteArray content = in->readAll();

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* archive = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* zip = archive ? zip_open_from_source(archive, ZIP_TRUNCATE, &error) : nullptr;
  zip_error_fini(&error);
  if (!zip) {
    // A failed open leaves the source with the caller; freeing null does nothing.
    zip_source_free(archive);
    return false;
  }
  // Keep the archive's bytes once the zip is closed.
  zip_source_keep(archive);

  bool ok = false;
  // The last argument 0 leaves the bytes owned by content, which must stay alive until zip_close,
  // where they are compressed.
  zip_source_t* member =
      zip_source_buffer(zip, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
  const zip_int64_t index =
      member ? zip_file_add(zip, safeMemberName(memberName).constData(), member, ZIP_FL_ENC_UTF_8)
             : -1;
  if (index < 0) {
    // zip_file_add takes the member over only when it succeeds, so after a failure it is freed
    // here.
    zip_source_free(member);
    zip_discard(zip);
  } else if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) <
                 0 ||
             zip_close(zip) < 0) {
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(zip);
  } else {
    ok = true;
  }

  QByteArray bytes;
  ok = ok && sourceBytes(archive, bytes);
  // Drops the reference added by zip_source_keep; the archive gave up its own when it was closed
  // or discarded.
  zip_source_free(archive);
  return ok && writeAll(out, bytes);
}

bool unZipStream(QIODevice* in, QIODevice* out, const QString& memberName) {
  if (!readable(in) || !writable(out)) return false;
  const QByteArray archive = in->readAll();

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(
      archive.constData(), static_cast<zip_uint64_t>(archive.size()), 0, &error);
  zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  zip_error_fini(&error);
  if (!zip) {
    zip_source_free(source);
    return false;
  }

  zip_int64_t index = -1;
  // An index of -1 stands for "not found" in both branches, the same value zip_name_locate gives.
  if (memberName.isEmpty())
    index = zip_get_num_entries(zip, 0) > 0 ? 0 : -1;
  else
    index = zip_name_locate(zip, memberName.toUtf8().constData(), ZIP_FL_ENC_UTF_8);

  QByteArray content;
  zip_stat_t stat;
  // The size must be known, because the unpacked length is compared with it at the end.
  bool ok = index >= 0 && zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_SIZE);
  zip_file_t* file = ok ? zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0) : nullptr;
  if (file) {
    char chunk[1 << 16];
    zip_int64_t n = 0;
    // The declared size may lie: grow as data arrives, within what a
    // QByteArray can hold.
    while ((n = zip_fread(file, chunk, sizeof chunk)) > 0) {
      // Subtracting from the limit keeps the test itself from overflowing.
      if (n > std::numeric_limits<int>::max() - 64 - content.size()) {
        // A negative n makes the n == 0 test after the loop fail, just as a read error does.
        n = -1;
        break;
      }
      content.append(chunk, static_cast<int>(n));
    }
    // Closing reports a checksum that does not match.
    ok = zip_fclose(file) == 0 && n == 0 && static_cast<zip_uint64_t>(content.size()) == stat.size;
  } else {
    ok = false;
  }
  // Nothing was changed, so the archive is dropped without saving; this also releases the source
  // it took over.
  zip_discard(zip);
  return ok && writeAll(out, content);
}

bool isZipStream(QIODevice* in) {
  if (!readable(in)) return false;
  // Fewer than four bytes give a shorter array, which never compares equal.
  return in->peek(4) == QByteArray(kMemberHeader, 4);
}
