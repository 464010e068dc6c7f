#pragma once
#include <memory>
#include <vector>

#include "platform/view/SceneNode.h"
#include "tova/Export.h"

// A scene node that owns an ordered list of child nodes. A copy owns copies
// of the children.
class TOVA_API CGroupNode : public CSceneNode {
 public:
  CGroupNode() = default;
  CGroupNode(const CGroupNode& other);
  CGroupNode& operator=(const CGroupNode& other);
  CGroupNode(CGroupNode&&) = default;
  CGroupNode& operator=(CGroupNode&&) = default;

  std::unique_ptr<CSceneNode> Clone() const override;

  // Takes the child over and returns it; null is refused.
  CSceneNode* AddChild(std::unique_ptr<CSceneNode> child);
  int GetChildCount() const { return static_cast<int>(m_children.size()); }
  // Null outside 0 .. GetChildCount() - 1.
  CSceneNode* GetChild(int index) const;

 private:
  std::vector<std::unique_ptr<CSceneNode>> m_children;
};
