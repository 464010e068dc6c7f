#pragma once
#include <memory>
#include "tova/Export.h"

// A node of a scene tree. Nodes are told apart by their run-time type.
class TOVA_API CSceneNode {
 public:
  CSceneNode() = default;
  CSceneNode(const CSceneNode&) = default;
  CSceneNode& operator=(const CSceneNode&) = default;
  virtual ~CSceneNode() = default;

  // A copy of the node with copies of everything it owns.
  virtual std::unique_ptr<CSceneNode> Clone() const { return std::make_unique<CSceneNode>(*this); }
};
