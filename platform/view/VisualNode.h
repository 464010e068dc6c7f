#pragma once
#include <memory>

#include "platform/view/SceneNode.h"
#include "tova/Export.h"

// A scene node that is drawn. Its temporary type overrides how it is drawn
// for a while (highlighted during a pick, hidden during an edit) without
// touching its own display settings.
class TOVA_API CVisualNode : public CSceneNode {
 public:
  enum EnTempNodeType { eTempNone = 0, eTempHighlight, eTempSelected, eTempHidden };

  std::unique_ptr<CSceneNode> Clone() const override {
    return std::make_unique<CVisualNode>(*this);
  }

  virtual void SetTempNodeType(EnTempNodeType type) { m_tempType = type; }
  EnTempNodeType GetTempNodeType() const { return m_tempType; }

 private:
  EnTempNodeType m_tempType = eTempNone;
};
