#pragma once
#include <QVariant>
#include <vector>

#include "platform/db/FileAddress.h"
#include "tova/Export.h"

class CDBTable;

// One row of a table read into memory: the values of every column, in the
// table's column order. Made by CDBTable::CreateRecordMap and handed over to
// the caller, who releases it with Free.
class TOVA_API CDBRecord {
 public:
  CDBRecord(const CDBTable* table, FileAddress address, std::vector<QVariant> values);

  // Deletes a record made by CreateRecordMap; null is ignored.
  static void Free(CDBRecord* record);

  const CDBTable* Table() const { return m_table; }
  FileAddress Address() const { return m_address; }
  int ValueCount() const { return static_cast<int>(m_values.size()); }
  // The value of a column; a null value outside the record.
  QVariant Value(int column) const;

 private:
  const CDBTable* m_table;
  FileAddress m_address;
  std::vector<QVariant> m_values;
};
