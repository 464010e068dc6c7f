#pragma once
#include <QString>
#include <vector>
#include "tova/Export.h"

// One problem met while storing a compiler include.
struct TOVA_API CCompilerError {
  QString include;
  QString message;
};

// The problems reported by CDatabase::AddCompilerInclude, in the order met.
class TOVA_API CCompilerErrorList {
 public:
  void Add(const QString& include, const QString& message) {
    m_errors.push_back({include, message});
  }
  int Count() const { return static_cast<int>(m_errors.size()); }
  bool IsEmpty() const { return m_errors.empty(); }
  // The i-th error; an empty one outside the list.
  CCompilerError At(int i) const {
    return i >= 0 && i < Count() ? m_errors[static_cast<size_t>(i)] : CCompilerError{};
  }
  void Clear() { m_errors.clear(); }

 private:
  std::vector<CCompilerError> m_errors;
};
