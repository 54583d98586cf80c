// The pointer events the EventSystem delivers, and the handler interfaces components derive
// from to receive them. A press goes to the nearest object (the element under the pointer or
// one of its ancestors) with a component implementing the handler; every enabled component on
// that object that implements it receives the event.
#pragma once

#include "platform/core/scene_object.h"
#include "platform/core/vec.h"

namespace engine {

struct PointerEventData {
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 delta;          // movement since the previous frame
  Vec2 pressPosition;  // where the pointer went down
  bool dragging = false;
  ObjectHandle pointerEnter;  // the frontmost element under the pointer at the press
  ObjectHandle pointerPress;  // the object that received the press (down or click handler)
  ObjectHandle pointerDrag;   // the object that receives drags
  float clickTime = 0;        // unscaled time of the last click
};

class PointerDownHandler {
public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
// Press and release on the same object, without a drag in between.
class PointerClickHandler {
public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Sent at the press to the object that would receive drags (a scroll view stops coasting).
class InitializePotentialDragHandler {
public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class BeginDragHandler {
public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace engine
