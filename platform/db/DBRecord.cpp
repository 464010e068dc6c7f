/*
 * Holds one row's values by column position and answers an index outside them with an invalid
 * QVariant.
 */
#include "platform/db/DBRecord.h"

#include <utility>

CDBRecord::CDBRecord(const CDBTable* table, FileAddress address, std::vector<QVariant> values)
    : m_table(table), m_address(address), m_values(std::move(values)) {}

// Pass each record once; the pointer dangles afterwards.
void CDBRecord::Free(CDBRecord* record) { delete record; }

QVariant CDBRecord::Value(int column) const {
  if (column < 0 || column >= ValueCount()) return QVariant();
  return m_values[static_cast<size_t>(column)];
}
