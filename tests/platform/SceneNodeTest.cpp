/*
 * Checks that a group owns the nodes added to it and that copying or assigning a group clones its
 * whole subtree.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/view/GroupNode.h"
#include "platform/view/VisualNode.h"

namespace {

TEST(SceneNodeTest, GroupsOwnTheirChildrenAndCopyThemDeeply) {
  auto group = std::make_unique<CGroupNode>();
  EXPECT_FALSE(group->AddChild(nullptr));
  // The group takes over the unique_ptr; AddChild returns a borrowed pointer for later use.
  auto* visual = static_cast<CVisualNode*>(group->AddChild(std::make_unique<CVisualNode>()));
  auto* inner = static_cast<CGroupNode*>(group->AddChild(std::make_unique<CGroupNode>()));
  inner->AddChild(std::make_unique<CVisualNode>());
  visual->SetTempNodeType(CVisualNode::eTempHidden);
  EXPECT_EQ(group->GetChildCount(), 2);
  EXPECT_FALSE(group->GetChild(2));
  EXPECT_FALSE(group->GetChild(-1));

  CGroupNode copy(*group);
  CGroupNode assigned;
  assigned = *group;
  // Changing and then destroying the original after the copies were made shows that they share
  // nothing with it: their visual nodes still say eTempHidden.
  visual->SetTempNodeType(CVisualNode::eTempHighlight);
  group.reset();
  for (const CGroupNode* g : {&copy, &assigned}) {
    ASSERT_EQ(g->GetChildCount(), 2);
    auto* v = dynamic_cast<CVisualNode*>(g->GetChild(0));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->GetTempNodeType(), CVisualNode::eTempHidden);
    auto* gi = dynamic_cast<CGroupNode*>(g->GetChild(1));
    ASSERT_TRUE(gi);
    EXPECT_TRUE(dynamic_cast<CVisualNode*>(gi->GetChild(0)));
  }
  EXPECT_NE(copy.GetChild(0), assigned.GetChild(0));
}

}  // namespace
