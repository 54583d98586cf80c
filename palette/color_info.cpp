/*
 * Passes the swatch's index and effect to the live carousel, if one exists.
 */
#include "palette/color_info.h"

#include "palette/infinite_scroll.h"

void ColorInfo::Set() {
  if (InfiniteScroll::instance) InfiniteScroll::instance->LerpTo(ID, drawMode);
}

void ColorInfo::Reflect(engine::FieldVisitor& v) {
  v.Field("ID", ID);
  v.Field("drawMode", drawMode);
}
