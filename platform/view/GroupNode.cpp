/*
 * Copies a group's children and hands them out. The group keeps ownership, so a returned pointer
 * lasts only as long as its child.
 */
#include "platform/view/GroupNode.h"

#include <utility>

CGroupNode::CGroupNode(const CGroupNode& other) : CSceneNode(other) {
  m_children.reserve(other.m_children.size());
  // The virtual Clone keeps each child's run-time type and copies nested groups to their full
  // depth.
  for (const auto& child : other.m_children) m_children.push_back(child->Clone());
}

CGroupNode& CGroupNode::operator=(const CGroupNode& other) {
  if (this != &other) {
    // Copied before the old children are released, so an exception leaves this group unchanged.
    CGroupNode copy(other);
    m_children = std::move(copy.m_children);
  }
  return *this;
}

std::unique_ptr<CSceneNode> CGroupNode::Clone() const {
  return std::make_unique<CGroupNode>(*this);
}

CSceneNode* CGroupNode::AddChild(std::unique_ptr<CSceneNode> child) {
  if (!child) return nullptr;
  m_children.push_back(std::move(child));
  return m_children.back().get();
}

CSceneNode* CGroupNode::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return m_children[static_cast<size_t>(index)].get();
}
