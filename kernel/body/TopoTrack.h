#pragma once
#include <utility>
#include <vector>
#include "kora/core/Export.h"

namespace kora {

// Where the faces of an operation's result came from. Faces are counted in
// the order CBody::GetFaces gives them. The operands of a Boolean are 0 (the
// first body) and 1 (the second); MergeFaces has the one operand 0.
class KORA_API CTopoTrack {
 public:
  struct Origin {
    int operand = -1;  // -1: a face made by the operation itself
    int face = -1;     // the face's index in its operand
  };

  void Clear() { m_origins.clear(); }
  int FaceCount() const { return static_cast<int>(m_origins.size()); }
  // The origin of a result face; the default (made new) out of range.
  Origin GetOrigin(int resultFace) const {
    return resultFace >= 0 && resultFace < FaceCount() ? m_origins[resultFace] : Origin{};
  }
  void SetOrigins(std::vector<Origin> origins) { m_origins = std::move(origins); }

 private:
  std::vector<Origin> m_origins;
};

}  // namespace kora
