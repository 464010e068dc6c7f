/*
 * Reads typed values out of parsed JSON and turns a mismatch into a CSceneError that names the
 * place. A field holds pointers to the source and the value, so both must outlive it, and Member,
 * OneOf and Items give child fields with the JSON pointer extended by a key or index. The typed
 * readers build on one another: Length goes through Number, and Point through Items and Length.
 * Since Fail throws, the code after a check can take the type for granted.
 */
#include "SceneField.h"

#include <cmath>

#include "kora/values/Tolerance.h"

namespace tova_cli {
namespace {

std::string Found(const nlohmann::json& value) {
  std::string shown = value.dump();
  // 37 characters and three dots keep a long value to 40 in the message.
  if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
  return std::string(value.type_name()) + " " + shown;
}

std::string List(const std::vector<const char*>& keys) {
  std::string list;
  for (std::size_t i = 0; i < keys.size(); ++i) list += (i ? ", \"" : "\"") + std::string(keys[i]) + "\"";
  return list;
}

}  // namespace

std::string CSceneField::Where() const {
  // The position is looked up only when a message needs it; fields carry just the pointer.
  const SLineColumn at = LineColumnAt(m_source->text, m_source->positions.OffsetOf(m_pointer));
  return m_source->file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": at " +
         (m_pointer.empty() ? "/" : m_pointer) + ": ";
}

void CSceneField::Fail(const std::string& expected) const {
  throw CSceneError(Where() + "expected " + expected + ", found " + Found(*m_value));
}

bool CSceneField::Has(const char* key) const { return m_value->is_object() && m_value->contains(key); }

CSceneField CSceneField::Member(const char* key) const {
  if (!m_value->is_object()) Fail("an object");
  const auto found = m_value->find(key);
  // A missing field has no place of its own, so the message points at the object that lacks it.
  if (found == m_value->end()) Fail("an object with the field \"" + std::string(key) + "\"");
  return CSceneField(*m_source, *found, m_pointer + "/" + PointerToken(key));
}

CSceneField CSceneField::OneOf(const std::vector<const char*>& keys, std::string& chosen) const {
  // With exactly one member, begin() is the sole key. An object holding both "line" and "arc" is
  // refused here rather than one of them being picked.
  if (!m_value->is_object() || m_value->size() != 1) Fail("an object with one of " + List(keys));
  chosen = m_value->begin().key();
  for (const char* key : keys)
    if (chosen == key) return Member(key);
  Fail("an object with one of " + List(keys));
}

void CSceneField::OnlyKeys(const std::vector<const char*>& keys) const {
  if (!m_value->is_object()) Fail("an object");
  for (auto it = m_value->begin(); it != m_value->end(); ++it) {
    bool known = false;
    for (const char* key : keys) known = known || it.key() == key;
    // Fails on the unknown member's own field, so the message leads to that entry and not to the
    // start of the object.
    if (!known)
      CSceneField(*m_source, it.value(), m_pointer + "/" + PointerToken(it.key()))
          .Fail("no field \"" + it.key() + "\" here (the fields are " + List(keys) + ")");
  }
}

std::vector<CSceneField> CSceneField::Items() const {
  if (!m_value->is_array()) Fail("an array");
  std::vector<CSceneField> items;
  for (std::size_t i = 0; i < m_value->size(); ++i)
    items.emplace_back(*m_source, (*m_value)[i], m_pointer + "/" + std::to_string(i));
  return items;
}

std::string CSceneField::String() const {
  if (!m_value->is_string()) Fail("a string");
  return m_value->get<std::string>();
}

double CSceneField::Number() const {
  if (!m_value->is_number()) Fail("a number");
  const double v = m_value->get<double>();
  if (!std::isfinite(v)) Fail("a finite number");
  return v;
}

int CSceneField::WholeNumber(int low, int high) const {
  const double v = Number();
  // The range is tested on the double, before the cast, so the cast cannot overflow. 2.0 passes as
  // 2, while 2.5 is refused.
  if (!(v >= low && v <= high && v == std::floor(v)))
    Fail("a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  return static_cast<int>(v);
}

double CSceneField::Length() const {
  const double v = Number() * m_source->toMillimetres;
  // The limit applies after conversion: with toMillimetres at 1000, 2.5 becomes 2500 and the
  // largest number accepted in the file is 1e6. A product that overflows to infinity fails too.
  if (!(std::fabs(v) <= 1e9)) Fail("a length within 1e9 mm");
  return v;
}

double CSceneField::PositiveLength() const {
  const double v = Length();
  if (!(v > 0)) Fail("a positive length");
  return v;
}

double CSceneField::NonNegativeLength() const {
  const double v = Length();
  if (v < 0) Fail("a length of zero or more");
  return v;
}

bool CSceneField::Boolean() const {
  if (!m_value->is_boolean()) Fail("true or false");
  return m_value->get<bool>();
}

kora::CVec2d CSceneField::Point() const {
  if (!m_value->is_array() || m_value->size() != 2) Fail("a point [x, y]");
  const std::vector<CSceneField> xy = Items();
  return kora::CVec2d(xy[0].Length(), xy[1].Length());
}

SLevels ReadBottomAndTop(const CSceneField& object) {
  const double bottom = object.Member("bottom").Length();
  // Kept as a field so that the check below can point at "top". Equal levels fail, as the
  // difference must exceed the tolerance.
  const CSceneField top = object.Member("top");
  const SLevels levels{bottom, top.Length()};
  if (!(levels.top - levels.bottom > kora::g_DistEpsilon)) top.Fail("a top above the bottom");
  return levels;
}

}  // namespace tova_cli
