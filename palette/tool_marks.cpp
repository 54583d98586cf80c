// The tool buttons' marks: which icon shows its button as the active one.
#include "palette/palette_records.h"
#include "platform/core/scene_object.h"
#include "platform/ui/animator.h"
#include "platform/ui/graphic.h"

namespace {
// Shows on the tool buttons what is active, by setting flags on the icons' animators.
// MarkActiveTool puts "Normal" on every icon and then "Selected" on the one that PlainToolIcon or
// EffectIcon picks. AnimatorOf lets icons that are null or have no Animator drop out quietly.
engine::RawImage* PlainToolIcon(const Tools& tools, ::Mode tool) {
  switch (tool) {
    case ::Mode::Brush:
      return tools.Brush;
    case ::Mode::Pen:
      return tools.Pen;
    case ::Mode::FloodFill:
      return tools.Bucket;
    case ::Mode::Futre:
      return tools.Futre;
    case ::Mode::Eraser:
      return tools.Eraser;
    case ::Mode::Sticker:
      return tools.Sticker;
  }
  return nullptr;
}

// Null for plain colour, which has no icon of its own; the tool's icon stands for it.
engine::RawImage* EffectIcon(const Tools& tools, ::DrawMode effect) {
  switch (effect) {
    case ::DrawMode::Default:
      return nullptr;
    case ::DrawMode::Glitter:
      return tools.Glitter;
    case ::DrawMode::AnimationGlitter:
      return tools.AnimTools;
    case ::DrawMode::Pattern:
      return tools.Patterne;
  }
  return nullptr;
}

engine::Animator* AnimatorOf(engine::RawImage* icon) {
  return icon ? icon->object().GetComponent<engine::Animator>() : nullptr;
}
}  // namespace

void MarkActiveTool(const Tools& tools, ::Mode tool, ::DrawMode effect) {
  // This pass includes the active icon, so it has to come before "Selected" is set.
  for (engine::RawImage* icon :
       {tools.AnimTools, tools.Brush, tools.Pen, tools.Bucket, tools.Glitter, tools.Patterne,
        tools.Futre, tools.Eraser, tools.Sticker})
    if (engine::Animator* a = AnimatorOf(icon)) a->SetBool("Normal", true);
  engine::RawImage* active =
      effect == ::DrawMode::Default ? PlainToolIcon(tools, tool) : EffectIcon(tools, effect);
  if (engine::Animator* a = AnimatorOf(active)) a->SetBool("Selected", true);
  // Glitter with the bucket marks two icons, Glitter and Bucket; glitter with the brush marks
  // Glitter alone.
  if (effect != ::DrawMode::Default && tool == ::Mode::FloodFill)
    if (engine::Animator* a = AnimatorOf(tools.Bucket)) a->SetBool("Selected", true);
}
