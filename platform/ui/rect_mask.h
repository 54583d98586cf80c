// RectMask: clips its children (drawing and the pointer) to its rectangle. The viewport of
// every ScrollRect clips the same way without one.
#pragma once

#include "platform/core/component.h"

namespace engine {

class SceneObject;

class RectMask : public Cloneable<RectMask> {};

// Whether o clips its subtree: it has an enabled RectMask or is a scroll view's viewport.
bool IsMasking(const SceneObject& o);

}  // namespace engine
