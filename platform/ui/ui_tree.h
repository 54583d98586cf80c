// UiTree: a canvas's subtree flattened in tree order (each object before its children), with
// the components the interface refresh and the renderer use found once. Walking it every frame
// costs no search through components; it is built again only when the scene's structure
// changes (an object created, destroyed or moved, a component added). Inactive objects stay
// in it: a walk checks activity as it goes and jumps past an inactive subtree.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class CanvasGroup;
class Graphic;
class LayoutGroup;
class OrientedPlace;
class RectTransform;
class SceneObject;

struct UiNode {
  SceneObject* object = nullptr;
  RectTransform* rect = nullptr;  // the first one, as GetComponent finds it
  OrientedPlace* place = nullptr;
  uint32_t end = 0;  // the index just past this object's subtree
  // Whether the object may clip its subtree (RectMask, ScrollRect here or on the parent);
  // IsMasking decides each frame.
  bool maskCandidate = false;
  uint32_t firstLayout = 0, layoutCount = 0;
  uint32_t firstGroup = 0, groupCount = 0;
  uint32_t firstGraphic = 0, graphicCount = 0;
};

class UiTree {
public:
  // Up to date with the scene's structure under root (built again when it changed).
  void Update(SceneObject& root);
  // The walk of everything a root canvas holds, by the hierarchy as it stood at Update.
  std::span<const UiNode> nodes() const { return nodes_; }
  std::span<LayoutGroup* const> layouts(const UiNode& n) const {
    return {layouts_.data() + n.firstLayout, n.layoutCount};
  }
  std::span<CanvasGroup* const> groups(const UiNode& n) const {
    return {groups_.data() + n.firstGroup, n.groupCount};
  }
  std::span<Graphic* const> graphics(const UiNode& n) const {
    return {graphics_.data() + n.firstGraphic, n.graphicCount};
  }
  // How many times the tree was built (tests follow the rebuilds).
  int builds() const { return builds_; }

private:
  void Add(SceneObject& o);

  SceneObject* root_ = nullptr;
  uint64_t version_ = ~uint64_t{0};
  std::vector<UiNode> nodes_;
  std::vector<LayoutGroup*> layouts_;
  std::vector<CanvasGroup*> groups_;
  std::vector<Graphic*> graphics_;
  int builds_ = 0;
};

}  // namespace engine
