/*
 * Keeps texts of the CodeBlocks table in a map by address, each with a count of its users. GetData
 * loads a row on first use and pins it; ReleaseData writes back on request, unpins and may drop
 * the entry. AddData and SetData write to the table, and SetData also refreshes a cached copy so
 * that the two agree.
 */
#include "platform/db/Block.h"

#include <QString>
#include <cwchar>

#include "platform/db/SqlStatement.h"

CBlock::CBlock(sqlite3* db) : m_db(db) {}

wchar_t* CBlock::GetData(const FileAddress& address) {
  auto it = m_entries.find(address);
  if (it == m_entries.end()) {
    SqlStatement select(m_db, QLatin1String("SELECT Data FROM CodeBlocks WHERE Address = ?1"));
    select.bind(1, static_cast<std::int64_t>(address));
    if (!select.next()) return nullptr;
    it = m_entries.emplace(address, Entry{select.text(0).toStdWString(), 0}).first;
  }
  // Entries of a std::map do not move, so the returned pointer survives the loading of other
  // blocks.
  ++it->second.pins;
  return it->second.text.data();
}

bool CBlock::ReleaseData(const FileAddress& address, bool modified, bool keepCached) {
  auto it = m_entries.find(address);
  if (it == m_entries.end() || it->second.pins <= 0) return false;
  Entry& entry = it->second;
  if (modified) {
    // The caller may have shortened the text in place.
    entry.text.resize(std::wcslen(entry.text.c_str()));
    if (!write(address, entry.text.c_str())) return false;
  }
  // With two pins the first release only lowers the count to 1; keepCached matters to the release
  // that reaches 0.
  if (--entry.pins == 0 && !keepCached) m_entries.erase(it);
  return true;
}

bool CBlock::AddData(const wchar_t* text, FileAddress& address) {
  if (!text) return false;
  // The new text is not cached; the first GetData reads it from the table.
  SqlStatement insert(m_db, QLatin1String("INSERT INTO CodeBlocks (Data) VALUES (?1)"));
  insert.bind(1, QString::fromWCharArray(text));
  if (!insert.run()) return false;
  address = lastInsertRowid(m_db);
  return true;
}

bool CBlock::SetData(const FileAddress& address, const wchar_t* text) {
  if (!text) return false;
  auto it = m_entries.find(address);
  if (it != m_entries.end() && it->second.pins > 0) return false;
  // Copy first: the text may be our own cached one.
  std::wstring copy(text);
  // The table is written before the cached text, so a failed write leaves the old text in both.
  if (!write(address, copy.c_str())) return false;
  if (it != m_entries.end()) it->second.text = std::move(copy);
  return true;
}

bool CBlock::write(const FileAddress& address, const wchar_t* text) {
  SqlStatement update(m_db, QLatin1String("UPDATE CodeBlocks SET Data = ?1 WHERE Address = ?2"));
  update.bind(1, QString::fromWCharArray(text)).bind(2, static_cast<std::int64_t>(address));
  // An UPDATE that matches no row still succeeds, so the row count is what reveals a missing
  // block.
  return update.run() && changedRows(m_db) == 1;
}

int CBlock::PinCount(const FileAddress& address) const {
  auto it = m_entries.find(address);
  return it == m_entries.end() ? 0 : it->second.pins;
}

std::int64_t CBlock::CachedBytes() const {
  std::int64_t bytes = 0;
  // The terminator counts too: 10 characters take 11 * sizeof(wchar_t) bytes.
  for (const auto& [address, entry] : m_entries)
    bytes += static_cast<std::int64_t>((entry.text.size() + 1) * sizeof(wchar_t));
  return bytes;
}

void CBlock::DropUnpinned() {
  for (auto it = m_entries.begin(); it != m_entries.end();)
    it = it->second.pins > 0 ? std::next(it) : m_entries.erase(it);
}
