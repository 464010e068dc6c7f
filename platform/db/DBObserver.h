#pragma once
#include "tova/Export.h"

class CDatabase;

// Told by a database after it has changed stored data (a compiler include
// added or given new code). The database does not own its observers.
class TOVA_API CDBObserver {
 public:
  virtual ~CDBObserver() = default;
  virtual void OnDatabaseChanged(CDatabase* database) = 0;
};
