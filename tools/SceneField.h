#pragma once
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "JsonPositions.h"
#include "kora/values/Vec2.h"

namespace tova_cli {

// A scene file that cannot be used; what() is the whole message
// ("FILE:LINE:COLUMN: at POINTER: expected ..., found ...").
class CSceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The scene text with what every field needs to say where it is and to
// turn lengths into millimetres.
struct SSceneSource {
  std::string file;
  std::string text;
  CJsonPositions positions;
  double toMillimetres = 1;
};

// One value of the scene file and where it sits. Readers ask for what they
// expect; anything else throws a CSceneError naming the place.
class CSceneField {
 public:
  CSceneField(const SSceneSource& source, const nlohmann::json& value, std::string pointer)
      : m_source(&source), m_value(&value), m_pointer(std::move(pointer)) {}

  [[noreturn]] void Fail(const std::string& expected) const;
  // The message of Fail, for problems found after reading (a body that
  // cannot be built from the values).
  std::string Where() const;

  const nlohmann::json& Json() const { return *m_value; }
  const std::string& Pointer() const { return m_pointer; }

  bool Has(const char* key) const;
  CSceneField Member(const char* key) const;  // required
  // An object holding exactly one of the keys; which one in chosen.
  CSceneField OneOf(const std::vector<const char*>& keys, std::string& chosen) const;
  // The members of an object, refusing keys not listed.
  void OnlyKeys(const std::vector<const char*>& keys) const;
  std::vector<CSceneField> Items() const;  // an array

  std::string String() const;
  double Number() const;  // finite
  int WholeNumber(int low, int high) const;  // from low to high
  // A length in millimetres, at most 1e9 from zero (where bodies stay valid).
  double Length() const;
  double PositiveLength() const;
  double NonNegativeLength() const;
  bool Boolean() const;
  kora::CVec2d Point() const;  // [x, y], as lengths

 private:
  const SSceneSource* m_source;
  const nlohmann::json* m_value;
  std::string m_pointer;
};

// The "bottom" and "top" lengths of an object, the top above the bottom.
struct SLevels {
  double bottom;
  double top;
};
SLevels ReadBottomAndTop(const CSceneField& object);

}  // namespace tova_cli
