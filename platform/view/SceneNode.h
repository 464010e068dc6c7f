#pragma once
#include <memory>

// A node of a scene tree. Nodes are told apart by their run-time type.
class CSceneNode {
 public:
  CSceneNode() = default;
  CSceneNode(const CSceneNode&) = default;
  CSceneNode& operator=(const CSceneNode&) = default;
  virtual ~CSceneNode() = default;

  // A copy of the node with copies of everything it owns.
  virtual std::unique_ptr<CSceneNode> Clone() const { return std::make_unique<CSceneNode>(*this); }
};
