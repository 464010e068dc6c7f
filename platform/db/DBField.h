#pragma once
#include <QString>
#include "tova/Export.h"

class CDBRecord;
class CDBTable;

// A column of a table. It reads its value out of records of the same table;
// a null record or one of another table reads as a null value.
//
// SQLite stores any type in any column, so values are converted: integers
// and truncated reals give integers, texts are parsed ("12", "-3", "2.5"),
// anything else gives 0; booleans are non-zero numbers or the texts "true"
// and "false" in any case.
class TOVA_API CDBField {
 public:
  CDBField(const CDBTable* table, int index, QString name);

  const QString& Name() const { return m_name; }
  int Index() const { return m_index; }

  bool IsNull(const CDBRecord* record) const;
  int GetInteger(const CDBRecord* record) const;
  bool GetBool(const CDBRecord* record) const;
  // The value as text (numbers in their decimal form); a null string for null.
  QString CreateStringMap(const CDBRecord* record) const;

 private:
  const CDBTable* m_table;
  int m_index;
  QString m_name;
};
