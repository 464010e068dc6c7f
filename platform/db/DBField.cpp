/*
 * Reads one column out of a record and converts whatever type SQLite stored there. The getters
 * fetch the raw value through valueOf, which turns a null or foreign record into an invalid
 * variant. GetInteger and GetBool then pass it through numeric, which leaves a 64-bit integer, a
 * double or nothing, so they need to handle just those cases.
 */
#include "platform/db/DBField.h"

#include <QVariant>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/db/DBRecord.h"

namespace {

int clampToInt(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // A cast from outside int's range is undefined too, so the limits come first: 1e12 gives the
  // largest int, while 2.9 is cut to 2 and -2.9 to -2.
  if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int clampToInt(qlonglong value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Numbers keep their type; texts are parsed as an integer, then as a real.
QVariant numeric(const QVariant& value) {
  switch (value.userType()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
      return value;
    case QMetaType::QString: {
      const QString text = value.toString().trimmed();
      bool ok = false;
      const qlonglong i = text.toLongLong(&ok);
      if (ok) return QVariant(i);
      const double d = text.toDouble(&ok);
      if (ok) return QVariant(d);
      return QVariant();
    }
    default:
      return QVariant();
  }
}

QVariant valueOf(const CDBRecord* record, const CDBTable* table, int index) {
  // Tables are compared by pointer, because a column index has meaning only for the CDBTable that
  // made the record.
  if (!record || record->Table() != table) return QVariant();
  return record->Value(index);
}

}  // namespace

CDBField::CDBField(const CDBTable* table, int index, QString name)
    : m_table(table), m_index(index), m_name(std::move(name)) {}

bool CDBField::IsNull(const CDBRecord* record) const {
  return !valueOf(record, m_table, m_index).isValid();
}

int CDBField::GetInteger(const CDBRecord* record) const {
  const QVariant n = numeric(valueOf(record, m_table, m_index));
  if (n.userType() == QMetaType::LongLong) return clampToInt(n.toLongLong());
  if (n.userType() == QMetaType::Double) return clampToInt(n.toDouble());
  return 0;
}

bool CDBField::GetBool(const CDBRecord* record) const {
  const QVariant v = valueOf(record, m_table, m_index);
  // Texts other than the two words fall through to the number rules: "2" is true, "0" is false,
  // and "abc", being no number, is false.
  if (v.userType() == QMetaType::QString) {
    const QString text = v.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  }
  const QVariant n = numeric(v);
  if (n.userType() == QMetaType::LongLong) return n.toLongLong() != 0;
  if (n.userType() == QMetaType::Double) return n.toDouble() != 0.0;
  return false;
}

QString CDBField::CreateStringMap(const CDBRecord* record) const {
  const QVariant v = valueOf(record, m_table, m_index);
  if (!v.isValid()) return QString();
  if (v.userType() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
  return v.toString();
}
