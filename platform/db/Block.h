#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/db/FileAddress.h"
#include "tova/Export.h"

struct sqlite3;

// The block cache of a project database: texts stored in the database's code
// block table (the code of its compiler includes), read into memory on
// demand. Owned by its CDatabase.
//
// GetData pins a block in memory and returns its text; every GetData is
// matched by one ReleaseData. A pinned text stays valid and in place, so a
// pinned block refuses to be rewritten.
class TOVA_API CBlock {
 public:
  explicit CBlock(sqlite3* db);
  CBlock(const CBlock&) = delete;
  CBlock& operator=(const CBlock&) = delete;

  // The text at `address`, null-terminated and pinned; null when the block
  // does not exist. The caller may edit it in place without growing it.
  wchar_t* GetData(const FileAddress& address);

  // Unpins the text. With `modified` the text as it now stands (up to its
  // terminator) is written back. With `keepCached` an unpinned text stays in
  // memory for the next GetData, otherwise it is dropped. False when the
  // block is not pinned or writing back failed (the text then stays pinned).
  bool ReleaseData(const FileAddress& address, bool modified, bool keepCached);

  // Stores a new block; false when the text is null or the write fails.
  bool AddData(const wchar_t* text, FileAddress& address);
  // Replaces the text of a block; refused for a null text, a missing block
  // and a pinned one.
  bool SetData(const FileAddress& address, const wchar_t* text);

  int PinCount(const FileAddress& address) const;
  // Bytes of text held in memory.
  std::int64_t CachedBytes() const;
  // Drops every unpinned text, so the next GetData reads the file again.
  void DropUnpinned();

 private:
  struct Entry {
    std::wstring text;
    int pins = 0;
  };
  bool write(const FileAddress& address, const wchar_t* text);

  sqlite3* m_db;
  std::map<FileAddress, Entry> m_entries;
};
